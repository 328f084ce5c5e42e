// Change detection against the baselines and the refresh-if-modified steps,
// saving the modified areas, the warnings and errors derived from the cache,
// the addresses of the server's web applications, random strings and the
// build date. The area saves other than the server's live in
// AppContextSave.cpp.

#include "AdminText.h"
#include "AppContextCall.h"
#include "WireSecrets.h"

#include <QScopeGuard>

#include "MainWindowInterface.h"
#include "QuorvaneService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QStringList>

#include <iterator>
#include <utility>

namespace veltrano::kmqquorvane {

namespace {

// Finds what the administrator changed in the cache, shows it, saves it and judges it. Lists are
// tested by the marker on their entries, single configurations by comparison with their baseline.
// The refresh steps redraw what tests as modified and switch Save on, and saveAll() walks one
// table of areas with the same tests, noting each stored area in savedAreas_.
// collectWarningsErrors() rebuilds the findings from the cache alone. The rest derives web
// addresses from the cached configuration, certificate or connection, reads the build date and
// makes random strings.
template <typename List>
bool hasMarkedEntry(const List& list)
{
    for (const auto& entry : list) {
        if (!entry)
            continue;
        // Either marker value means a change still to be saved. A list with the markers 1500 and 0
        // is modified because of its second entry; with 1500 and 1600 it is not. Null entries are
        // passed over and an empty list is unmodified.
        const qint64 marker = entry->lastUpdated();
        if (marker == 0 || marker == -1)
            return true;
    }
    return false;
}

QString inQObject(const char* text)
{
    // The findings use the translation context "QObject", not that of AdminText. The lookup goes
    // by the exact source text, so a reworded message needs its translation renewed; without one
    // the source text itself is shown.
    return QCoreApplication::translate("QObject", text);
}

void addFinding(QList<QSharedPointer<veltrano::data::QWarningError>>& list, quint8 type, const QString& text,
                veltrano::gui::MainWindowRoute target)
{
    // Each finding is a new object, so the list never gets a null entry, which
    // countWarningsErrors() relies on. The target names the page the finding leads to.
    auto finding = QSharedPointer<veltrano::data::QWarningError>::create();
    finding->setType(type);
    finding->setText(text);
    finding->setSettingsTarget(target);
    list.append(finding);
}

bool anyEnabled(const QList<QSharedPointer<veltrano::data::QClientPolicy>>& policies)
{
    // One enabled policy is enough. An empty list and a list of disabled policies both give false
    // and so lead to the same warning.
    for (const auto& policy : policies) {
        if (policy && policy->enabled())
            return true;
    }
    return false;
}

// The same rule for server policies; the element type of the list picks the overload.
bool anyEnabled(const QList<QSharedPointer<veltrano::data::QServerPolicy>>& policies)
{
    for (const auto& policy : policies) {
        if (policy && policy->enabled())
            return true;
    }
    return false;
}

// The doubled backslash is C++ escaping: the account name itself has one.
const QString kCustomIntegrationUser = QStringLiteral("BUILTIN\\RDWebClient-CustomIntegrationUser");

bool namesCustomIntegrationUser(const QStringList& accounts)
{
    for (const QString& account : accounts) {
        // The whole name must match, apart from upper and lower case:
        // "builtin\rdwebclient-customintegrationuser" is found, the name without its "BUILTIN\"
        // part is not.
        if (account.compare(kCustomIntegrationUser, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void appendReason(QString& errorText, const QString& reason)
{
    // The line break goes only between reasons: "A" and then "B" give "A", a line break and "B",
    // with none at the start or the end.
    if (!errorText.isEmpty())
        errorText += QLatin1Char('\n');
    errorText += reason;
}

} // namespace

// ---- change detection -----------------------------------------------------

bool AppContextQuorvaneAdmin::isWolEntriesModified(const QList<QSharedPointer<veltrano::data::QWOLEntry>>& entries)
{
    return hasMarkedEntry(entries);
}

bool AppContextQuorvaneAdmin::isWolProxiesModified(const QList<QSharedPointer<veltrano::data::QWOLProxy>>& proxies)
{
    return hasMarkedEntry(proxies);
}

bool AppContextQuorvaneAdmin::isServerConfigModified() const
{
    // Until both copies are there nothing counts as changed, not even a marked Wake-on-LAN entry,
    // because saveServerConfig() sends the entries together with the configuration.
    if (!serverConfig_ || !serverConfigBaseline_)
        return false;
    // The two Wake-on-LAN lists have no baseline here, so their markers decide. They belong to
    // this test because they travel in the same request as the server configuration.
    return *serverConfig_ != *serverConfigBaseline_ || isWolEntriesModified(wolEntries_)
        || isWolProxiesModified(wolProxies_);
}

// Compares the objects, not the pointers. If either side is missing the answer is false, so an
// area that was reset or not loaded does not look modified.
template <typename Pointer>
static bool configDiffers(const Pointer& current, const Pointer& baseline)
{
    return current && baseline && *current != *baseline;
}

// The tests that follow come in two kinds: lists look for a marked entry, single configurations
// are compared with their baseline. Setting a value back to the loaded one therefore ends a
// configuration's change, whereas a marked list entry stays modified until its marker changes.
bool AppContextQuorvaneAdmin::rdgwIsClientPoliciesModified() const { return hasMarkedEntry(rdgwClientPolicies_); }
bool AppContextQuorvaneAdmin::rdgwIsServerPoliciesModified() const { return hasMarkedEntry(rdgwServerPolicies_); }
bool AppContextQuorvaneAdmin::rdgwIsServerConfigModified() const
{
    return configDiffers(rdgwServerConfig_, rdgwServerConfigBaseline_);
}
bool AppContextQuorvaneAdmin::rdwaIsResourcesModified() const { return hasMarkedEntry(rdwaResources_); }
bool AppContextQuorvaneAdmin::rdwaIsTerminalServersModified() const { return hasMarkedEntry(rdwaTerminalServers_); }
bool AppContextQuorvaneAdmin::rdwaIsGatewayServersModified() const { return hasMarkedEntry(rdwaGatewayServers_); }
bool AppContextQuorvaneAdmin::rdwaIsStandardSettingsModified() const { return hasMarkedEntry(rdwaStandardSettings_); }
bool AppContextQuorvaneAdmin::rdwaIsWorkstationAgentsModified() const { return hasMarkedEntry(rdwaWorkstationAgents_); }
bool AppContextQuorvaneAdmin::rdwaIsAllowListModified() const
{
    return configDiffers(rdwaAllowList_, rdwaAllowListBaseline_);
}
bool AppContextQuorvaneAdmin::rdwaIsServerConfigModified() const
{
    return configDiffers(rdwaServerConfig_, rdwaServerConfigBaseline_);
}
bool AppContextQuorvaneAdmin::qvumIsDomainModified() const
{
    // The domain has no baseline, so its marker decides, and here only 0 counts, not -1 as in the
    // lists. An incomplete domain is not reported as a change, so that a half-filled one does not
    // by itself trigger a save.
    return qvumDomain_ && qvumDomain_->lastUpdated() == 0 && !qvumDomain_->isIncomplete();
}
bool AppContextQuorvaneAdmin::qvumIsUsersModified() const { return hasMarkedEntry(qvumUsers_); }
bool AppContextQuorvaneAdmin::qvumIsGroupsModified() const { return hasMarkedEntry(qvumGroups_); }
bool AppContextQuorvaneAdmin::rdauIsUsersModified() const { return hasMarkedEntry(rdauUsers_); }
bool AppContextQuorvaneAdmin::rdauIsServerConfigModified() const
{
    return configDiffers(rdauServerConfig_, rdauServerConfigBaseline_);
}
bool AppContextQuorvaneAdmin::rdauIsTemporaryDisabled2FAModified() const
{
    return hasMarkedEntry(rdauTemporaryDisabled2FAForUsers_);
}
bool AppContextQuorvaneAdmin::rdsecIsServerConfigModified() const
{
    return configDiffers(rdsecServerConfig_, rdsecServerConfigBaseline_);
}
bool AppContextQuorvaneAdmin::rdwcIsServerConfigModified() const
{
    return configDiffers(rdwcServerConfig_, rdwcServerConfigBaseline_);
}
bool AppContextQuorvaneAdmin::rdwcIsClientPoliciesModified() const { return hasMarkedEntry(rdwcClientPolicies_); }
bool AppContextQuorvaneAdmin::rdwcIsServerPoliciesModified() const { return hasMarkedEntry(rdwcServerPolicies_); }
bool AppContextQuorvaneAdmin::rdwcIsCustomIntegrationTokensModified() const
{
    return hasMarkedEntry(rdwcCustomIntegrationTokens_);
}

bool AppContextQuorvaneAdmin::isGatewayConfigModified() const
{
    // This and the area tests below also serve as the tests in the saveAreas() table. A new part
    // of an area must be added to its test here, or a change to that part alone would never start
    // the area's save.
    return rdgwIsClientPoliciesModified() || rdgwIsServerPoliciesModified() || rdgwIsServerConfigModified();
}

bool AppContextQuorvaneAdmin::isWebAccessConfigModified() const
{
    return rdwaIsResourcesModified() || rdwaIsTerminalServersModified() || rdwaIsGatewayServersModified()
        || rdwaIsStandardSettingsModified() || rdwaIsWorkstationAgentsModified() || rdwaIsAllowListModified()
        || rdwaIsServerConfigModified();
}

bool AppContextQuorvaneAdmin::isUserDatabaseModified() const
{
    return qvumIsDomainModified() || qvumIsUsersModified() || qvumIsGroupsModified();
}

bool AppContextQuorvaneAdmin::isAuthenticatorConfigModified() const
{
    // The users whose second factor is switched off for a time are a list of their own, but count
    // as part of this area.
    return rdauIsUsersModified() || rdauIsServerConfigModified() || rdauIsTemporaryDisabled2FAModified();
}

bool AppContextQuorvaneAdmin::isSecurityConfigModified() const
{
    return rdsecIsServerConfigModified();
}

bool AppContextQuorvaneAdmin::isWebClientConfigModified() const
{
    return rdwcIsServerConfigModified() || rdwcIsClientPoliciesModified() || rdwcIsServerPoliciesModified()
        || rdwcIsCustomIntegrationTokensModified();
}

bool AppContextQuorvaneAdmin::isAnyConfigModified() const
{
    // The support flags are not looked at here; SaveArea::hasChangesToSave() adds them when it
    // comes to saving.
    return isServerConfigModified() || isGatewayConfigModified() || isWebAccessConfigModified()
        || isUserDatabaseModified() || isAuthenticatorConfigModified() || isSecurityConfigModified()
        || isWebClientConfigModified();
}

bool AppContextQuorvaneAdmin::isServerRestartRequired() const
{
    if (!serverConfig_ || !serverConfigBaseline_)
        return false;
    const auto& now = *serverConfig_;
    const auto& loaded = *serverConfigBaseline_;
    // Only the port and the four TLS switches count. With port 443 loaded, a change to 8443 gives
    // true, and going back to 443 gives false again. serverRestartReasons() names the same five
    // values, so a setting added here needs its text there.
    return now.port() != loaded.port() || now.tlsv10() != loaded.tlsv10() || now.tlsv11() != loaded.tlsv11()
        || now.tlsv12() != loaded.tlsv12() || now.tlsv13() != loaded.tlsv13();
}

QStringList AppContextQuorvaneAdmin::serverRestartReasons() const
{
    QStringList reasons;
    if (!serverConfig_ || !serverConfigBaseline_)
        return reasons;
    const auto& now = *serverConfig_;
    const auto& loaded = *serverConfigBaseline_;
    // The new value comes first: 443 changed to 8443 reads "Server Port: 8443 instead of 443".
    if (now.port() != loaded.port())
        reasons << AdminText::tr("Server Port: %1 instead of %2").arg(int(now.port())).arg(int(loaded.port()));
    // Each pair holds the current value and then the loaded one. The rows must keep the order of
    // the names below, as one index is used for both arrays.
    const std::pair<bool, bool> versions[] = {{now.tlsv10(), loaded.tlsv10()},
                                              {now.tlsv11(), loaded.tlsv11()},
                                              {now.tlsv12(), loaded.tlsv12()},
                                              {now.tlsv13(), loaded.tlsv13()}};
    const char* const names[] = {"TLS v1.0", "TLS v1.1", "TLS v1.2", "TLS v1.3"};
    for (size_t i = 0; i < std::size(versions); ++i) {
        const bool on = versions[i].first;
        // If TLS v1.3 was off when loaded and is on now, the result is "SSL: TLS v1.3 switched
        // on". A version with equal values adds nothing.
        if (on != versions[i].second)
            reasons << (on ? AdminText::tr("SSL: %1 switched on") : AdminText::tr("SSL: %1 switched off")).arg(QLatin1String(names[i]));
    }
    return reasons;
}

bool AppContextQuorvaneAdmin::isPortCheckRequired() const
{
    // The support flag comes first: a server without the port check is never asked for one, even
    // when the port was changed.
    return isCheckPortSupported_ && serverConfig_ && serverConfigBaseline_
        && serverConfig_->port() != serverConfigBaseline_->port();
}

// ---- refresh-if-modified ------------------------------------------------------

namespace {

// Runs the filler and enables Save when the test held.
template <typename Filler>
bool refreshWhen(bool modified, veltrano::gui::MainWindowInterface* window, Filler&& filler)
{
    if (!modified)
        return false;
    // Without a window nothing is drawn, but the result is still true: it tells whether something
    // is modified, not whether it was shown. Save is only switched on here; switching it off is
    // left to refreshAllIfModified().
    if (window) {
        filler(*window);
        window->setSaveEnabled(true);
    }
    return true;
}

using Window = veltrano::gui::MainWindowInterface;

} // namespace

bool AppContextQuorvaneAdmin::refreshServerConfigIfModified()
{
    return refreshWhen(isServerConfigModified(), mainWindow_, [](Window& w) { w.updateServerSettings(); });
}

bool AppContextQuorvaneAdmin::refreshWolEntriesIfModified()
{
    return refreshWhen(isWolEntriesModified(wolEntries_), mainWindow_, [](Window& w) { w.updateWOLEntryList(); });
}

bool AppContextQuorvaneAdmin::rdgwRefreshClientPoliciesIfModified()
{
    return refreshWhen(rdgwIsClientPoliciesModified(), mainWindow_,
                       [](Window& w) { w.rdgwUpdateClientPolicyList(); });
}

bool AppContextQuorvaneAdmin::rdgwRefreshServerPoliciesIfModified()
{
    return refreshWhen(rdgwIsServerPoliciesModified(), mainWindow_,
                       [](Window& w) { w.rdgwUpdateServerPolicyList(); });
}

bool AppContextQuorvaneAdmin::rdgwRefreshServerConfigIfModified()
{
    return refreshWhen(rdgwIsServerConfigModified(), mainWindow_, [](Window& w) { w.rdgwUpdateConfig(); });
}

bool AppContextQuorvaneAdmin::rdgwRefreshIfModified()
{
    bool any = rdgwRefreshClientPoliciesIfModified();
    // The call stands left of the ||, here and in the other combined refreshes. Written as "any ||
    // call()", a modified client policy list would make any true and the remaining steps would be
    // skipped, leaving their lists out of date.
    any = rdgwRefreshServerPoliciesIfModified() || any;
    any = rdgwRefreshServerConfigIfModified() || any;
    // The Wake-on-LAN entries are saved with the server settings, but their list is redrawn in the
    // gateway's step; refreshServerConfigIfModified() does not call for it.
    any = refreshWolEntriesIfModified() || any;
    return any;
}

bool AppContextQuorvaneAdmin::rdwaRefreshOverviewIfModified()
{
    // The overview is redrawn on a change in any part of the web access area, not just in one
    // list.
    return refreshWhen(isWebAccessConfigModified(), mainWindow_, [](Window& w) { w.rdwaUpdateOverview(); });
}

bool AppContextQuorvaneAdmin::rdwaRefreshResourcesIfModified()
{
    return refreshWhen(rdwaIsResourcesModified(), mainWindow_, [](Window& w) { w.rdwaUpdateResourceList(); });
}

bool AppContextQuorvaneAdmin::rdwaRefreshTerminalServersIfModified()
{
    return refreshWhen(rdwaIsTerminalServersModified(), mainWindow_,
                       [](Window& w) { w.rdwaUpdateTerminalServerList(); });
}

bool AppContextQuorvaneAdmin::rdwaRefreshGatewayServersIfModified()
{
    return refreshWhen(rdwaIsGatewayServersModified(), mainWindow_,
                       [](Window& w) { w.rdwaUpdateGatewayServerList(); });
}

bool AppContextQuorvaneAdmin::rdwaRefreshStandardSettingsIfModified()
{
    // Nothing is redrawn for the standard settings, but a change to them must still switch Save on
    // and count in the result, which the empty filler achieves.
    return refreshWhen(rdwaIsStandardSettingsModified(), mainWindow_, [](Window&) {});
}

bool AppContextQuorvaneAdmin::rdwaRefreshWorkstationAgentsIfModified()
{
    return refreshWhen(rdwaIsWorkstationAgentsModified(), mainWindow_,
                       [](Window& w) { w.rdwaUpdateVLWSAgentList(); });
}

bool AppContextQuorvaneAdmin::rdwaRefreshAllowListIfModified()
{
    // The buttons are brought up to date on every call, modified or not, so this stands before the
    // test. The list itself is redrawn only after a change.
    if (mainWindow_)
        mainWindow_->rdwaUpdateAllowListButtons();
    return refreshWhen(rdwaIsAllowListModified(), mainWindow_, [](Window& w) { w.rdwaUpdateAllowList(); });
}

bool AppContextQuorvaneAdmin::rdwaRefreshServerConfigIfModified()
{
    return refreshWhen(rdwaIsServerConfigModified(), mainWindow_,
                       [](Window& w) { w.rdwaUpdateWebFeedSettings(); });
}

bool AppContextQuorvaneAdmin::rdwaRefreshIfModified()
{
    // If only the resources changed, both the overview and the resource list are redrawn, because
    // the overview's test covers the whole area.
    bool any = rdwaRefreshOverviewIfModified();
    any = rdwaRefreshResourcesIfModified() || any;
    any = rdwaRefreshTerminalServersIfModified() || any;
    any = rdwaRefreshGatewayServersIfModified() || any;
    any = rdwaRefreshStandardSettingsIfModified() || any;
    any = rdwaRefreshWorkstationAgentsIfModified() || any;
    any = rdwaRefreshAllowListIfModified() || any;
    any = rdwaRefreshServerConfigIfModified() || any;
    return any;
}

bool AppContextQuorvaneAdmin::qvumRefreshDomainIfModified()
{
    return refreshWhen(qvumIsDomainModified(), mainWindow_, [](Window& w) { w.qvumUpdateDomain(); });
}

bool AppContextQuorvaneAdmin::qvumRefreshUsersIfModified()
{
    return refreshWhen(qvumIsUsersModified(), mainWindow_, [](Window& w) { w.qvumUpdateUserList(); });
}

bool AppContextQuorvaneAdmin::qvumRefreshGroupsIfModified()
{
    return refreshWhen(qvumIsGroupsModified(), mainWindow_, [](Window& w) { w.qvumUpdateGroupList(); });
}

bool AppContextQuorvaneAdmin::qvumRefreshIfModified()
{
    bool any = qvumRefreshDomainIfModified();
    any = qvumRefreshUsersIfModified() || any;
    any = qvumRefreshGroupsIfModified() || any;
    return any;
}

bool AppContextQuorvaneAdmin::rdauRefreshIfModified()
{
    const bool config = rdauIsServerConfigModified();
    // The user list is redrawn for both kinds of change, a changed user and a second factor
    // switched off for a time. Both flags are read before anything is drawn, so drawing the
    // configuration cannot influence the second decision.
    const bool users = rdauIsUsersModified() || rdauIsTemporaryDisabled2FAModified();
    if (!config && !users)
        return false;
    if (mainWindow_) {
        if (config)
            mainWindow_->rdauUpdateConfig();
        if (users)
            mainWindow_->rdauUpdateUserList();
        mainWindow_->setSaveEnabled(true);
    }
    return true;
}

bool AppContextQuorvaneAdmin::rdsecRefreshIfModified()
{
    return refreshWhen(rdsecIsServerConfigModified(), mainWindow_, [](Window& w) {
        w.rdsecUpdateConfig(false);
        w.rdsecUpdateDenyIpRangeList();
        w.rdsecUpdateAllowIpRangeList();
    });
}

bool AppContextQuorvaneAdmin::rdwcRefreshClientPoliciesIfModified()
{
    return refreshWhen(rdwcIsClientPoliciesModified(), mainWindow_,
                       [](Window& w) { w.rdwcUpdateClientPolicyList(); });
}

bool AppContextQuorvaneAdmin::rdwcRefreshServerPoliciesIfModified()
{
    return refreshWhen(rdwcIsServerPoliciesModified(), mainWindow_,
                       [](Window& w) { w.rdwcUpdateServerPolicyList(); });
}

bool AppContextQuorvaneAdmin::rdwcRefreshCustomIntegrationTokensIfModified()
{
    return refreshWhen(rdwcIsCustomIntegrationTokensModified(), mainWindow_,
                       [](Window& w) { w.rdwcUpdateCustomIntegrationTokenList(); });
}

bool AppContextQuorvaneAdmin::rdwcRefreshIfModified()
{
    // All four tests are taken before the first redraw, so each part is judged by the same state
    // of the cache. Unlike a chain of single refreshes, this switches Save on once, after the
    // parts are drawn.
    const bool config = rdwcIsServerConfigModified();
    const bool clients = rdwcIsClientPoliciesModified();
    const bool servers = rdwcIsServerPoliciesModified();
    const bool tokens = rdwcIsCustomIntegrationTokensModified();
    if (!config && !clients && !servers && !tokens)
        return false;
    if (mainWindow_) {
        if (config)
            mainWindow_->rdwcUpdateConfig();
        if (clients)
            mainWindow_->rdwcUpdateClientPolicyList();
        if (servers)
            mainWindow_->rdwcUpdateServerPolicyList();
        if (tokens)
            mainWindow_->rdwcUpdateCustomIntegrationTokenList();
        mainWindow_->setSaveEnabled(true);
    }
    return true;
}

bool AppContextQuorvaneAdmin::refreshAllIfModified()
{
    bool any = refreshServerConfigIfModified();
    any = rdgwRefreshIfModified() || any;
    any = rdwaRefreshIfModified() || any;
    any = qvumRefreshIfModified() || any;
    any = rdauRefreshIfModified() || any;
    any = rdsecRefreshIfModified() || any;
    any = rdwcRefreshIfModified() || any;
    if (mainWindow_)
        mainWindow_->setSaveEnabled(any);
    return any;
}

// ---- saving -----------------------------------------------------------------

bool AppContextQuorvaneAdmin::saveServerConfig()
{
    // Nothing to save counts as success. From here on false means that the call failed or could
    // not be made, as guardedCall() returns the failure value for both.
    if (!isServerConfigModified())
        return true;
    return guardedCall("saveServerConfig", qvClient_, false, [&](auto& client) {
        veltrano::thrift::AllData data;
        // Declared after data, so it runs first, while data still exists. It runs however the
        // block is left, also when the remote call throws.
        const auto forgetSecrets = qScopeGuard([&data] { wipeWireSecrets(data); });
        // Swapped in: a copy would leave the cookie key in freed memory.
        veltrano::thrift::ServerConfig config =
            veltrano::data::QServerConfigData::toThrift(serverConfig_, isBackupSupported_);
        using std::swap;
        // The unqualified call lets the compiler find the swap function that belongs to the Thrift
        // type. Afterwards config holds the empty value that data started with.
        swap(data.serverConfig, config);
        // Swapping a field does not set its flag as a __set_ function would. Without the flag
        // Thrift treats an optional field as absent, so it is set by hand here and for the entries
        // below.
        data.__isset.serverConfig = true;
        data.serverConfig.__set_lastUpdated(0);
        // Swapped in: a copy would leave the SecureOn passwords in freed memory.
        auto entries = veltrano::data::QWOLEntry::toThriftList(wolEntries_);
        // The list is sent whole, whatever changed: an edit to the port alone also sends each
        // Wake-on-LAN entry and proxy.
        data.wolEntries.swap(entries);
        data.__isset.wolEntries = true;
        data.__set_wolProxies(veltrano::data::QWOLProxy::toThriftList(wolProxies_));
        // Returning without an exception is what counts as saved. An exception goes through the
        // scope guard to guardedCall(), which reports it and returns false.
        client.saveAllData(authToken_, data);
        return true;
    });
}

struct AppContextQuorvaneAdmin::SaveArea {
    // Pointers to members let one static table serve whichever context is passed in. The flag is
    // read at the time of each test, so the table need not be rebuilt when another server is
    // connected.
    bool AppContextQuorvaneAdmin::*supported; // null: every server has it
    bool (AppContextQuorvaneAdmin::*modified)() const;
    // Saves the area; a reason of the server's own goes to `reason`.
    bool (*save)(AppContextQuorvaneAdmin& context, QString& reason);
    const char* name;     // how the administrator knows the area
    // Both texts are kept untranslated and are translated at the moment of use.
    const char* failure;  // reason when the save failed without one of its own

    // The area has changes to send to the connected server (an area the
    // server does not report is never sent to it).
    bool hasChangesToSave(const AppContextQuorvaneAdmin& context) const
    {
        // A null flag must be tested before it is applied. With the gateway unsupported and a
        // gateway policy marked, the result is false and nothing is sent for that area.
        return (!supported || context.*supported) && (context.*modified)();
    }
};

const std::vector<AppContextQuorvaneAdmin::SaveArea>& AppContextQuorvaneAdmin::saveAreas()
{
    using C = AppContextQuorvaneAdmin;
    // The order of the rows is the order of saving, and a row's index is its bit in savedAreas_:
    // the server settings have the value 1, RD Gateway 2, RD WebAccess 4, the user database 8.
    // QT_TRANSLATE_NOOP only marks a text for the translation tools, so the table, built once on
    // first use, does not fix a language.
    static const std::vector<SaveArea> areas = {
        {nullptr, &C::isServerConfigModified, [](C& c, QString&) { return c.saveServerConfig(); },
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the server settings"),
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "The server settings were not saved.")},
        {&C::isGatewaySupported_, &C::isGatewayConfigModified, [](C& c, QString&) { return c.saveGatewayConfig(); },
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the RD Gateway settings"),
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "The RD Gateway settings were not saved.")},
        {&C::isWebAccessSupported_, &C::isWebAccessConfigModified,
         [](C& c, QString&) { return c.saveWebAccessConfig(); },
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the RD WebAccess settings"),
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "The RD WebAccess settings were not saved.")},
        {&C::isUserManagementSupported_, &C::isUserDatabaseModified,
         [](C& c, QString& reason) { return c.saveUserDatabase(reason); },
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the user database"),
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "The user database was not saved.")},
        {&C::isMFASupported_, &C::isAuthenticatorConfigModified,
         [](C& c, QString&) { return c.saveAuthenticatorConfig(); },
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the two-factor settings"),
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "The two-factor settings were not saved.")},
        {&C::isBastorinSupported_, &C::isSecurityConfigModified, [](C& c, QString&) { return c.saveSecurityConfig(); },
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the security settings"),
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "The security settings were not saved.")},
        {&C::isRDWebClientSupported_, &C::isWebClientConfigModified,
         [](C& c, QString&) { return c.saveWebClientConfig(); },
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the RD WebClient settings"),
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "The RD WebClient settings were not saved.")},
    };
    return areas;
}

