// Every field that an area's configuration compares, changed alone, makes
// the configuration differ from its baseline: Save depends on it. A field
// left out of a comparison fails its row here.

#include "authenticator/QServerConfig.h"
#include "gateway/QRDGatewayServerConfigData.h"
#include "security/QServerConfig.h"
#include "server/QServerConfigData.h"
#include "webaccess/QServerConfig.h"
#include "webclient/QServerConfig.h"

#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Pairs a field's name, used in failure messages, with a function that changes this field in a
// given object. The names are string literals, so keeping bare pointers to them is enough.
template <typename T>
using Changes = std::vector<std::pair<const char*, std::function<void(T&)>>>;

// Changes every compared field in turn; each must make a copy differ.
template <typename T>
void checkEveryField(const T& base, const Changes<T>& changes)
{
    // An unchanged copy has to be equal first. Without this check, a comparison that always
    // answered "different" would pass every row below.
    QVERIFY(T(base) == base);
    for (const auto& [field, change] : changes) {
        // A fresh copy for each field, so that changes do not add up. Otherwise the first noticed
        // change would hide a later field that the comparison passes over.
        T edited = base;
        change(edited);
        // QFAIL records the failure and leaves this function, so the first unnoticed field is
        // reported and those after it are not tried.
        if (edited == base)
            QFAIL(qPrintable(QStringLiteral("changing only '%1' goes unnoticed").arg(QLatin1String(field))));
        // operator!= is checked as well, since a caller may use it without going through
        // operator==. The field name is the message on failure.
        QVERIFY2(edited != base, field);
    }
}

// The first argument is getter and label at once: FLIP(tlsv10, setTlsv10) becomes {"tlsv10", [](T&
// c) { c.setTlsv10(!c.tlsv10()); }}. The macros expect a type T in the calling scope, which the
// slots provide with their using line.
#define FLIP(name, setter) {#name, [](T& c) { c.setter(!c.name()); }}
// For numbers, such as the NPS port going from 1812 to 1813. It does not suit a bool, where true
// plus one would be stored as true again.
#define BUMP(name, setter) {#name, [](T& c) { c.setter(c.name() + 1); }}
// Appending changes an empty text too, so the base needs no value for these fields.
#define EDIT(name, setter) {#name, [](T& c) { c.setter(c.name() + QStringLiteral("x")); }}
// Needs a valid time in the base: addSecs on an invalid QDateTime gives an invalid one again, and
// the change would not be a change.
#define LATER(name, setter) {#name, [](T& c) { c.setter(c.name().addSecs(60)); }}

} // namespace

// One slot per area, each with a base object and a row for each compared field. A field newly
// added to a comparison needs a row here, since the check knows only the fields listed.
class TestConfigEquality : public QObject
{
    Q_OBJECT

private slots:
    void server()
    {
        using T = veltrano::data::QServerConfigData;
        T base;
        base.setAdminIpRanges({QStringLiteral("10.0.0.0/8")});
        base.setReverseProxyIps({QStringLiteral("192.0.2.1")});
        // Turned on so that the rows for the log switch, the mask and the file name edit event
        // settings that count as set; the flag's own row turns it off.
        base.setNetworkEventsIsSet(true);
        // The labels follow the getters letter by letter, automaticBackupEnabed included.
        // webLogonDisabled is raised by one like a number although its name reads like a switch.
        checkEveryField<T>(base, {
            EDIT(serverID, setServerID),
            BUMP(port, setPort),
            EDIT(cookiesha256key, setCookiesha256key),
            EDIT(cipher, setCipher),
            FLIP(webAccessDisabled, setWebAccessDisabled),
            FLIP(gatewayDisabled, setGatewayDisabled),
            FLIP(adminIpRangesIsSet, setAdminIpRangesIsSet),
            {"adminIpRanges", [](T& c) { c.setAdminIpRanges({QStringLiteral("10.0.0.0/16")}); }},
            FLIP(tlsv10, setTlsv10),
            FLIP(tlsv11, setTlsv11),
            FLIP(tlsv12, setTlsv12),
            FLIP(tlsv13, setTlsv13),
            FLIP(networkEventsIsSet, setNetworkEventsIsSet),
            FLIP(networkEventsLogEnabled, setNetworkEventsLogEnabled),
            BUMP(networkEventsMask, setNetworkEventsMask),
            EDIT(networkEventsFileName, setNetworkEventsFileName),
            EDIT(overwriteHostname, setOverwriteHostname),
            {"reverseProxyIps", [](T& c) { c.setReverseProxyIps({QStringLiteral("192.0.2.2")}); }},
            FLIP(rdwebClientDisabled, setRdwebClientDisabled),
            BUMP(webLogonDisabled, setWebLogonDisabled),
            FLIP(webLogonCustomApp, setWebLogonCustomApp),
            EDIT(webLogonCustomAppPath, setWebLogonCustomAppPath),
            FLIP(wolEnabled, setWolEnabled),
            FLIP(backupEnabled, setBackupEnabled),
            FLIP(automaticBackupEnabed, setAutomaticBackupEnabed),
            BUMP(automaticBackupMaxFiles, setAutomaticBackupMaxFiles),
            BUMP(automaticBackupInterval, setAutomaticBackupInterval),
            FLIP(kdcProxyEnabled, setKdcProxyEnabled),
        });
    }

