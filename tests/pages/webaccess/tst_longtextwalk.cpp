// A configuration with one record in each list whose every text field holds
// sixteen million characters: the window loads it and a walk opens every
// page and tab and, from the first row of every list, its editor, and from
// the first row of each list on each tab of that editor the editor behind it.
// The walk takes no more of the window's thread than the same walk over the
// same configuration with short texts, side by side in the same run, each
// joined by a plain reading of the long texts it brings, and each editor no
// more time. A watchdog ends the row once the long texts' walk has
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
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedPointer>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/mman.h>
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
// joined by a plain reading of the long texts, measured beside each page
// (as many bytes as the stand-in wrote of them while the page opened, or
// while an editor was open) and each editor (one for each field it can
// show one in), so that a machine whose memory is busy, which makes such
// reading many times slower from one minute to the next, slows both sides
// alike. The floor is for timer noise.
constexpr int kRatio = 4;
constexpr std::chrono::milliseconds kFloor(1000);
// The whole walk by the clock, the stand-in's serving included: a guard
// against a hang or a window that waits far past what it reads.
constexpr int kClockRatio = 20;
constexpr std::chrono::milliseconds kClockFloor(30000);
// Each editor on its own, by the window thread's processor time: as much
// slower than the same editor with short texts joined by a plain reading of
// one long text for each field the editor can show one in, measured just
// before it opens. Such a reading is memory's work (tens of megabytes
// written to pages new to the process), which a busy machine makes many
// times slower in processor time too: one text took 8 ms in one run, and
// 390 to 560 ms at load 13 (18 000 to 23 000 page faults each). The floor is
// for timer noise, far below the seconds an editor takes that lays out such
// a text whole or works over it more than once a character.
constexpr int kEditorRatio = 4;
constexpr std::chrono::milliseconds kEditorFloor(250);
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

// The window thread's processor time so far, in whole milliseconds.
std::chrono::milliseconds consoleTime()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(threadclock::now());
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
// thread's processor time; and how many of its fields can show a stored
// text.
struct Editor {
    QString name;
    std::chrono::milliseconds time;
    std::chrono::milliseconds thread;
    int texts = 0;
    // Bounded beside another: the plain reading it was bounded with.
    std::chrono::milliseconds reading{0};
};
// By the page (route) and the lists it was opened from.
using Editors = QMap<QString, Editor>;
// How long each page (route) took, its editors' walk included.
using Pages = QMap<int, std::chrono::milliseconds>;

// How many fields of `dialog` can show a stored text: its line edits,
// text edits and editable combo boxes, and those of its labels, combo box
// entries and item view cells that show `text`.
int textFields(const QWidget* dialog, const QString& text)
{
    int count = 0;
    for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)
            || qobject_cast<const QTextEdit*>(widget)) {
            // An editable combo box's line edit is counted as its own.
            count += !qobject_cast<const QComboBox*>(widget->parentWidget());
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            count += label->text().contains(text);
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            count += combo->isEditable();
            for (int i = 0; i < combo->count(); ++i)
                count += combo->itemText(i).contains(text);
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
            const QAbstractItemModel* model = view->model();
            for (int row = 0; model && row < model->rowCount(); ++row) {
                for (int column = 0; column < model->columnCount(); ++column)
                    count += model->index(row, column).data().toString().contains(text);
            }
        }
    }
    return count;
}