QStringList AppContextQuorvaneAdmin::unsavedAreaNames() const
{
    QStringList names;
    const auto& areas = saveAreas();
    for (size_t i = 0; i < areas.size(); ++i) {
        const SaveArea& area = areas[i];
        // A stored area may still test as modified until fresh data is loaded, so its bit takes it
        // off the list. With savedAreas_ at 5, the server settings (1) and RD WebAccess (4) are
        // left out even if their tests still hold.
        if ((savedAreas_ & (1u << i)) || !area.hasChangesToSave(*this))
            continue;
        names << QCoreApplication::translate("AppContextQuorvaneAdmin", area.name);
    }
    return names;
}

QStringList AppContextQuorvaneAdmin::savedAreaNames() const
{
    QStringList names;
    const auto& areas = saveAreas();
    for (size_t i = 0; i < areas.size(); ++i) {
        // Goes by the bits alone, without testing for changes: an area that had nothing to save in
        // the last saveAll() is not named.
        if (savedAreas_ & (1u << i))
            names << QCoreApplication::translate("AppContextQuorvaneAdmin", areas[i].name);
    }
    return names;
}

bool AppContextQuorvaneAdmin::saveAll(QString& errorText)
{
    // What this save stores stays known until its user action ends, so that
    // a reload that fails afterwards does not count it as discarded.
    savedAreas_ = 0;
    saveOutcomeUnknown_ = false;
    QString databaseReason;
    // Stays true if no area has changes. Failures are added to errorText without clearing it
    // first, so text the caller already had in it remains.
    bool result = true;
    const auto& areas = saveAreas();
    for (size_t i = 0; i < areas.size(); ++i) {
        const SaveArea& area = areas[i];
        // Each test runs at its turn, after the saves before it.
        if (!area.hasChangesToSave(*this))
            continue;
        // Without this, a reason left by one area would be shown as the reason for the next
        // failure.
        databaseReason.clear();
        if (area.save(*this, databaseReason)) {
            savedAreas_ |= 1u << i;
            continue;
        }
        // A failure does not stop the loop while the session lasts. If RD Gateway fails and the
        // other areas succeed, the result is false, errorText holds one reason, and savedAreas_
        // lacks only the gateway's bit among the areas that had changes.
        result = false;
        if (!loggedIn_) {
            // The session ended: the cache of the later areas may already be
            // reset to defaults, so nothing more is sent. When the whole
            // request was sent, the server may have stored it, or it may
            // never have read it (a sent request may still wait in the
            // network): the details say what the session-end note says,
            // and claim neither.
            appendReason(errorText,
                         saveOutcomeUnknown_
                             ? AdminText::tr("It is not known whether the changes to %1 were saved: the request was "
                                  "sent, but the connection was lost before an answer came; the request may not "
                                  "have reached the server, or the server may have stored it.")
                                   .arg(AdminText::tr(area.name))
                             : (databaseReason.isEmpty() ? AdminText::tr(area.failure) : databaseReason));
            // Comes after the area's own reason, so the text first says what became of the changes
            // and then why the save stopped.
            appendReason(errorText, AdminText::tr("The connection to the server was lost."));
            return false;
        }
        // A failure always comes back with a reason, so that the caller never
        // takes it for a success.
        appendReason(errorText, databaseReason.isEmpty() ? AdminText::tr(area.failure) : databaseReason);
    }
    return result;
}

