// A configuration with one record in each list whose every text field holds
// sixteen million characters: the window loads it and a walk opens every
// page and tab and, from the first row of every list, its editor, and from
// the first row of each list on each tab of that editor the editor behind it.
// The walk takes no more of the window's thread than the same walk over the
// same configuration with short texts, side by side in the same run, and each
// editor no more time. A watchdog ends the row once the long texts' walk has
// passed its guard by the clock, or one editor its bound, naming the editor.

#include "ThreadClock.h"
#include "WindowTestSupport.h"
#include "Watchdog.h"

#include "authenticator/AuthenticatorStandin.h"
#include "gateway/GatewayStandin.h"
#include "main/MainStandin.h"
#include "security/SecurityStandin.h"
#include "webaccess/WebAccessStandin.h"
#include "webclient/WebClientStandin.h"
#include "StandinLongTexts.h"

#include "longtexts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QScopedPointer>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

using veltrano::gui::MainWindow;
using veltrano::gui::MainWindowRoute;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// Sixteen million characters in every text field of one record of each
// list: the console's copies of them bring the program near 3.5 GB (the test
// runs alone, as its CMake entry says).
constexpr int kLongText = 16 * 1024 * 1024;
// As the failure lines and the log name them.
constexpr const char* kLongTexts = "16M-character texts";
// How much more of the window's own thread the long texts' walk may take
// than the short texts' walk, and a floor for timer and machine noise. The
// thread's processor time is what is bounded: the stand-in serves in the same
// process, on threads of its own, and its writing of such replies (hundreds
// of megabytes a list) is a test server's cost, not the window's; the
// window's waiting for it is bounded by the watchdog below.
// Reading such replies costs the window at all (the four monitoring and
// agent lists alone bring some 400 MB through TLS): the short side is
// joined by a plain reading of as many bytes as the stand-in wrote of long
// texts during the walk, measured in the same run, so that a machine whose
// memory is busy slows both sides alike. The floor is for timer noise.
constexpr int kRatio = 4;
constexpr std::chrono::milliseconds kFloor(1000);
// The whole walk by the clock, the stand-in's serving included: a guard
// against a hang or a window that waits far past what it reads.
constexpr int kClockRatio = 20;
constexpr std::chrono::milliseconds kClockFloor(30000);
// Each editor on its own, by the window thread's processor time: as much
// slower, with a floor for noise far below the seconds an editor takes that
// lays out such a text whole.
constexpr int kEditorRatio = 4;
constexpr std::chrono::milliseconds kEditorFloor(1000);
// Each editor by the clock: a guard against one that never closes.
constexpr int kEditorClockRatio = 20;
constexpr std::chrono::milliseconds kEditorClockFloor(10000);

const MainWindowRoute kRoutes[] = {
    veltrano::gui::ServerOverview,          veltrano::gui::ServerSettings,
    veltrano::gui::ServerCertificate,       veltrano::gui::ServerAdvancedSettings,
    veltrano::gui::ServerAdvancedAuthentication, veltrano::gui::ServerAdvancedSSL,
    veltrano::gui::ServerAdvancedWebApp,    veltrano::gui::ServerAdvancedReverseProxy,
    veltrano::gui::ServerAdvancedWOL,       veltrano::gui::ServerAdvancedBackup,
    veltrano::gui::ServerAdvancedKDC,       veltrano::gui::Server2FA,
    veltrano::gui::Server2FAUsers,          veltrano::gui::ServerNPS,
    veltrano::gui::ServerLogging,           veltrano::gui::ServerWarningsErrors,
    veltrano::gui::GatewayOverview,         veltrano::gui::GatewayClientPolicies,
    veltrano::gui::GatewayServerPolicies,   veltrano::gui::GatewayMonitoring,
    veltrano::gui::GatewaySettings,         veltrano::gui::GatewayLogonMessage,
    veltrano::gui::GatewaySystemMessage,    veltrano::gui::WebAccessOverview,
    veltrano::gui::WebAccessAllowList,      veltrano::gui::WebAccessSettings,
    veltrano::gui::WebAccessRemoteConnections, veltrano::gui::WebAccessRemoteDesktopServers,
    veltrano::gui::WebAccessGatewayServers, veltrano::gui::WebAccessWorkstation,
    veltrano::gui::UserMgmtUsers,           veltrano::gui::UserMgmtGroups,
    veltrano::gui::UserMgmtDomain,          veltrano::gui::BastorinDenyList,
    veltrano::gui::BastorinAllowList,       veltrano::gui::BastorinGeoIPProtection,
    veltrano::gui::BastorinBruteForceProtection, veltrano::gui::BastorinBlockedClients,
    veltrano::gui::BastorinLogonHours,      veltrano::gui::BastorinAutomaticCertificate,
    veltrano::gui::WebClientOverview,       veltrano::gui::WebClientClientPolicies,
    veltrano::gui::WebClientServerPolicies, veltrano::gui::WebClientMonitoring,
    veltrano::gui::WebClientGeneralSettings, veltrano::gui::WebClientWebAppSettings,
    veltrano::gui::WebClientSecuritySettings, veltrano::gui::WebClientLoggingSettings,
    veltrano::gui::WebClientLogonMessage,   veltrano::gui::WebClientSystemMessage,
    veltrano::gui::WebClientCustomIntegration,
};

