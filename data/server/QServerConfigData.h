#pragma once

// The server-wide settings of the main service's configuration bundle, with
// the TLS versions and the update facts flattened into one value.

#include "QDataKit.h"
#include "SecretText.h"

#include <QDateTime>
#include <QSharedPointer>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace veltrano::thrift {
class ServerConfig;
} // namespace veltrano::thrift

namespace veltrano::data {

class QServerConfigData;
using QServerConfigDataPtr = QSharedPointer<QServerConfigData>;

class QServerConfigData {
    QV_FIELD(QString, serverID, setServerID);
    QV_FIELD(quint16, port, setPort) = 443;

public:
    const QString& cookiesha256key() const { return m_cookiesha256key.text(); }
    void setCookiesha256key(QString key) { m_cookiesha256key = std::move(key); }

private:
    // Wiped when replaced and when the configuration goes.
    WipedString m_cookiesha256key = defaultCookieKey();

    QV_FIELD(QString, cipher, setCipher) = QStringLiteral("ALL:+HIGH:!EXPORT:!LOW:!MEDIUM:@SECLEVEL=1");
    QV_FIELD(QDateTime, lastUpdated, setLastUpdated);
    // The wire's value as read, sent back while the time is unchanged (toWireTime).
    std::optional<std::int64_t> m_lastUpdatedWire;
    QV_FIELD(bool, webAccessDisabled, setWebAccessDisabled) = false;
    QV_FIELD(bool, gatewayDisabled, setGatewayDisabled) = false;
    QV_FIELD(bool, adminIpRangesIsSet, setAdminIpRangesIsSet) = false;

public:
    const QStringList& adminIpRanges() const { return m_adminIpRanges; }
    // Also marks the list as set, so that it differs from a baseline loaded
    // without it even when it stays empty.
    void setAdminIpRanges(QStringList ranges);

private:
    QStringList m_adminIpRanges;

    QV_FIELD(bool, sslConfigIsSet, setSslConfigIsSet) = false;
    QV_FIELD(bool, tlsv10, setTlsv10) = false;
    QV_FIELD(bool, tlsv11, setTlsv11) = true;
    QV_FIELD(bool, tlsv12, setTlsv12) = true;
    QV_FIELD(bool, tlsv13, setTlsv13) = true;
    // True when enabled flag, file name and mask all came from the server.
    QV_FIELD(bool, networkEventsIsSet, setNetworkEventsIsSet) = false;
    QV_FIELD(bool, networkEventsLogEnabled, setNetworkEventsLogEnabled) = false;
    QV_FIELD(qint32, networkEventsMask, setNetworkEventsMask) = 3;
    QV_FIELD(QString, networkEventsFileName, setNetworkEventsFileName);
    QV_FIELD(QString, operatingSystem, setOperatingSystem);
    QV_FIELD(QString, version, setVersion);
    // Facts about the server for the update check; never sent back.
    QV_FIELD(bool, updateIsSet, setUpdateIsSet) = false;
    QV_FIELD(QString, hashedOSID, setHashedOSID);
    QV_FIELD(QString, software, setSoftware);
    QV_FIELD(QString, vendor, setVendor);
    QV_FIELD(QString, kernelType, setKernelType);
    QV_FIELD(QString, kernelVersion, setKernelVersion);
    QV_FIELD(QString, platform, setPlatform);
    QV_FIELD(QString, platformVersion, setPlatformVersion);
    QV_FIELD(QString, arch, setArch);
    QV_FIELD(QString, branch, setBranch);
    QV_FIELD(QString, updateVersion, setUpdateVersion);
    QV_FIELD(QString, productDate, setProductDate);
    QV_FIELD(QString, filterBranches, setFilterBranches);
    QV_FIELD(bool, overwriteHostnameIsSet, setOverwriteHostnameIsSet) = false;

public:
    const QString& overwriteHostname() const { return m_overwriteHostname; }
    void setOverwriteHostname(QString hostname); // also sets overwriteHostnameIsSet

private:
    QString m_overwriteHostname;

    QV_FIELD(bool, reverseProxyIpsIsSet, setReverseProxyIpsIsSet) = false;

public:
    const QStringList& reverseProxyIps() const { return m_reverseProxyIps; }
    void setReverseProxyIps(QStringList addresses); // also sets reverseProxyIpsIsSet

private:
    QStringList m_reverseProxyIps;

    QV_FIELD(bool, rdwebClientDisabledIsSet, setRdwebClientDisabledIsSet) = false;

public:
    bool rdwebClientDisabled() const { return m_rdwebClientDisabled; }
    void setRdwebClientDisabled(bool disabled); // also sets rdwebClientDisabledIsSet

private:
    bool m_rdwebClientDisabled = false;

    QV_FIELD(quint8, webLogonDisabled, setWebLogonDisabled) = 1;
    QV_FIELD(bool, webLogonCustomApp, setWebLogonCustomApp) = false;
    QV_FIELD(QString, webLogonCustomAppPath, setWebLogonCustomAppPath);
    QV_FIELD(bool, wolEnabled, setWolEnabled) = false;
    QV_FIELD(bool, backupEnabled, setBackupEnabled) = true;
    QV_FIELD(bool, automaticBackupEnabed, setAutomaticBackupEnabed) = false;
    QV_FIELD(qint32, automaticBackupMaxFiles, setAutomaticBackupMaxFiles) = 10;
    // Seconds; a week by default.
    QV_FIELD(qint32, automaticBackupInterval, setAutomaticBackupInterval) = 604800;
    QV_FIELD(bool, kdcProxyEnabled, setKdcProxyEnabled) = false;

public:
    QServerConfigData() = default;
    virtual ~QServerConfigData() = default;
    QServerConfigData(const QServerConfigData&) = default;
    QServerConfigData& operator=(const QServerConfigData&) = default;

    // Compares what the administrator can change: not lastUpdated, the
    // operating system, version and update facts, nor the IsSet flags other
    // than adminIpRangesIsSet. Address lists compare as permutations.
    bool operator==(const QServerConfigData& other) const;
    bool operator!=(const QServerConfigData& other) const { return !(*this == other); }

    static QServerConfigDataPtr fromThrift(const veltrano::thrift::ServerConfig& record);
    // The four backup settings go out only when the server supports backups.
    // serverID, operatingSystem, version and the update facts are never sent.
    static veltrano::thrift::ServerConfig toThrift(const QServerConfigDataPtr& config, bool backupSupported);

    // The cookie key a new configuration starts with: the setting
    // "defaultCookieKey" (organisation "Veltrano", application "Quorvane"),
    // or the built-in value when that setting is absent.
    static QString defaultCookieKey();
};

} // namespace veltrano::data