// ---- warnings and errors ----------------------------------------------------

void AppContextQuorvaneAdmin::collectWarningsErrors()
{
    using veltrano::data::QWarningError;
    using namespace veltrano::gui;
    // Built apart from the cached findings and handed over at the end, so that the old ones are
    // replaced in one step.
    QList<QSharedPointer<QWarningError>> list;
    // Read once, so each expiry and end time below is judged against the same moment.
    const QDateTime now = QDateTime::currentDateTime();

    if (serverCertificate_) {
        // Expiry only matters while certificates are not renewed
        // automatically. Only the security module renews them: a server
        // without it always has its certificate checked; one with it, once
        // its security area is known and automatic renewal is off.
        const bool mayRenewItself =
            isBastorinSupported_ && (!rdsecServerConfig_ || rdsecServerConfig_->acmeEnabled());
        // With the security module present but its configuration not loaded yet, renewal is
        // assumed possible and the expiry is not judged. Once the configuration shows renewal
        // switched off, the check runs.
        if (!mayRenewItself) {
            const QDateTime expiry = serverCertificate_->expiryDate();
            // An expiry exactly three months ahead still warns, a later one does not. The days are
            // whole days rounded down: 907200 seconds left, ten and a half days, read as 10, and
            // less than a day reads as 0.
            if (expiry < now)
                addFinding(list, QWarningError::Error, inQObject("The certificate has expired!"), ServerCertificate);
            else if (!(now.addMonths(3) < expiry))
                addFinding(list, QWarningError::Warning,
                           inQObject("The certificate will expire in %1 day(s)!")
                               .arg(QString::number(now.secsTo(expiry) / 86400)),
                           ServerCertificate);
        }

        bool wildcard = false;
        const QStringList commonNames = serverCertificate_->subjectInfo(QSslCertificate::CommonName);
        // Of the common names only the first is looked at, of the alternative names each DNS
        // entry. One name starting with '*' is enough.
        if (!commonNames.isEmpty() && commonNames.first().startsWith(QLatin1Char('*')))
            wildcard = true;
        const auto alternatives = serverCertificate_->subjectAlternativeNames();
        for (const QString& name : alternatives.values(QSsl::DnsEntry)) {
            if (name.startsWith(QLatin1Char('*')))
                wildcard = true;
        }
        // serviceHost() takes its name from the certificate when no overwrite hostname applies,
        // and a wildcard is not the name of a real host. Without the server configuration it is
        // unknown whether one is set, so nothing is reported.
        if (wildcard && serverConfig_ && !serverConfig_->overwriteHostnameIsSet())
            addFinding(list, QWarningError::Warning,
                       inQObject("The certificate is a wildcard certificate.\nSet your actual hostname in the "
                                 "Overwrite hostname setting, otherwise generated urls will not be valid!"),
                       ServerCertificate);

        // The text of this finding is the deactivation message itself, shown as received; an empty
        // message means there is nothing to report.
        if (serverConfig_ && serverConfig_->kdcProxyEnabled() && kdcProxyInfo_
            && !kdcProxyInfo_->deactivationMessage().isEmpty())
            addFinding(list, QWarningError::Error, kdcProxyInfo_->deactivationMessage(), ServerAdvancedKDC);
    }

    // An area the server does not have is not checked: its lists are empty
    // because nothing was loaded, and its side-bar entry is off, so a
    // finding could neither be true nor lead anywhere.
    if (serverInfo_ && serverConfig_) {
        // A gateway that is switched off needs no policies, so none of its findings apply.
        if (isGatewaySupported_ && !serverConfig_->gatewayDisabled()) {
            if (!anyEnabled(rdgwClientPolicies_))
                addFinding(list, QWarningError::Warning,
                           inQObject("No enabled RD Gateway Client Policy detected, no client will be able to "
                                     "connect."),
                           GatewayClientPolicies);
            if (!anyEnabled(rdgwServerPolicies_))
                addFinding(list, QWarningError::Warning,
                           inQObject("No enabled RD Gateway Server Policy detected, no client will be able to "
                                     "connect."),
                           GatewayServerPolicies);
            // The end time matters only while the message is switched on. A message that ends at
            // this very moment does not count as over.
            if (rdgwServerConfig_ && rdgwServerConfig_->serviceMessageEnabled()
                && rdgwServerConfig_->serviceMessageEnd() < now)
                addFinding(list, QWarningError::Warning,
                           inQObject("The RD Gateway System Message's end time has passed, so it is no longer "
                                     "shown."),
                           GatewaySystemMessage);
        }

        if (isWebAccessSupported_ && !serverConfig_->webAccessDisabled() && rdwaAllowList_
            && !rdwaAllowList_->disabled()
            && rdwaAllowList_->items().isEmpty())
            addFinding(list, QWarningError::Warning,
                       inQObject("Empty RD WebAccess Allow-List and Allow-List is not disabled, no user will be "
                                 "able to log in."),
                       WebAccessAllowList);

        if (isRDWebClientSupported_ && !serverConfig_->rdwebClientDisabled() && rdwcServerConfig_) {
            // The web client can use its own policies or the gateway's, chosen separately for
            // clients and servers. With gateway client policies in use, the list checked is
            // rdgwClientPolicies_ and the finding leads to the gateway's page, because that is
            // where the list is edited.
            const bool gatewayClients = rdwcServerConfig_->useGatewayClientPolicies();
            const bool gatewayServers = rdwcServerConfig_->useGatewayServerPolicies();
            // Lists the web client borrows from a gateway the server does not
            // have were never loaded: nothing is known of them.
            const bool clientsKnown = !gatewayClients || isGatewaySupported_;
            const bool serversKnown = !gatewayServers || isGatewaySupported_;
            // References to the cached lists, not copies: the lists must not be replaced while
            // this block runs.
            const auto& clientPolicies = gatewayClients ? rdgwClientPolicies_ : rdwcClientPolicies_;
            const auto& serverPolicies = gatewayServers ? rdgwServerPolicies_ : rdwcServerPolicies_;
            const MainWindowRoute clientTarget = gatewayClients ? GatewayClientPolicies : WebClientClientPolicies;
            const MainWindowRoute serverTarget = gatewayServers ? GatewayServerPolicies : WebClientServerPolicies;

            if (clientsKnown && !anyEnabled(clientPolicies))
                addFinding(list, QWarningError::Warning,
                           inQObject("No enabled RD WebClient Client Policy detected, no client will be able to "
                                     "connect."),
                           clientTarget);
            if (serversKnown && !anyEnabled(serverPolicies))
                addFinding(list, QWarningError::Warning,
                           inQObject("No enabled RD WebClient Server Policy detected, no client will be able to "
                                     "connect."),
                           serverTarget);

            // A token that is switched off cannot be used to connect, so the account check below
            // needs at least one enabled token.
            bool activeTokens = false;
            for (const auto& token : rdwcCustomIntegrationTokens_) {
                if (token && token->enabled())
                    activeTokens = true;
            }
            if (activeTokens) {
                bool inClientPolicies = false;
                // One policy naming the account is enough. The policy counts by its account list
                // alone, whether it is enabled or not.
                for (const auto& policy : clientPolicies) {
                    if (policy && namesCustomIntegrationUser(policy->userGroupMemebership()))
                        inClientPolicies = true;
                }
                if (clientsKnown && !inClientPolicies)
                    addFinding(list, QWarningError::Warning,
                               inQObject("RD WebClient Custom Integration has active tokens, but no "
                                         "'BUILTIN\\RDWebClient-CustomIntegrationUser' detected in any Client "
                                         "Policies.\nCustom Integration will not be able to connect!"),
                               clientTarget);
                // The same test for server policies, which keep their accounts under userGroups().
                // Client and server side are reported separately, so one missing account on each
                // side gives two findings.
                bool inServerPolicies = false;
                for (const auto& policy : serverPolicies) {
                    if (policy && namesCustomIntegrationUser(policy->userGroups()))
                        inServerPolicies = true;
                }
                if (serversKnown && !inServerPolicies)
                    addFinding(list, QWarningError::Warning,
                               inQObject("RD WebClient Custom Integration has active tokens, but no "
                                         "'BUILTIN\\RDWebClient-CustomIntegrationUser' detected in any Server "
                                         "Policies.\nCustom Integration will not be able to connect!"),
                               serverTarget);
            }

            // Stays false when the message is borrowed from a gateway that is absent or not
            // loaded. The end time is then unset, but the test below checks this flag first and
            // reports nothing.
            bool messageEnabled = false;
            QDateTime messageEnd;
            MainWindowRoute messageTarget = WebClientSystemMessage;
            if (rdwcServerConfig_->useGatewayServiceMessage()) {
                if (isGatewaySupported_ && rdgwServerConfig_) {
                    messageEnabled = rdgwServerConfig_->serviceMessageEnabled();
                    messageEnd = rdgwServerConfig_->serviceMessageEnd();
                }
                // The finding leads to the page where the message is edited. An expired gateway
                // message that the web client borrows can thus appear twice, once in the gateway's
                // words and once in the web client's, both with this target.
                messageTarget = GatewaySystemMessage;
            } else {
                messageEnabled = rdwcServerConfig_->serviceMessageEnabled();
                messageEnd = rdwcServerConfig_->serviceMessageEnd();
            }
            if (messageEnabled && messageEnd < now)
                addFinding(list, QWarningError::Warning,
                           inQObject("The RD WebClient System Message's end time has passed, so it is no longer "
                                     "shown."),
                           messageTarget);
        }
    }

    // A block of its own because it does not need the server configuration, unlike the checks
    // above.
    if (serverInfo_ && isBastorinSupported_ && rdsecServerConfig_) {
        const auto& security = *rdsecServerConfig_;
        if (security.geoipEnabled()) {
            // A size of 0 or 1 counts as no country selected.
            if (security.geoipAllowedIsoList().size() < 2)
                addFinding(list, QWarningError::Error,
                           inQObject("Bastorin GeoIP enabled, but no country selected.\nConnections will only "
                                     "be able through localhost!"),
                           BastorinGeoIPProtection);
            // Only the value 6 is reported, together with the error text kept beside it.
            // resetSecurityArea() sets 1, so a fresh session starts without this finding.
            if (rdsecGeoipUpdateStatus_ == 6)
                addFinding(list, QWarningError::Error,
                           inQObject("Bastorin GeoIP enabled, but reported an error.\nError: %1")
                               .arg(rdsecGeoipConnectionError_),
                           BastorinGeoIPProtection);
        }
        if (security.acmeEnabled()) {
            // Only the last entry of a finished log decides: an entry of type 255 followed by one
            // of another type gives no finding, and neither does a log still being written. The
            // test for an empty list must come before last(), which needs at least one entry.
            if (rdsecAcmeLogFinished_ && !rdsecAcmeLog_.isEmpty() && rdsecAcmeLog_.last()
                && rdsecAcmeLog_.last()->type() == 255)
                addFinding(list, QWarningError::Error,
                           inQObject("Automatic Certificate (ACME) reported an error, certificate can not be "
                                     "renewed!\nError: %1")
                               .arg(rdsecAcmeLog_.last()->message()),
                           BastorinAutomaticCertificate);
            // The HTTP server's state matters for request type 1 alone. Status 2 gives no finding,
            // 3 gives one with the server's message, and any other value gives the general text,
            // including the 0 that resetSecurityArea() sets.
            if (security.acmeRequestType() == 1) {
                if (rdsecHttpServerStatus_ == 3)
                    addFinding(list, QWarningError::Error,
                               inQObject("Automatic Certificate (ACME) HTTP Server reported an error, "
                                         "certificate can not be renewed!\nError: %1")
                                   .arg(rdsecHttpServerStatusMessage_),
                               BastorinAutomaticCertificate);
                else if (rdsecHttpServerStatus_ != 2)
                    addFinding(list, QWarningError::Error,
                               inQObject("Automatic Certificate (ACME) HTTP Server reported an error, "
                                         "certificate can not be renewed!"),
                               BastorinAutomaticCertificate);
            }
        }
    }

    // Replaces the earlier findings, also with an empty list when all is well. The local list is
    // empty afterwards.
    setWarningsErrors(list);
}

