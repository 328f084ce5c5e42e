#pragma once

// The three component switches of the server information ("qv" getInfo) that
// the overview and the side bar read. No other field of ServerInfo is kept.

#include "QDataKit.h"

#include <QSharedPointer>

namespace veltrano::thrift {
class ServerInfo;
} // namespace veltrano::thrift

namespace veltrano::data {

class QServerComponentInfo;
using QServerComponentInfoPtr = QSharedPointer<QServerComponentInfo>;

class QServerComponentInfo {
    QV_FIELD(bool, gatewayDisabled, setGatewayDisabled) = false;
    QV_FIELD(bool, webAccessDisabled, setWebAccessDisabled) = false;
    QV_FIELD(bool, rdWebClientDisabled, setRdWebClientDisabled) = false;

public:
    virtual ~QServerComponentInfo() = default;

    // rdWebClientDisabled is taken only when the server marked it as set.
    static QServerComponentInfoPtr fromThrift(const veltrano::thrift::ServerInfo& record);
};

} // namespace veltrano::data