    void gateway()
    {
        using T = veltrano::data::rdgateway::QRDGatewayServerConfigData;
        // A default object is enough as the base. Its start, end and lastUpdated have to be valid
        // times, though, or the three LATER rows would leave them as they are and fail.
        checkEveryField<T>(T(), {
            FLIP(consentEnabled, setConsentEnabled),
            FLIP(consentForced, setConsentForced),
            EDIT(consentMessage, setConsentMessage),
            FLIP(serviceMessageEnabled, setServiceMessageEnabled),
            EDIT(serviceMessage, setServiceMessage),
            LATER(serviceMessageStart, setServiceMessageStart),
            LATER(serviceMessageEnd, setServiceMessageEnd),
            LATER(lastUpdated, setLastUpdated),
            BUMP(maxConnections, setMaxConnections),
            FLIP(accessLogEnabled, setAccessLogEnabled),
            FLIP(windowsEventLogSupported, setWindowsEventLogSupported),
            FLIP(windowsEventLog, setWindowsEventLog),
        });
    }

    void webAccess()
    {
        using T = veltrano::data::rdwebaccess::QServerConfig;
        T base;
        // Gives the LATER row for this field a fixed, valid time to move, from 1700000000 to
        // 1700000060 seconds.
        base.setLastUpdated(QDateTime::fromSecsSinceEpoch(1700000000));
        // webAppDisabled is a number used as a switch, so its row exchanges 0 and 1 by hand
        // instead of using a macro.
        checkEveryField<T>(base, {
            FLIP(signRDPFiles, setSignRDPFiles),
            FLIP(workstationPluginEnabled, setWorkstationPluginEnabled),
            EDIT(webFeedName, setWebFeedName),
            EDIT(webFeedDescription, setWebFeedDescription),
            BUMP(webAppIdleTimeout, setWebAppIdleTimeout),
            {"webAppDisabled", [](T& c) { c.setWebAppDisabled(c.webAppDisabled() ? 0 : 1); }},
            LATER(lastUpdated, setLastUpdated),
            FLIP(customWebApp, setCustomWebApp),
            EDIT(customWebAppPath, setCustomWebAppPath),
        });
    }

    void twoFactor()
    {
        using T = veltrano::data::rdauthenticator::QServerConfig;
        T base;
        // One group, so that its row can exchange it for another of the same count. Reordering is
        // no use here, as these groups compare equal in any order.
        base.setNpsUserGroups({QStringLiteral("QUORVANE\\VPN")});
        // The availability flags have no row, because they take no part in the comparison and a
        // row for them would fail. lastUpdated is a count of seconds in this class and not a
        // QDateTime, hence BUMP and not LATER.
        checkEveryField<T>(base, {
            FLIP(enabled, setEnabled),
            FLIP(enableRDGateway, setEnableRDGateway),
            FLIP(enableLogon, setEnableLogon),
            FLIP(enableRDWebClientConnection, setEnableRDWebClientConnection),
            FLIP(forced2FA, setForced2FA),
            BUMP(authenticatorTimeout, setAuthenticatorTimeout),
            FLIP(autoRegistration, setAutoRegistration),
            BUMP(defaultTokenGenerationSize, setDefaultTokenGenerationSize),
            FLIP(customApp, setCustomApp),
            EDIT(customAppPath, setCustomAppPath),
            BUMP(qrCodeTimeout, setQrCodeTimeout),
            BUMP(relaxedMFATime, setRelaxedMFATime),
            BUMP(lastUpdated, setLastUpdated),
            FLIP(npsEnabled, setNpsEnabled),
            BUMP(npsPort, setNpsPort),
            EDIT(npsServer, setNpsServer),
            EDIT(npsSecret, setNpsSecret),
            BUMP(npsTimeout, setNpsTimeout),
            {"npsUserGroups", [](T& c) { c.setNpsUserGroups({QStringLiteral("QUORVANE\\Sales")}); }},
            FLIP(npsEnableRDGateway, setNpsEnableRDGateway),
            FLIP(npsEnableLogon, setNpsEnableLogon),
            FLIP(npsEnableRDWebClientConnection, setNpsEnableRDWebClientConnection),
            BUMP(npsRelaxedMFATime, setNpsRelaxedMFATime),
        });
    }