// ---- addresses ----------------------------------------------------------------

QString AppContextQuorvaneAdmin::certificateHostName(const QSslCertificate& certificate)
{
    // The first common name wins if it is not empty; the alternative names are only asked after
    // that.
    const QStringList commonNames = certificate.subjectInfo(QSslCertificate::CommonName);
    if (!commonNames.isEmpty() && !commonNames.first().isEmpty())
        return commonNames.first();
    // The map gives the names of one kind newest first: the certificate's
    // first name is the last value.
    const auto alternatives = certificate.subjectAlternativeNames();
    // DNS names go before IP addresses. A certificate listing first "a" and then "b" has them
    // returned as "b", "a", so last() gives "a". With no usable name the result is an empty
    // string, which httpsAddress() turns into an empty address.
    for (const QSsl::AlternativeNameEntryType type : {QSsl::DnsEntry, QSsl::IpAddressEntry}) {
        const QStringList names = alternatives.values(type);
        if (!names.isEmpty() && !names.last().isEmpty())
            return names.last();
    }
    return QString();
}

AppContextQuorvaneAdmin::ServiceHost AppContextQuorvaneAdmin::serviceHost() const
{
    // An overwrite hostname goes before anything else, but only if it is set and not empty. Name
    // and port come from the cached working copy, so an edit shows in the addresses before it is
    // saved.
    if (serverConfig_ && serverConfig_->overwriteHostnameIsSet() && !serverConfig_->overwriteHostname().isEmpty())
        return {serverConfig_->overwriteHostname(), serverConfig_->port()};
    // A certificate decides the host even if it yields no name; the host is then empty. The port
    // comes from the server configuration if that is loaded, otherwise from the connection.
    if (serverCertificate_)
        return {certificateHostName(*serverCertificate_), serverConfig_ ? serverConfig_->port() : port_};
    // With neither an overwrite hostname nor a certificate, the address of the current connection
    // is used, host and port together.
    return {hostname_, port_};
}

