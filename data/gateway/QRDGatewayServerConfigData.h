#pragma once

// The RD Gateway's server-wide settings: logon (consent) message, system
// (service) message, connection limit and access logging.

#include "QDataKit.h"
#include "QMessageSettings.h"

#include <QDateTime>
#include <QSharedPointer>

#include <cstdint>
#include <optional>

namespace veltrano::thrift::rdgateway {
class RDGatewayServerConfig;
} // namespace veltrano::thrift::rdgateway

namespace veltrano::data::rdgateway {

class QRDGatewayServerConfigData;
using QRDGatewayServerConfigDataPtr = QSharedPointer<QRDGatewayServerConfigData>;

// The logon and system messages (consentEnabled, consentMessage,
// serviceMessageEnabled, serviceMessage, serviceMessageStart,
// serviceMessageEnd) are those of QMessageSettings.
class QRDGatewayServerConfigData : public QMessageSettings {
    // Only clients that support Remote Desktop messaging may connect.
    QV_FIELD(bool, consentForced, setConsentForced) = false;
    QV_FIELD(QDateTime, lastUpdated, setLastUpdated) = QDateTime::fromMSecsSinceEpoch(0);
    // The wire's value as read, sent back while the time is unchanged (toWireTime).
    std::optional<std::int64_t> m_lastUpdatedWire;
    QV_FIELD(qint16, maxConnections, setMaxConnections) = 30;
    QV_FIELD(bool, accessLogEnabled, setAccessLogEnabled) = false;
    // As the server reports it; the console never changes it.
    QV_FIELD(QString, accessLogFileName, setAccessLogFileName);
    QV_FIELD(bool, windowsEventLogSupported, setWindowsEventLogSupported) = false;
    QV_FIELD(bool, windowsEventLog, setWindowsEventLog) = false;

public:
    QRDGatewayServerConfigData() = default;
    virtual ~QRDGatewayServerConfigData() = default;
    QRDGatewayServerConfigData(const QRDGatewayServerConfigData&) = default;
    QRDGatewayServerConfigData& operator=(const QRDGatewayServerConfigData&) = default;

    // Every field but accessLogFileName; times compare as points in time.
    bool operator==(const QRDGatewayServerConfigData& other) const;
    bool operator!=(const QRDGatewayServerConfigData& other) const { return !(*this == other); }

    // The Windows event log counts as supported exactly when the server sent
    // windowsEventLog (field 13); field 12 is not read.
    static QRDGatewayServerConfigDataPtr fromThrift(const veltrano::thrift::rdgateway::RDGatewayServerConfig& record);
    static veltrano::thrift::rdgateway::RDGatewayServerConfig toThrift(const QRDGatewayServerConfigDataPtr& config);
};

} // namespace veltrano::data::rdgateway