// Keeps the first record of a list.
template <typename List>
void keepFirst(List& list)
{
    if (list.size() > 1)
        list.resize(1);
}

// `text` in every text field of every record of the list.
template <typename List>
void everyRecord(List& list, const std::string& text)
{
    for (auto& record : list)
        record = longtexts::withText(record, text);
}

// An address in each policy's list of them, so that the walk opens the
// address editor of the policy editors too.
void withAddress(std::vector<veltrano::thrift::common::ConnectionAuthorizationPolicy>& clientPolicies,
                 std::vector<veltrano::thrift::common::ResourceAuthorizationPolicy>& serverPolicies)
{
    for (auto& policy : clientPolicies) {
        if (policy.clientComputerGroupMembership.empty())
            policy.__set_clientComputerGroupMembership({"192.0.2.0/24"});
    }
    for (auto& policy : serverPolicies) {
        if (policy.computerIps.empty())
            policy.__set_computerIps({"192.0.2.7"});
    }
}

template <typename Work>
std::chrono::milliseconds timed(Work work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return std::chrono::milliseconds(clock.elapsed());
}

// An editor the walk opened, and how long from the double click that
// opened it until it was closed again: by the clock, and the window
// thread's processor time.
struct Editor {
    QString name;
    std::chrono::milliseconds time;
    std::chrono::milliseconds thread;
};
// By the page (route) and the lists it was opened from.
using Editors = QMap<QString, Editor>;
// How long each page (route) took, its editors' walk included.
using Pages = QMap<int, std::chrono::milliseconds>;

long peakMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

class LongTextWalkTest : public QObject
{
    Q_OBJECT

    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    template <typename Service>
    Service& service(const char* name)
    {
        return m_session.server().service<Service>(name);
    }

