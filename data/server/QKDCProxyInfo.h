#pragma once

// The KDC proxy state the server reports in its configuration bundle; read only.

#include "QDataKit.h"

#include <QSharedPointer>
#include <QStringList>

namespace veltrano::thrift {
class KDCProxyInfo;
} // namespace veltrano::thrift

namespace veltrano::data {

class QKDCProxyInfo;
using QKDCProxyInfoPtr = QSharedPointer<QKDCProxyInfo>;

class QKDCProxyInfo {
    QV_FIELD(bool, active, setActive) = false;
    QV_FIELD(QString, deactivationMessage, setDeactivationMessage);
    QV_FIELD(QStringList, kdcProxies, setKdcProxies);

public:
    virtual ~QKDCProxyInfo() = default;

    static QKDCProxyInfoPtr fromThrift(const veltrano::thrift::KDCProxyInfo& record);
};

} // namespace veltrano::data
