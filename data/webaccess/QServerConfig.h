#pragma once

// The web-access settings: signing of connection files, the workstation
// add-on switch, the web feed's name and description, the web application's
// idle timeout and switch, and the custom web application.

#include "QDataKit.h"

#include <QDateTime>
#include <QSharedPointer>

#include <cstdint>
#include <optional>

namespace veltrano::thrift::rdwebaccess {
class ServerConfig;
} // namespace veltrano::thrift::rdwebaccess

namespace veltrano::data::rdwebaccess {

class QServerConfig;
using QServerConfigPtr = QSharedPointer<QServerConfig>;

class QServerConfig {
    // The *IsSet flags tell whether the server sent the setting; the page
    // offers an editor only for settings the server knows.
    QV_FIELD(bool, signRDPFiles, setSignRDPFiles) = true;
    QV_FIELD(bool, signRDPFilesIsSet, setSignRDPFilesIsSet) = false;
    QV_FIELD(bool, workstationPluginEnabled, setWorkstationPluginEnabled) = false;
    QV_FIELD(QString, webFeedName, setWebFeedName) = QStringLiteral("Work Resources");
    QV_FIELD(bool, webFeedNameIsSet, setWebFeedNameIsSet) = false;
    QV_FIELD(QString, webFeedDescription, setWebFeedDescription) = QStringLiteral("RD WebAccess WebFeed");
    QV_FIELD(bool, webFeedDescriptionIsSet, setWebFeedDescriptionIsSet) = false;
    QV_FIELD(qint32, webAppIdleTimeout, setWebAppIdleTimeout) = 3600;
    QV_FIELD(bool, webAppIdleTimeoutIsSet, setWebAppIdleTimeoutIsSet) = false;
    QV_FIELD(bool, webAppDisabledIsSet, setWebAppDisabledIsSet) = false;
    QV_FIELD(bool, customWebApp, setCustomWebApp) = false;
    QV_FIELD(QString, customWebAppPath, setCustomWebAppPath);
    QV_FIELD(QDateTime, lastUpdated, setLastUpdated);
    // The wire's value as read, sent back while the time is unchanged (toWireTime).
    std::optional<std::int64_t> m_lastUpdatedWire;

public:
    QServerConfig() = default;
    virtual ~QServerConfig() = default;
    QServerConfig(const QServerConfig&) = default;
    QServerConfig& operator=(const QServerConfig&) = default;

    bool webAppDisabled() const { return m_webAppDisabled; }
    // Any non-zero value switches the web application off.
    void setWebAppDisabled(int disabled) { m_webAppDisabled = disabled != 0; }

    // The settings; the five *IsSet flags are not compared.
    bool operator==(const QServerConfig& other) const;
    bool operator!=(const QServerConfig& other) const { return !(*this == other); }

    static QServerConfigPtr fromThrift(const veltrano::thrift::rdwebaccess::ServerConfig& record);
    // All nine wire fields, whatever the *IsSet flags say.
    static veltrano::thrift::rdwebaccess::ServerConfig toThrift(const QServerConfigPtr& config);

private:
    bool m_webAppDisabled = false;
};

} // namespace veltrano::data::rdwebaccess