    // Every service's configuration with one record in each list and `text`
    // in every text field of those records; the window connects and loads
    // it. With `configurations`, `text` is in the server's and the
    // two-factor service's own settings and lists only, the other services
    // left as stored: the pages that row walks show none of theirs, and the
    // console holds every long text it loads.
    bool load(const std::string& longText, bool configurations)
    {
        using namespace quorvane::standin;
        m_session.disconnect();
        m_session.server().reset();
        // A long text is stored as a mark that the stand-in writes as the
        // text, sent from one copy shared by every reply: neither the
        // records it keeps nor its replies hold copies of it.
        const std::string text = m_session.server().longTexts().storedFor(longText);

        if (!configurations) {
            auto webAccess = service<WebAccessStandin>("waa").data();
            keepFirst(webAccess.resources);
            keepFirst(webAccess.workstationAgents);
            keepFirst(webAccess.terminalServers);
            keepFirst(webAccess.gatewayServers);
            keepFirst(webAccess.stdValues);
            everyRecord(webAccess.resources, text);
            everyRecord(webAccess.workstationAgents, text);
            everyRecord(webAccess.terminalServers, text);
            everyRecord(webAccess.gatewayServers, text);
            everyRecord(webAccess.stdValues, text);
            service<WebAccessStandin>("waa").setData(webAccess);

            auto security = service<SecurityStandin>("sec").config();
            keepFirst(security.allowList);
            keepFirst(security.denyList);
            keepFirst(security.logonHours);
            keepFirst(security.acmeProviders);
            everyRecord(security.allowList, text);
            everyRecord(security.denyList, text);
            everyRecord(security.logonHours, text);
            everyRecord(security.acmeProviders, text);
            service<SecurityStandin>("sec").setConfig(security);
            veltrano::thrift::security::BFPEntry blocked;
            blocked.__set_countryCode("US");
            blocked.__set_blockedUntil(3600);
            service<SecurityStandin>("sec").setBlockedClients({longtexts::withText(blocked, text)});

            auto gateway = service<GatewayStandin>("gw").config();
            keepFirst(gateway.connectionAuthorizations);
            keepFirst(gateway.resourceAuthorizations);
            withAddress(gateway.connectionAuthorizations, gateway.resourceAuthorizations);
            everyRecord(gateway.connectionAuthorizations, text);
            everyRecord(gateway.resourceAuthorizations, text);
            service<GatewayStandin>("gw").setConfig(gateway);
            auto connections = service<GatewayStandin>("gw").connections();
            keepFirst(connections);
            everyRecord(connections, text);
            service<GatewayStandin>("gw").setConnections(connections);

            auto webClient = service<WebClientStandin>("wca").data();
            keepFirst(webClient.clientPolicies);
            keepFirst(webClient.serverPolicies);
            keepFirst(webClient.customIntegrationTokens);
            withAddress(webClient.clientPolicies, webClient.serverPolicies);
            everyRecord(webClient.clientPolicies, text);
            everyRecord(webClient.serverPolicies, text);
            everyRecord(webClient.customIntegrationTokens, text);
            service<WebClientStandin>("wca").setData(webClient);
            auto sessions = service<WebClientStandin>("wca").sessions();
            keepFirst(sessions);
            everyRecord(sessions, text);
            service<WebClientStandin>("wca").setSessions(sessions);
        }

        auto twoFactor = service<AuthenticatorStandin>("aca").data();
        keepFirst(twoFactor.authenticators);
        for (auto& user : twoFactor.authenticators)
            keepFirst(user.authenticators);
        keepFirst(twoFactor.temporaryDisabled2FAForUsers);
        everyRecord(twoFactor.authenticators, text);
        everyRecord(twoFactor.temporaryDisabled2FAForUsers, text);
        if (configurations)
            twoFactor.serverconfig = longtexts::withText(twoFactor.serverconfig, text);
        service<AuthenticatorStandin>("aca").setData(twoFactor);

        auto main = service<MainStandin>("qv").allData();
        keepFirst(main.wolEntries);
        keepFirst(main.wolProxies);
        everyRecord(main.wolEntries, text);
        everyRecord(main.wolProxies, text);
        if (configurations) {
            // The system's description (operating system, version, update
            // information) goes to the update check at the start of the
            // session, which this walk does not time.
            const auto stored = main.serverConfig;
            main.serverConfig = longtexts::withText(main.serverConfig, text);
            main.serverConfig.operatingSystem = stored.operatingSystem;
            main.serverConfig.version = stored.version;
            main.serverConfig.update = stored.update;
        }
        service<MainStandin>("qv").setAllData(main);

        // A reply of such texts is larger than the console takes by default,
        // and loading them all may take longer than a connect's limit on a
        // busy machine: the load is not what is timed here.
        ctx()->setMaxMessageSize(2000 * 1024 * 1024);
        {
            QScopedPointer<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
            settings->setValue(QStringLiteral("connection/callTimeoutSeconds"), 3600);
        }
        return m_session.connect();
    }