// This thread's processor time to read `text` plainly, measured once, now:
// its bytes received into memory not used before (as a reply's bytes
// arrive), decoded, and the text kept once more in memory not used before,
// as a window keeps what it shows. The pages a long text is written to are
// new to the process whatever its heap held before: read from a heap that
// had just let go of as much, a plain reading cost 8 ms a text, and with
// new pages, as the console's own copies of such texts have, 25 times more.
std::chrono::milliseconds plainReading(const std::string& text)
{
    const auto freshMemory = [](std::size_t size) {
        void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            qFatal("no memory for a plain reading");
        return memory;
    };
    const auto start = consoleTime();
    void* wire = freshMemory(text.size());
    std::memcpy(wire, text.data(), text.size());
    const QString decoded = QString::fromUtf8(static_cast<const char*>(wire), int(text.size()));
    ::munmap(wire, text.size());
    const std::size_t keptSize = std::size_t(decoded.size()) * sizeof(QChar);
    void* kept = freshMemory(keptSize);
    std::memcpy(kept, decoded.constData(), keptSize);
    ::munmap(kept, keptSize);
    return consoleTime() - start;
}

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
    // opened included), and how many fields it can show a stored text in
    // (`text` among them). With `bounds`, each editor opened from a place
    // found there is bounded beside the one found there joined by a plain
    // reading of one long `text` for each of its fields, by the window
    // thread's processor time and (against one that never closes) by the
    // clock: a watchdog ends the row of one past either.
    Editors walk(bool editors, const QVector<int>& routes, const std::string& text, const Editors* bounds = nullptr,
                 Pages* pages = nullptr)
    {
        const QString shownText = QString::fromStdString(text);
        int shownTexts = 0;
        // Editors open within the one being opened, and the pace of a plain
        // reading of one long text measured for the outermost.
        int nested = 0;
        std::chrono::milliseconds perText{0};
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
                std::chrono::milliseconds reading{0};
                const auto found = bounds ? bounds->constFind(from) : Editors::const_iterator();
                const Editor* plain = bounds && found != bounds->cend() ? &found.value() : nullptr;
                if (plain) {
                    // Measured beside each editor opened from the window; an
                    // editor opened from another reads at the pace measured
                    // for that one, as its time counts in that one's.
                    if (nested == 0) {
                        const auto start = consoleTime();
                        perText = plainReading(text);
                        m_measuring += consoleTime() - start;
                    }
                    reading = plain->texts * perText;
                    m_plain += reading;
                    const std::string what = "the " + plain->name.toStdString() + " opened from " + from.toStdString()
                        + " with " + kLongTexts + " (" + std::to_string(plain->thread.count())
                        + " ms of its thread with short texts; " + std::to_string(reading.count()) + " ms to read "
                        + std::to_string(plain->texts) + " long texts plainly)";
                    // The program ends with it: the walk's own watchdog
                    // would otherwise fail the row a second time, and run
                    // the rows after it twice.
                    bound.emplace(watchdog::ThreadTime{kEditorRatio * (plain->thread + reading) + kEditorFloor},
                                 kEditorClockRatio * (plain->time + reading) + kEditorClockFloor, what.c_str(),
                                 watchdog::OnBound::EndProgram);
                }
                const auto threadStart = consoleTime();
                const std::uint64_t bytesBefore = quorvane::standin::StandinLongTexts::bytesWritten();
                ++nested;
                const auto time = timed([&] {
                    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                    QCoreApplication::processEvents();
                });
                --nested;
                if (bounds && nested == 0) {
                    // Bytes of long texts polls brought meanwhile.
                    const std::uint64_t bytes = quorvane::standin::StandinLongTexts::bytesWritten() - bytesBefore;
                    m_plain += std::chrono::milliseconds(static_cast<long long>(
                        double(perText.count()) * double(bytes) / double(text.size())));
                }
                const auto thread = consoleTime() - threadStart;
                bound.reset();
                if (!shown.isEmpty())
                    opened.insert(from, {shown, time, thread, shownTexts, reading});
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
                shownTexts = textFields(open, shownText);
                if (open)
                    open->reject();
            });
        });
        closer.start();
        MainWindow* window = m_session.window();
        for (const int route : routes) {
            const auto pageStart = consoleTime();
            const std::uint64_t bytesBefore = quorvane::standin::StandinLongTexts::bytesWritten();
            if (!window->switchToPage(MainWindowRoute(route)))
                continue;
            QCoreApplication::processEvents();
            const std::uint64_t bytes = quorvane::standin::StandinLongTexts::bytesWritten() - bytesBefore;
            if (bounds && bytes > 0) {
                // As many bytes of long texts as the page brought, read
                // plainly now.
                const auto start = consoleTime();
                m_plain += std::chrono::milliseconds(
                    static_cast<long long>(double(plainReading(text).count()) * double(bytes) / double(text.size())));
                m_measuring += consoleTime() - start;
            }
            if (editors)
                openFirstRows(window, QString::number(route));
            if (pages)
                pages->insert(route, consoleTime() - pageStart);
        }
        window->switchToPage(veltrano::gui::ServerOverview);
        QCoreApplication::processEvents();
        return opened;
    }

    windowtest::WindowSession m_session;
    // The window thread's time spent in a walk on plain readings beside its
    // pages and editors, which are not the console's.
    std::chrono::milliseconds m_measuring{0};
    // What those plain readings add up to: the long texts of the walk read
    // plainly, each at the pace measured beside the page or editor that
    // brought or showed it.
    std::chrono::milliseconds m_plain{0};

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
        const std::string shortText = "Eintrag für Łódź";
        QVERIFY(load(shortText, configurations));
        Editors shortEditors;
        Pages shortPages;
        const auto shortStart = consoleTime();
        const auto shortTime = timed([&] { shortEditors = walk(editors, routes, shortText, nullptr, &shortPages); });
        const auto shortConsole = consoleTime() - shortStart;
        QVERIFY(!editors || !configurations || shortEditors.size() >= 1);
        QVERIFY2(!editors || configurations || shortEditors.size() >= 20,
                 qPrintable(QStringList(shortEditors.keys()).join(QLatin1Char(' '))));

        const std::string text = longtexts::text(kLongText);
        QVERIFY(load(text, configurations));
        Editors longEditors;
        Pages longPages;
        std::chrono::milliseconds longTime;
        // The guard allows the long texts' reading too: a plain reading of
        // one long text for each field of each editor (and one more, which
        // each editor's bound measures).
        int fields = 0;
        for (const Editor& opened : qAsConst(shortEditors))
            fields += opened.texts + 1;
        const auto guard = kClockRatio * (shortTime + fields * plainReading(text)) + kClockFloor;
        m_measuring = std::chrono::milliseconds(0);
        m_plain = std::chrono::milliseconds(0);
        const auto longStart = consoleTime();
        const std::uint64_t bytesBefore = quorvane::standin::StandinLongTexts::bytesWritten();
        {
            const std::string what = "a walk with " + std::string(kLongTexts);
            const watchdog::Watchdog bound(guard, what.c_str());
            longTime = timed([&] { longEditors = walk(editors, routes, text, &shortEditors, &longPages); });
        }
        const auto longConsole = consoleTime() - longStart - m_measuring;
        const std::uint64_t longBytes = quorvane::standin::StandinLongTexts::bytesWritten() - bytesBefore;
        const auto plain = m_plain;
        std::printf("the long walk read %llu MB of long texts; they and those its editors show, read plainly beside "
                    "each page and editor: %lld ms of this thread\n",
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
            std::printf("  %s from %s: short texts %lld ms (window's thread %lld ms, %d text fields), %s %lld ms (window's "
                        "thread %lld ms; as many read plainly %lld ms)\n",
                        qPrintable(opened->name), qPrintable(opened.key()), static_cast<long long>(plain.time.count()),
                        static_cast<long long>(plain.thread.count()), plain.texts, kLongTexts,
                        static_cast<long long>(opened->time.count()), static_cast<long long>(opened->thread.count()),
                        static_cast<long long>(opened->reading.count()));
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
