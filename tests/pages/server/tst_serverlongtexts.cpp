// The server's settings with every text four million characters long: the
// Settings, Advanced Settings (its tabs) and Logging tabs open within
// a bound side by side with the same tabs over short texts, and every field
// keeps its stored text whole.
//
// Each row's tabs are first opened over the long texts, which builds and
// fills them as the clicks go; the short texts' side then opens them built,
// filled by the connect. So the long side also carries the build, and the
// floor covers that.

#include "SideBySideBound.h"
#include "ThreadClock.h"
#include "Watchdog.h"
#include "WindowTestSupport.h"

#include "main/MainStandin.h"
#include "server/QServerConfigData.h"

#include "AppContextQuorvaneAdmin.h"

#include "longtexts.h"

#include <QLineEdit>
#include <QListView>
#include <QTabBar>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <optional>

using quorvane::standin::MainStandin;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

constexpr int kLongText = 4 * 1024 * 1024;

// How much slower the long side may be, and a floor for the tabs' build and
// for timer and machine noise.
constexpr sidebyside::Allowance kAllowance{4, std::chrono::milliseconds(300)};

} // namespace

class ServerLongTextsTest : public QObject
{
    Q_OBJECT

    MainStandin& mainService() { return m_session.service<MainStandin>("qv"); }

    // Clicks the tab of `title` in whichever shown tab bar has one.
    bool clickTab(const QString& title)
    {
        for (QTabBar* bar : m_session.window()->findChildren<QTabBar*>()) {
            if (!bar->isVisible())
                continue;
            for (int i = 0; i < bar->count(); ++i) {
                if (bar->tabText(i) == title && bar->isTabVisible(i) && bar->isTabEnabled(i)) {
                    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
                    return bar->currentIndex() == i;
                }
            }
        }
        return false;
    }

    // The server's settings, its KDC proxy information and its backups with
    // `text` in every text, connected to with the server page's overview
    // showing; then the tabs of `titles` clicked one after the other. How
    // long the clicks kept the window's thread busy.
    std::optional<std::chrono::milliseconds> openAfterLoad(const std::string& text, const QStringList& titles)
    {
        m_session.disconnect();
        auto data = m_stored;
        data.serverConfig = longtexts::withText(data.serverConfig, text);
        data.kdcProxyInfo = longtexts::withText(data.kdcProxyInfo, text);
        data.backupInfo = longtexts::withText(data.backupInfo, text);
        mainService().setAllData(data);
        // A reply of such texts is larger than the console takes by default.
        AppContextQuorvaneAdmin::instance()->setMaxMessageSize(2000 * 1024 * 1024);
        if (!m_session.connect() || !m_session.window()->switchToPage(veltrano::gui::ServerOverview))
            return std::nullopt;
        QCoreApplication::processEvents();
        bool opened = true;
        // The window thread's processor time: what the console's own work
        // costs, which other programs on a busy machine do not lengthen.
        const threadclock::ThreadClock clock;
        for (const QString& title : titles) {
            opened = opened && clickTab(title);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        const auto time = clock.elapsedMs();
        if (!opened)
            return std::nullopt;
        return time;
    }

    windowtest::WindowSession m_session;
    // The stand-in's own data, the base of both sides.
    veltrano::thrift::AllData m_stored;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_stored = mainService().allData();
        QVERIFY(m_session.showSized());
    }

    void cleanupTestCase() { m_session.stop(); }

    void tabsOpenWithinABound_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("settings") << QStringList{"Settings"};
        QTest::newRow("advanced settings")
            << QStringList{"Advanced Settings", "Authentication", "SSL",       "Web Application",
                           "Reverse Proxy",     "Backup",         "KDC Proxy", "Allowed Manager"};
        QTest::newRow("logging") << QStringList{"Logging"};
    }

    void tabsOpenWithinABound()
    {
        QFETCH(QStringList, titles);
        const std::string text = longtexts::text(kLongText);
        const std::string shortText = u8"Eintrag für Łódź";
        // The first connect of the program is not timed on either side.
        QVERIFY(openAfterLoad(shortText, {}));

        std::optional<std::chrono::milliseconds> longTime;
        {
            // Bounded before the short side is known by a generous guess of
            // the window thread's processor time (the connect, the load of
            // every long text and the clicks take a few seconds of it), and
            // by the clock only against a hang; the side-by-side comparison
            // of the clicks follows.
            const watchdog::Watchdog runaway(watchdog::ThreadTime{std::chrono::seconds(60)}, std::chrono::minutes(4),
                                             "tabs with 4M-character settings");
            longTime = openAfterLoad(text, titles);
        }
        QVERIFY(longTime);
        const auto cfg = AppContextQuorvaneAdmin::instance()->serverConfig();
        QCOMPARE(cfg->operatingSystem().size(), kLongText);
        if (auto* path = m_session.window()->findChild<QLineEdit*>(
                QStringLiteral("serverAdvancedWebAppLogonCustomLineEdit"))) {
            QCOMPARE(path->text().size(), kLongText);
        }
        if (auto* key = m_session.window()->findChild<QLineEdit*>(QStringLiteral("cookiesha256LineEdit"))) {
            QCOMPARE(key->text().size(), kLongText);
            QCOMPARE(cfg->cookiesha256key(), key->text());
        }
        if (auto* ranges = m_session.window()->findChild<QListView*>(QStringLiteral("adminIpRangeList"))) {
            QVERIFY(ranges->model()->rowCount() > 0);
            QCOMPARE(ranges->model()->index(0, 0).data(Qt::EditRole).toString().size(), kLongText);
        }

        const auto shortTime = openAfterLoad(shortText, titles);
        QVERIFY(shortTime);
        // An instrumented build slows the console's own work on each
        // character far more than the toolkit's (which it does not
        // instrument): the long side more than the short one. Its time
        // scale widens the bound, as it does a watchdog's.
        const auto bound = sidebyside::bound(*shortTime, kAllowance) * watchdog::timeScale();
        std::printf("short texts %lld ms, 4M texts %lld ms, bound %lld ms\n",
                    static_cast<long long>(shortTime->count()), static_cast<long long>(longTime->count()),
                    static_cast<long long>(bound.count()));
        QVERIFY2(*longTime <= bound, "the tabs with 4M-character settings took longer than their bound");
    }

    // Delete takes the selected range of megabytes, which its row shows by
    // its start, and no other.
    void deleteTakesALongRange()
    {
        QVERIFY(openAfterLoad(longtexts::text(kLongText), {"Advanced Settings", "Allowed Manager"}));
        const auto cfg = AppContextQuorvaneAdmin::instance()->serverConfig();
        const QStringList stored = cfg->adminIpRanges();
        QVERIFY(!stored.isEmpty());
        auto* list = m_session.window()->findChild<QListView*>(QStringLiteral("adminIpRangeList"));
        QVERIFY(list && list->isVisible());
        const QRect first = list->visualRect(list->model()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        QTest::keyClick(list, Qt::Key_Delete);
        QStringList expected = stored;
        expected.removeFirst();
        QCOMPARE(cfg->adminIpRanges(), expected);
    }
};

QTEST_MAIN(ServerLongTextsTest)
#include "tst_serverlongtexts.moc"