    // The lists of the security configuration have a table of their own
    // (entries edited, added, reordered); these are its single values.
    void security()
    {
        using T = veltrano::data::security::QServerConfig;
        T base;
        // The allowed countries are one text and not a list. Their row shortens "AT,DE" to "AT",
        // as if one country had been removed.
        base.setGeoipAllowedIsos(QStringLiteral("AT,DE"));
        // The hosts and contact addresses start with one entry each, which their rows replace, so
        // the contents have to be compared and not just the counts.
        base.setAcmeHosts({QStringLiteral("a.example.com")});
        base.setAcmeContactEmails({QStringLiteral("x@example.com")});
        checkEveryField<T>(base, {
            BUMP(lastUpdated, setLastUpdated),
            FLIP(geoipEnabled, setGeoipEnabled),
            EDIT(geoipToken, setGeoipToken),
            FLIP(geoipAutoUpdate, setGeoipAutoUpdate),
            BUMP(geoipLastChanged, setGeoipLastChanged),
            FLIP(geoipLite, setGeoipLite),
            {"geoipAllowedIsos", [](T& c) { c.setGeoipAllowedIsos(QStringLiteral("AT")); }},
            BUMP(bfpMaxFailedLogins, setBfpMaxFailedLogins),
            BUMP(bfpWatchingTimeSpan, setBfpWatchingTimeSpan),
            FLIP(bfpEnabled, setBfpEnabled),
            FLIP(logonHoursEnabled, setLogonHoursEnabled),
            FLIP(acmeEnabled, setAcmeEnabled),
            BUMP(selectedAcmeProvider, setSelectedAcmeProvider),
            BUMP(acmeRequestType, setAcmeRequestType),
            FLIP(acmePersistentChallengeInstalled, setAcmePersistentChallengeInstalled),
            {"acmeHosts", [](T& c) { c.setAcmeHosts({QStringLiteral("b.example.com")}); }},
            {"acmeContactEmails", [](T& c) { c.setAcmeContactEmails({QStringLiteral("y@example.com")}); }},
        });
    }

    void webClient()
    {
        using T = veltrano::data::rdwebclient::QServerConfig;
        T base;
        // The row for the origins replaces this entry by another one, again without changing the
        // length of the list.
        base.setExtraCORSOrigins({QStringLiteral("https://a.example")});
        // The switches differ in type: coreWebAppDisabled is raised by one as a number, while the
        // client and portal ones are flipped. The service message times keep their defaults, which
        // must be valid for the LATER rows to change them.
        checkEveryField<T>(base, {
            BUMP(lastUpdated, setLastUpdated),
            BUMP(coreWebAppDisabled, setCoreWebAppDisabled),
            FLIP(customCoreWebApp, setCustomCoreWebApp),
            EDIT(customCoreWebAppPath, setCustomCoreWebAppPath),
            FLIP(clientWebAppDisabled, setClientWebAppDisabled),
            FLIP(customClientWebApp, setCustomClientWebApp),
            EDIT(customClientWebAppPath, setCustomClientWebAppPath),
            FLIP(portalWebAppDisabled, setPortalWebAppDisabled),
            FLIP(customPortalWebApp, setCustomPortalWebApp),
            EDIT(customPortalWebAppPath, setCustomPortalWebAppPath),
            FLIP(customIntegrationDisabled, setCustomIntegrationDisabled),
            FLIP(customCustomIntegrationWebApp, setCustomCustomIntegrationWebApp),
            EDIT(customCustomIntegrationWebAppPath, setCustomCustomIntegrationWebAppPath),
            BUMP(webAppIdleTimeout, setWebAppIdleTimeout),
            BUMP(maxConnections, setMaxConnections),
            FLIP(useGatewayClientPolicies, setUseGatewayClientPolicies),
            FLIP(useGatewayServerPolicies, setUseGatewayServerPolicies),
            FLIP(useGatewayConsentMessage, setUseGatewayConsentMessage),
            FLIP(useGatewayServiceMessage, setUseGatewayServiceMessage),
            FLIP(consentMessageEnabled, setConsentMessageEnabled),
            EDIT(consentMessage, setConsentMessage),
            FLIP(serviceMessageEnabled, setServiceMessageEnabled),
            EDIT(serviceMessage, setServiceMessage),
            LATER(serviceMessageStart, setServiceMessageStart),
            LATER(serviceMessageEnd, setServiceMessageEnd),
            FLIP(accessLogEnabled, setAccessLogEnabled),
            EDIT(accessLogFileName, setAccessLogFileName),
            FLIP(windowsEventLog, setWindowsEventLog),
            FLIP(strictCertificateChecking, setStrictCertificateChecking),
            FLIP(strictUserAuthentication, setStrictUserAuthentication),
            EDIT(customIntegrationExtraServerPath, setCustomIntegrationExtraServerPath),
            {"extraCORSOrigins", [](T& c) { c.setExtraCORSOrigins({QStringLiteral("https://b.example")}); }},
        });
    }
};

// Comparing values needs no window system, so a plain QCoreApplication will do and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestConfigEquality)
#include "tst_configequality.moc"