    // Every page and tab; on each, the first row of every list shown opens
    // its editor (a double click, as an administrator opens it), and in that
    // editor, on each of its tabs, the first row of each of its lists opens
    // the editor behind it; each is closed again once its own lists are
    // walked. Gives each editor opened, by where it was opened from, with the
    // time from the double click until it was closed again (the editors it
    // opened included). With `bounds`, each editor opened from a place found
    // there is bounded beside the one found there, by the window thread's
    // processor time and (against one that never closes) by the clock: a
    // watchdog ends the row of one past either.
    Editors walk(bool editors, const QVector<int>& routes, const Editors* bounds = nullptr, Pages* pages = nullptr)
    {
        Editors opened;
        QString shown;
        QString opening;
        // Reentrant: an editor's walk opens the editors behind it while its
        // own double click waits.
        std::function<void(QWidget*, const QString&)> openFirstRows = [&](QWidget* top, const QString& place) {
            for (QAbstractItemView* view : top->findChildren<QAbstractItemView*>()) {
                if (!view->isVisible() || view->window() != top->window() || !view->model()
                    || view->model()->rowCount() == 0 || qobject_cast<QAbstractItemView*>(view->parentWidget()))
                    continue;
                const QString from = place + QLatin1Char('/') + view->objectName();
                const QModelIndex first = view->model()->index(0, 0);
                view->scrollTo(first);
                const QPoint at = view->visualRect(first).center();
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                shown.clear();
                opening = from;
                std::optional<watchdog::Watchdog> bound;
                const auto found = bounds ? bounds->constFind(from) : Editors::const_iterator();
                const Editor* plain = bounds && found != bounds->cend() ? &found.value() : nullptr;
                if (plain) {
                    const std::string what = "the " + plain->name.toStdString() + " opened from " + from.toStdString()
                        + " with " + kLongTexts + " (" + std::to_string(plain->time.count()) + " ms with short texts)";
                    // The program ends with it: the walk's own watchdog
                    // would otherwise fail the row a second time, and run
                    // the rows after it twice.
                    bound.emplace(watchdog::ThreadTime{kEditorRatio * plain->thread + kEditorFloor},
                                 kEditorClockRatio * plain->time + kEditorClockFloor, what.c_str(),
                                 watchdog::OnBound::EndProgram);
                }
                const threadclock::ThreadClock threadClock;
                const auto time = timed([&] {
                    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                    QCoreApplication::processEvents();
                });
                const auto thread = threadClock.elapsedMs();
                bound.reset();
                if (!shown.isEmpty())
                    opened.insert(from, {shown, time, thread});
            }
        };
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->property("walk-closed").toBool())
                return;
            modal->setProperty("walk-closed", true);
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (qobject_cast<QMessageBox*>(modal)) {
                dialog->reject();
                return;
            }
            const QString name = QString::fromLatin1(modal->metaObject()->className());
            const QPointer<QDialog> open(dialog);
            const QString place = opening + QStringLiteral(" > ") + name;
            // Outside this timer's slot, so that the editors behind this one
            // are closed by it too.
            QTimer::singleShot(0, modal, [&, open, name, place] {
                if (!open)
                    return;
                openFirstRows(open, place);
                // The lists on the editor's other tabs, each tab clicked.
                for (QTabWidget* tabs : open->findChildren<QTabWidget*>()) {
                    QTabBar* bar = tabs->tabBar();
                    const int first = tabs->currentIndex();
                    for (int tab = 0; open && tab < tabs->count(); ++tab) {
                        if (tab == first || !tabs->isTabEnabled(tab) || !bar->isVisible())
                            continue;
                        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
                        if (open)
                            openFirstRows(open, place + QLatin1Char(':') + tabs->tabBar()->tabText(tab));
                    }
                }
                if (!open)
                    return;
                shown = name;
                if (open)
                    open->reject();
            });
        });
        closer.start();
        MainWindow* window = m_session.window();
        for (const int route : routes) {
            const threadclock::ThreadClock pageClock;
            if (!window->switchToPage(MainWindowRoute(route)))
                continue;
            QCoreApplication::processEvents();
            if (editors)
                openFirstRows(window, QString::number(route));
            if (pages)
                pages->insert(route, pageClock.elapsedMs());
        }
        window->switchToPage(veltrano::gui::ServerOverview);
        QCoreApplication::processEvents();
        return opened;
    }

    windowtest::WindowSession m_session;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        QVERIFY(m_session.showSized());
    }

    void cleanupTestCase() { m_session.stop(); }

    void walkWithinABound_data()
    {
        const QVector<int> every(std::begin(kRoutes), std::end(kRoutes));
        QTest::addColumn<bool>("editors");
        QTest::addColumn<bool>("configurations");
        QTest::addColumn<QVector<int>>("routes");
        QTest::newRow("every page and tab") << false << false << every;
        QTest::newRow("every page, tab and editor") << true << false << every;
        // The overview shows the server's host; the two-factor pages its own
        // settings and user groups.
        QTest::newRow("overview and two-factor pages, long settings")
            << true << true
            << QVector<int>{veltrano::gui::ServerOverview, veltrano::gui::Server2FA,
                                        veltrano::gui::Server2FAUsers, veltrano::gui::ServerNPS};
    }

    void walkWithinABound()
    {
        QFETCH(bool, editors);
        QFETCH(bool, configurations);
        QFETCH(QVector<int>, routes);
        QVERIFY(load("Eintrag für Łódź", configurations));
        Editors shortEditors;
        Pages shortPages;
        const threadclock::ThreadClock shortClock;
        const auto shortTime = timed([&] { shortEditors = walk(editors, routes, nullptr, &shortPages); });
        const auto shortConsole = shortClock.elapsedMs();
        QVERIFY(!editors || !configurations || shortEditors.size() >= 1);
        QVERIFY2(!editors || configurations || shortEditors.size() >= 20,
                 qPrintable(QStringList(shortEditors.keys()).join(QLatin1Char(' '))));

        const std::string text = longtexts::text(kLongText);
        QVERIFY(load(text, configurations));
        Editors longEditors;
        Pages longPages;
        std::chrono::milliseconds longTime;
        const threadclock::ThreadClock longClock;
        const std::uint64_t bytesBefore = quorvane::standin::StandinLongTexts::bytesWritten();
        {
            const std::string what = "a walk with " + std::string(kLongTexts);
            const watchdog::Watchdog bound(kClockRatio * shortTime + kClockFloor, what.c_str());
            longTime = timed([&] { longEditors = walk(editors, routes, &shortEditors, &longPages); });
        }
        const auto longConsole = longClock.elapsedMs();
        const std::uint64_t longBytes = quorvane::standin::StandinLongTexts::bytesWritten() - bytesBefore;
        const auto plain = longtexts::PlainReading(text).of(longBytes);
        std::printf("the long walk read %llu MB of long texts; read plainly: %lld ms of this thread\n",
                    static_cast<unsigned long long>(longBytes >> 20), static_cast<long long>(plain.count()));
        std::printf("walk (%d editors): short texts %lld ms (window's thread %lld ms), %s %lld ms (window's thread "
                    "%lld ms); peak %ld MB\n",
                    int(longEditors.size()), static_cast<long long>(shortTime.count()),
                    static_cast<long long>(shortConsole.count()), kLongTexts, static_cast<long long>(longTime.count()),
                    static_cast<long long>(longConsole.count()), peakMegabytes());
        for (auto page = longPages.cbegin(); page != longPages.cend(); ++page) {
            std::printf("  page %d, window's thread: short texts %lld ms, %s %lld ms\n", page.key(),
                        static_cast<long long>(shortPages.value(page.key()).count()), kLongTexts,
                        static_cast<long long>(page->count()));
        }
        for (auto opened = longEditors.cbegin(); opened != longEditors.cend(); ++opened) {
            const Editor plain = shortEditors.value(opened.key());
            std::printf("  %s from %s: short texts %lld ms (window's thread %lld ms), %s %lld ms (window's thread "
                        "%lld ms)\n",
                        qPrintable(opened->name), qPrintable(opened.key()), static_cast<long long>(plain.time.count()),
                        static_cast<long long>(plain.thread.count()), kLongTexts,
                        static_cast<long long>(opened->time.count()), static_cast<long long>(opened->thread.count()));
        }
        const auto bound = kRatio * (shortConsole + plain) + kFloor;
        QVERIFY2(longConsole <= bound,
                 qPrintable(QStringLiteral("the walk with %1 took %2 ms of the window's thread, against %3 ms with "
                                           "short texts and %4 ms to read its long texts plainly (bound %5 ms)")
                                .arg(QLatin1String(kLongTexts))
                                .arg(longConsole.count())
                                .arg(shortConsole.count())
                                .arg(plain.count())
                                .arg(bound.count())));
        // The same editors from the same places.
        QCOMPARE(QStringList(longEditors.keys()), QStringList(shortEditors.keys()));
        m_session.disconnect();
    }
};

QTEST_MAIN(LongTextWalkTest)
#include "tst_longtextwalk.moc"