QUrl AppContextQuorvaneAdmin::httpsAddress(const QString& host, int port, const QString& path)
{
    // No host name is longer than 253 characters; a longer stored one (a
    // server may send megabytes) is no address, and is not parsed.
    constexpr int kLongestHostName = 253;
    if (host.isEmpty() || host.size() > kLongestHostName || port < 1 || port > 65535)
        return QUrl();
    QUrl address;
    address.setScheme(QStringLiteral("https"));
    // In strict mode a host with characters that are not allowed leaves the host empty instead of
    // being repaired. The check at the end turns that into an empty address.
    address.setHost(host, QUrl::StrictMode);
    // 443 is the default for https and is left out of the text; a port such as 8443 is written
    // after the host.
    if (port != 443)
        address.setPort(port);
    address.setPath(path, QUrl::StrictMode);
    // Callers get either a complete address or an empty QUrl, never one without a host.
    return address.isValid() && !address.host().isEmpty() ? address : QUrl();
}

namespace {

QString addressText(const AppContextQuorvaneAdmin& context, const QString& path)
{
    // Worked out anew on each call, so the addresses follow the cache with nothing to keep up to
    // date. If httpsAddress() refuses the host or the port, the text is empty, and callers can
    // test for that.
    const AppContextQuorvaneAdmin::ServiceHost service = context.serviceHost();
    return AppContextQuorvaneAdmin::httpsAddress(service.host, service.port, path).toString(QUrl::FullyEncoded);
}

} // namespace

