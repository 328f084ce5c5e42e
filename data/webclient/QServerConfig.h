#pragma once

// The RD Web Client's settings: its four web applications, idle timeout,
// connection limit, whether it follows the RD Gateway's policies and
// messages, its own messages, access logging, strictness and allowed origins.

#include "QDataKit.h"
#include "QMessageSettings.h"

#include <QDateTime>
#include <QSharedPointer>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace veltrano::thrift::rdwebclient {
class ServerConfig;
} // namespace veltrano::thrift::rdwebclient

namespace veltrano::data::rdwebclient {

class QServerConfig;
using QServerConfigPtr = QSharedPointer<QServerConfig>;

// The own logon and system messages (consentMessageEnabled, consentMessage,
// serviceMessageEnabled, serviceMessage, serviceMessageStart,
// serviceMessageEnd) are those of QMessageSettings.
class QServerConfig : public QMessageSettings {
    // Seconds since 1970 as the server keeps them; copied unchanged.
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = QDateTime::currentSecsSinceEpoch();
    // Carried unchanged; the console offers no control for it.
    QV_FIELD(qint8, coreWebAppDisabled, setCoreWebAppDisabled) = 1;
    QV_FIELD(bool, customCoreWebApp, setCustomCoreWebApp) = false;
    QV_FIELD(QString, customCoreWebAppPath, setCustomCoreWebAppPath);
    QV_FIELD(bool, clientWebAppDisabled, setClientWebAppDisabled) = false;
    QV_FIELD(bool, customClientWebApp, setCustomClientWebApp) = false;
    QV_FIELD(QString, customClientWebAppPath, setCustomClientWebAppPath);
    QV_FIELD(bool, portalWebAppDisabled, setPortalWebAppDisabled) = false;
    QV_FIELD(bool, customPortalWebApp, setCustomPortalWebApp) = false;
    QV_FIELD(QString, customPortalWebAppPath, setCustomPortalWebAppPath);
    QV_FIELD(bool, customIntegrationDisabled, setCustomIntegrationDisabled) = false;
    QV_FIELD(bool, customCustomIntegrationWebApp, setCustomCustomIntegrationWebApp) = false;
    QV_FIELD(QString, customCustomIntegrationWebAppPath, setCustomCustomIntegrationWebAppPath);
    QV_FIELD(qint32, webAppIdleTimeout, setWebAppIdleTimeout) = 3600;
    QV_FIELD(qint16, maxConnections, setMaxConnections) = 100;
    QV_FIELD(bool, useGatewayClientPolicies, setUseGatewayClientPolicies) = true;
    QV_FIELD(bool, useGatewayServerPolicies, setUseGatewayServerPolicies) = true;
    QV_FIELD(bool, useGatewayConsentMessage, setUseGatewayConsentMessage) = true;
    QV_FIELD(bool, useGatewayServiceMessage, setUseGatewayServiceMessage) = true;
    QV_FIELD(bool, accessLogEnabled, setAccessLogEnabled) = false;
    QV_FIELD(QString, accessLogFileName, setAccessLogFileName) = QStringLiteral("RDWebClientAccess.log");
    // Reported by the server; always sent back as false.
    QV_FIELD(bool, windowsEventLogSupported, setWindowsEventLogSupported) = false;
    QV_FIELD(bool, windowsEventLog, setWindowsEventLog) = false;
    QV_FIELD(bool, strictCertificateChecking, setStrictCertificateChecking) = false;
    QV_FIELD(bool, strictUserAuthentication, setStrictUserAuthentication) = false;
    QV_FIELD(QString, customIntegrationExtraServerPath, setCustomIntegrationExtraServerPath);
    // Further browser origins the web client accepts.
    QV_FIELD(QStringList, extraCORSOrigins, setExtraCORSOrigins);

    // The record calls the logon message's switch consentMessageEnabled;
    // so does this class (the message tabs reach it as consentEnabled).
    using QMessageSettings::consentEnabled;
    using QMessageSettings::setConsentEnabled;

public:
    bool consentMessageEnabled() const { return consentEnabled(); }
    void setConsentMessageEnabled(bool value) { setConsentEnabled(value); }

    QServerConfig() = default;
    virtual ~QServerConfig() = default;
    QServerConfig(const QServerConfig&) = default;
    QServerConfig& operator=(const QServerConfig&) = default;

    // Every field but windowsEventLogSupported; times compare as points in
    // time, extraCORSOrigins as a permutation.
    bool operator==(const QServerConfig& other) const;
    bool operator!=(const QServerConfig& other) const { return !(*this == other); }

    static QServerConfigPtr fromThrift(const veltrano::thrift::rdwebclient::ServerConfig& record);
    static veltrano::thrift::rdwebclient::ServerConfig toThrift(const QServerConfigPtr& config);
};

} // namespace veltrano::data::rdwebclient
