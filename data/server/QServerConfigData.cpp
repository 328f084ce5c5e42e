/*
 * Carries the server's main configuration between its wire record and an object that can be edited
 * and compared. fromThrift starts from the defaults and overwrites them, for many fields only
 * where the record marks them as set; toThrift marks what it sends whatever the IsSet flags say,
 * so a default can go out for a field that never came. The setters here store a value and raise
 * its flag together. The version, operating system, update details and server ID are read but not
 * sent back.
 */
#include "server/QServerConfigData.h"

#include "main_types.h"

#include "SecretText.h"

#include <QSettings>

namespace veltrano::data {


// The settings are read anew at each call, so a changed entry takes effect at the next one; the
// built-in text is used only when the entry is absent.
QString QServerConfigData::defaultCookieKey()
{
    const QSettings settings(QStringLiteral("Veltrano"), QStringLiteral("Quorvane"));
    return settings.value(QStringLiteral("defaultCookieKey"), QStringLiteral("5820471936258047193625")).toString();
}

// The flag goes up even for an empty list, which tells "given, but empty" from "never given". No
// setter here lowers its flag again.
void QServerConfigData::setAdminIpRanges(QStringList ranges)
{
    m_adminIpRanges = std::move(ranges);
    m_adminIpRangesIsSet = true;
}

void QServerConfigData::setOverwriteHostname(QString hostname)
{
    m_overwriteHostname = std::move(hostname);
    m_overwriteHostnameIsSet = true;
}

void QServerConfigData::setReverseProxyIps(QStringList addresses)
{
    m_reverseProxyIps = std::move(addresses);
    m_reverseProxyIpsIsSet = true;
}

void QServerConfigData::setRdwebClientDisabled(bool disabled)
{
    m_rdwebClientDisabled = disabled;
    m_rdwebClientDisabledIsSet = true;
}

// The address lists match in any order: "a, b" equals "b, a". Of the IsSet flags only those of the
// admin ranges and the network events count, so an object given an empty range list differs from
// one never given any. The time of the last update, the version, the operating system and the
// update details take no part, so a difference in them alone does not make two configurations
// unequal.
bool QServerConfigData::operator==(const QServerConfigData& o) const
{
    return m_serverID == o.m_serverID
        && m_port == o.m_port
        && m_cookiesha256key == o.m_cookiesha256key
        && m_cipher == o.m_cipher
        && m_webAccessDisabled == o.m_webAccessDisabled
        && m_gatewayDisabled == o.m_gatewayDisabled
        && m_adminIpRangesIsSet == o.m_adminIpRangesIsSet
        && equalAsPermutation(m_adminIpRanges, o.m_adminIpRanges)
        && m_tlsv10 == o.m_tlsv10
        && m_tlsv11 == o.m_tlsv11
        && m_tlsv12 == o.m_tlsv12
        && m_tlsv13 == o.m_tlsv13
        && m_networkEventsIsSet == o.m_networkEventsIsSet
        && m_networkEventsLogEnabled == o.m_networkEventsLogEnabled
        && m_networkEventsMask == o.m_networkEventsMask
        && m_networkEventsFileName == o.m_networkEventsFileName
        && m_overwriteHostname == o.m_overwriteHostname
        && equalAsPermutation(m_reverseProxyIps, o.m_reverseProxyIps)
        && m_rdwebClientDisabled == o.m_rdwebClientDisabled
        && m_webLogonDisabled == o.m_webLogonDisabled
        && m_webLogonCustomApp == o.m_webLogonCustomApp
        && m_webLogonCustomAppPath == o.m_webLogonCustomAppPath
        && m_wolEnabled == o.m_wolEnabled
        && m_backupEnabled == o.m_backupEnabled
        && m_automaticBackupEnabed == o.m_automaticBackupEnabed
        && m_automaticBackupMaxFiles == o.m_automaticBackupMaxFiles
        && m_automaticBackupInterval == o.m_automaticBackupInterval
        && m_kdcProxyEnabled == o.m_kdcProxyEnabled;
}

QServerConfigDataPtr QServerConfigData::fromThrift(const veltrano::thrift::ServerConfig& r)
{
    auto c = QServerConfigDataPtr::create();
    c->m_cipher = fromWireText(r.cipher);
    c->m_cookiesha256key = fromWireText(r.cookiesha256key);
    // The wire holds a signed 16-bit number, so ports above 32767 arrive negative: -15536 becomes
    // 50000 here, and toThrift casts it back the same way.
    c->m_port = static_cast<quint16>(r.port);
    c->m_lastUpdated = fromWireTime(r.lastUpdated);
    // The raw number stays beside the converted time because toThrift hands both to toWireTime.
    c->m_lastUpdatedWire = r.lastUpdated;
    c->m_gatewayDisabled = r.gatewayDisabled;
    c->m_webAccessDisabled = r.webAccessDisabled;
    // Taken whether or not the server marked it: older servers leave it unmarked.
    c->m_wolEnabled = r.wolEnabled;
    c->m_operatingSystem = fromWireText(r.operatingSystem);
    c->m_version = fromWireText(r.version);

    c->m_updateIsSet = r.__isset.update;
    if (r.__isset.update) {
        const veltrano::thrift::UpdateInformation& u = r.update;
        c->m_hashedOSID = fromWireText(u.hashedOSID);
        c->m_software = fromWireText(u.software);
        c->m_vendor = fromWireText(u.vendor);
        c->m_kernelType = fromWireText(u.kernelType);
        c->m_kernelVersion = fromWireText(u.kernelVersion);
        c->m_platform = fromWireText(u.platform);
        c->m_platformVersion = fromWireText(u.platformVersion);
        c->m_arch = fromWireText(u.arch);
        // Kept apart from m_version, which holds the version from the record itself and not from
        // its update part.
        c->m_updateVersion = fromWireText(u.version);
        c->m_branch = fromWireText(u.branch);
        c->m_productDate = fromWireText(u.productDate);
        c->m_filterBranches = fromWireText(u.filterBranches);
    }

    c->m_sslConfigIsSet = r.__isset.sslConfig;
    if (r.__isset.sslConfig) {
        c->m_tlsv10 = r.sslConfig.tlsv10;
        c->m_tlsv11 = r.sslConfig.tlsv11;
        c->m_tlsv12 = r.sslConfig.tlsv12;
        c->m_tlsv13 = r.sslConfig.tlsv13;
    }

    // Goes through the setter so that value and flag change together; when the field is unmarked,
    // both stay as constructed.
    if (r.__isset.adminIpRanges)
        c->setAdminIpRanges(toQStringList(r.adminIpRanges));

    // The logging page offers the three only when all of them came; each that
    // came is kept on its own all the same, as toThrift sends all three.
    c->m_networkEventsIsSet = r.__isset.networkEventsFileName && r.__isset.networkEventsLogEnabled
        && r.__isset.networkEventsMask;
    if (r.__isset.networkEventsLogEnabled)
        c->m_networkEventsLogEnabled = r.networkEventsLogEnabled;
    if (r.__isset.networkEventsFileName)
        c->m_networkEventsFileName = fromWireText(r.networkEventsFileName);
    if (r.__isset.networkEventsMask)
        c->m_networkEventsMask = r.networkEventsMask;

    if (r.__isset.overwriteHostname)
        c->setOverwriteHostname(fromWireText(r.overwriteHostname));
    if (r.__isset.reverseProxyIps)
        c->setReverseProxyIps(toQStringList(r.reverseProxyIps));
    if (r.__isset.rdwebClientDisabled)
        c->setRdwebClientDisabled(r.rdwebClientDisabled);

    // From here on an unmarked field leaves the member's default in place, so that a value the
    // server never sent is not taken for a real false, 0 or empty text.
    if (r.__isset.webLogonDisabled)
        c->m_webLogonDisabled = static_cast<quint8>(r.webLogonDisabled);
    if (r.__isset.webLogonCustomApp)
        c->m_webLogonCustomApp = r.webLogonCustomApp;
    if (r.__isset.webLogonCustomAppPath)
        c->m_webLogonCustomAppPath = fromWireText(r.webLogonCustomAppPath);
    if (r.__isset.backupEnabled)
        c->m_backupEnabled = r.backupEnabled;
    if (r.__isset.automaticBackupEnabed)
        c->m_automaticBackupEnabed = r.automaticBackupEnabed;
    if (r.__isset.automaticBackupMaxFiles)
        c->m_automaticBackupMaxFiles = r.automaticBackupMaxFiles;
    if (r.__isset.automaticBackupInterval)
        c->m_automaticBackupInterval = r.automaticBackupInterval;
    if (r.__isset.serverID)
        c->m_serverID = fromWireText(r.serverID);
    if (r.__isset.kdcProxyEnabled)
        c->m_kdcProxyEnabled = r.kdcProxyEnabled;
    return c;
}

// The config must not be null, as it is dereferenced unchecked.
veltrano::thrift::ServerConfig QServerConfigData::toThrift(const QServerConfigDataPtr& c, bool backupSupported)
{
    veltrano::thrift::ServerConfig r;
    r.__set_cipher(toWireText(c->m_cipher));
    // Assigned directly and marked by hand: the generated setter would copy the text and leave a
    // second one of the key in freed memory.
    r.cookiesha256key = secretToWire(c->m_cookiesha256key.text());
    r.__isset.cookiesha256key = true;
    r.__set_port(static_cast<int16_t>(c->m_port));
    r.__set_lastUpdated(toWireTime(c->m_lastUpdated, c->m_lastUpdatedWire));
    r.__set_gatewayDisabled(c->m_gatewayDisabled);
    r.__set_webAccessDisabled(c->m_webAccessDisabled);

    veltrano::thrift::common::SSLConfig ssl;
    ssl.__set_tlsv10(c->m_tlsv10);
    ssl.__set_tlsv11(c->m_tlsv11);
    ssl.__set_tlsv12(c->m_tlsv12);
    ssl.__set_tlsv13(c->m_tlsv13);
    // Sent as a whole even when the server reported no TLS settings; the four switches then carry
    // the object's own values.
    r.__set_sslConfig(ssl);

    r.__set_adminIpRanges(toStdStringVector(c->m_adminIpRanges));
    r.__set_networkEventsLogEnabled(c->m_networkEventsLogEnabled);
    r.__set_networkEventsMask(c->m_networkEventsMask);
    r.__set_networkEventsFileName(toWireText(c->m_networkEventsFileName));
    r.__set_overwriteHostname(toWireText(c->m_overwriteHostname));
    r.__set_reverseProxyIps(toStdStringVector(c->m_reverseProxyIps));
    r.__set_rdwebClientDisabled(c->m_rdwebClientDisabled);
    // The unsigned byte goes out as a signed one with the same bits: 200 is sent as -56, and
    // fromThrift turns it back into 200.
    r.__set_webLogonDisabled(static_cast<int8_t>(c->m_webLogonDisabled));
    r.__set_webLogonCustomApp(c->m_webLogonCustomApp);
    r.__set_webLogonCustomAppPath(toWireText(c->m_webLogonCustomAppPath));
    r.__set_wolEnabled(c->m_wolEnabled);
    // Without backup support the four fields stay unmarked in the record, whatever the object
    // holds.
    if (backupSupported) {
        r.__set_backupEnabled(c->m_backupEnabled);
        r.__set_automaticBackupEnabed(c->m_automaticBackupEnabed);
        r.__set_automaticBackupMaxFiles(c->m_automaticBackupMaxFiles);
        r.__set_automaticBackupInterval(c->m_automaticBackupInterval);
    }
    r.__set_kdcProxyEnabled(c->m_kdcProxyEnabled);
    return r;
}

} // namespace veltrano::data