QString AppContextQuorvaneAdmin::serviceBaseUrl() const
{
    // The empty path gives the bare address, without a slash at the end. The other paths start
    // with a slash, as a URL with a host requires.
    return addressText(*this, QString());
}

QString AppContextQuorvaneAdmin::webAccessUrl() const
{
    return addressText(*this, QStringLiteral("/webaccess"));
}

QString AppContextQuorvaneAdmin::pindleUrl() const
{
    return addressText(*this, QStringLiteral("/pindle"));
}

QString AppContextQuorvaneAdmin::webClientUrl() const
{
    return addressText(*this, QStringLiteral("/webclient"));
}

QString AppContextQuorvaneAdmin::webPortalUrl() const
{
    return addressText(*this, QStringLiteral("/webportal"));
}

QString AppContextQuorvaneAdmin::customIntegrationQuickstartUrl() const
{
    return addressText(*this, QStringLiteral("/webCustomIntegration/quickstart.html"));
}

// ---- build date ---------------------------------------------------------------

QDateTime AppContextQuorvaneAdmin::buildDateTime()
{
    // The compiler fills in the moment at which this source file was compiled. A build that does
    // not recompile it keeps the earlier date.
    return parseBuildDateTime(QStringLiteral(__DATE__ " " __TIME__));
}

QDateTime AppContextQuorvaneAdmin::parseBuildDateTime(const QString& text)
{
    // The compiler writes English month names, so the C locale is used; the user's own locale
    // might not know "May" or "Dec".
    const QLocale c = QLocale::c();
    const QString trimmed = text.trimmed();
    QDateTime result;
    // __DATE__ fills a one-digit day with a blank, as in "Jan  5 2024", and the second format has
    // those two blanks. The first format that fits ends the search; if none does, the caller gets
    // an invalid QDateTime and must test for it.
    for (const char* format : {"MMM d yyyy hh:mm:ss", "MMM  d yyyy hh:mm:ss", "MMM dd yyyy hh:mm:ss"}) {
        result = c.toDateTime(trimmed, QString::fromLatin1(format));
        if (result.isValid())
            return result;
    }
    return result;
}

// ---- random strings ---------------------------------------------------------------

QString AppContextQuorvaneAdmin::randomString(int n) const
{
    QString result;
    // A length of zero or less gives an empty string. An empty alphabet must be caught here as
    // well, since there would be no character to pick.
    if (n <= 0 || randomStringAlphabet_.isEmpty())
        return result;
    result.reserve(n);
    // This is the operating system's generator, fit for secrets, unlike a seeded one whose
    // sequence can be repeated. Qt owns the object, so it is not deleted here.
    QRandomGenerator* source = QRandomGenerator::system();
    const auto size = static_cast<quint32>(randomStringAlphabet_.size());
    for (int i = 0; i < n; ++i)
        result.append(randomStringAlphabet_.at(static_cast<int>(source->bounded(size))));
    return result;
}

} // namespace veltrano::kmqquorvane
