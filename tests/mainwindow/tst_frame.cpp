// The main window's frame without a server: the disconnected start, the
// navigation routes and the warnings list with its summary line.

#include "WindowTestSupport.h"
#include "statuscolours.h"

#include "Page.h"
#include "qlistviewtextonempty.h"
#include "server/QWarningError.h"
#include "sidebar.h"
#include "warningerrordelegate.h"
#include "warningstab.h"
#include "FontTestSupport.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QUrl>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QFont>
#include <QTest>

using veltrano::data::QWarningError;
using veltrano::gui::MainWindow;
using veltrano::gui::MainWindowRoute;
using veltrano::gui::Page;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// Runs one main window without a session through its start, tabs, navigation routes, warnings list
// and online manual entry. The window is created once before the tests, and Qt Test calls the
// slots in the order they are declared, so widget states and findings left by one test are what
// the next one meets. Findings built here go through setFindings into the shared application
// context, from which the window is then refreshed. Widgets are reached by object name, which ties
// these tests to the names in the window. The two painting and row-height tests do without the
// window and give the delegate a model of their own.
QSharedPointer<QWarningError> finding(quint8 type, const QString& text, int target)
{
    auto entry = QSharedPointer<QWarningError>::create();
    entry->setType(type);
    entry->setText(text);
    // The target uses the same numbers as the navigation routes: 58 leads to the KDC Proxy tab
    // both in routes() and from the go-to button.
    entry->setSettingsTarget(target);
    return entry;
}

// Receives the addresses the window hands to the desktop's browser.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by the name "open" at run time, so it has to stay a slot taking
    // one QUrl. Renaming it would still compile, but no address would arrive.
    void open(const QUrl& url) { urls.append(url); }
};

// A page that records what the frame asks of it.
class ProbePage : public Page
{
public:
    ProbePage(veltrano::gui::PageHost& host, QWidget* parent)
        : Page(host, parent)
    {
    }
    // The argument is kept rather than just counted, so a test can tell a single activate(true)
    // from a repeated call or one with false.
    void activate(bool checked) override { activations.append(checked); }
    // Nothing else here stops the timer, so finding it inactive after setConnected(false) shows
    // that the frame called this on a page added later.
    void stopTimers() override { timer.stop(); }

    QList<bool> activations;
    QTimer timer;
};

} // namespace

// A slot whose name ends in _data fills the table for the slot it is named after, which then runs
// once per row. QFETCH finds a column by its name and type, so both have to match the addColumn
// call.
class FrameTest : public QObject
{
    Q_OBJECT

private:
    // Returns a usable pointer or ends the whole program, so callers dereference it unchecked. A
    // miss first has the tabs under the window built and is then looked up again, because page
    // content may not exist until it is needed. A widget with the right name but another type than
    // T counts as a miss too.
    template <typename T>
    T* widget(const QString& name)
    {
        T* found = m_window->findChild<T*>(name);
        if (!found) {
            windowtest::buildTabsUnder(m_window);
            found = m_window->findChild<T*>(name);
        }
        if (!found)
            qFatal("no widget %s", qPrintable(name));
        return found;
    }
    // The Help menu's entry for the online manual.
    QAction* onlineManualEntry()
    {
        return windowtest::menuEntry(m_window, "onlineManualAction");
    }

    void setFindings(QList<QSharedPointer<QWarningError>> list)
    {
        // updateWarningsErrors() takes no list, so the context has to hold the new findings before
        // the window is refreshed. They stay there until the next call, across tests as well.
        AppContextQuorvaneAdmin::instance()->setWarningsErrors(list);
        m_window->updateWarningsErrors();
    }

    // Shared by the tests and not reset between them. A test that changes something later ones
    // rely on puts it back, as the page stack and the gateway entry are, or the later one sets its
    // own starting point first.
    MainWindow* m_window = nullptr;

private slots:
    void initTestCase()
    {
        // Comes before the window is created, so that settings read while it is being built are
        // already the isolated ones.
        windowtest::isolateSettings();
        // By default Qt quits the application once its last visible window is closed; windows come
        // and go between these tests, and the event loop has to outlive them.
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = windowtest::createWindow();
        QVERIFY(m_window);
    }

    void cleanupTestCase() { AppContextQuorvaneAdmin::instance()->shutdown(); }

    void startsDisconnected()
    {
        QCOMPARE(m_window->objectName(), QStringLiteral("MainWindow"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Not connected"));
        QVERIFY(!widget<QWidget>("centralWidget")->isEnabled());
        QVERIFY(!widget<QPushButton>("saveButton")->isEnabled());
        QCOMPARE(widget<QStackedWidget>("overviewStackedWidget")->currentIndex(), 1);
        // isHidden() looks at the label's own flag. A negated isVisible() would pass for any child
        // of a window that is not shown, and so prove nothing.
        QVERIFY(widget<QLabel>("updateAvailableLabel")->isHidden());
        QVERIFY(widget<QLabel>("warningErrorLabel")->isHidden());
        auto* tabs = widget<QTabWidget>("m_serverTabWidget");
        // The NPS tab is hidden, not removed: it keeps its index and still counts among the nine
        // tabs that serverTabsInTheirOrder expects.
        QVERIFY(!tabs->isTabVisible(tabs->indexOf(widget<QWidget>("serverNPSTab"))));
        QVERIFY(!widget<QWidget>("tls12CheckBox")->isEnabled());
        QVERIFY(!widget<QWidget>("tls13CheckBox")->isEnabled());
        // Nothing loaded yet: the empty list says so.
        QCOMPARE(widget<QListViewTextOnEmpty>("warningErrorTabListView")->textOnEmpty(),
                 QStringLiteral("No warnings or errors detected."));
    }

    // The server page's tabs, its own and those of classes of their own, in
    // their order with their titles; each tab widget opens on its first tab.
    void serverTabsInTheirOrder_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("titles");
        // The row's name is also the object name of the tab widget, which the test reads back
        // through currentDataTag(). Changing it for a nicer label would break the lookup.
        QTest::newRow("m_serverTabWidget")
            << QStringList{"serverOverviewTab", "m_serverSettingTab", "m_serverCertificateTab", "m_serverAdvancedTab",
                           "serverAuthenticatorTab", "serverAuthenticatorUserTab", "serverNPSTab", "m_serverLoggingTab",
                           "warningErrorTab"}
            << QStringList{"Overview", "Settings", "Certificate", "Advanced Settings", "2FA", "2FA - Users", "NPS",
                           "Logging", "Warnings / Errors"};
        QTest::newRow("serverAdvancedTabWidget")
            << QStringList{"serverAdvancedAllowedManagerTab", "serverAdvancedAuthenticationTab",
                           "serverAdvancedSSLSSLTab", "serverAdvancedWebAppTab", "serverAdvancedReverseProxyTab",
                           "serverAdvancedWOLTab", "serverAdvancedBackupTab", "serverAdvancedKDCProxyTab"}
            << QStringList{"Allowed Manager", "Authentication", "SSL", "Web Application", "Reverse Proxy", "WOL",
                           "Backup", "KDC Proxy"};
    }

    void serverTabsInTheirOrder()
    {
        QFETCH(QStringList, pages);
        QFETCH(QStringList, titles);
        auto* tabs = widget<QTabWidget>(QString::fromLatin1(QTest::currentDataTag()));
        // Compared first, since a failing QCOMPARE leaves the slot: below it i is in range for
        // both the tab widget and the expected lists.
        QCOMPARE(tabs->count(), pages.size());
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(tabs->widget(i)->objectName(), pages.at(i));
            QCOMPARE(tabs->tabText(i), titles.at(i));
        }
        QCOMPARE(tabs->currentIndex(), 0);
    }

    // On a 1280 x 800 screen the window opens within the screen and wide
    // enough for every page's tab bar to show all its titles, with a usual
    // and a larger font (at 12 pt the tabs close up around their titles).
    void firstSizeShowsEveryTabBar_data()
    {
        QTest::addColumn<int>("pointSize");
        for (int size = 9; size <= 14; ++size)
            QTest::addRow("%d pt", size) << size;
    }

    void firstSizeShowsEveryTabBar()
    {
        QFETCH(int, pointSize);
        // Needs a name: as an unnamed temporary it would end on this line instead of holding the
        // font size until the slot returns.
        const fonttest::PointSizeScope font(pointSize);
        const QSize screen(1280, 800);
        // The screen size is handed in, so the result does not hang on the desktop of the machine
        // running the test.
        const QSize size = m_window->firstSize(screen);
        QVERIFY(size.width() <= screen.width() && size.height() <= screen.height());
        // A shown window without a session opens the connect dialog.
        windowtest::ModalWatcher watcher;
        // With this attribute the window is laid out and counts as visible without appearing on
        // the desktop.
        m_window->setAttribute(Qt::WA_DontShowOnScreen);
        m_window->resize(size);
        m_window->show();
        auto* pages = widget<QStackedWidget>("m_stackedWidget");
        // Remembered so that the stack can be put back on this page at the end, for the tests that
        // follow.
        const int shown = pages->currentIndex();
        // The size was worked out before the pages were shown; each page is
        // built when it is first shown (the side bar is off while
        // disconnected: the stack shows them).
        for (int index = 0; index < pages->count(); ++index)
            pages->setCurrentIndex(index);
        for (const char* name : {"m_serverTabWidget", "serverAdvancedTabWidget", "bastorinTabWidget", "tabWidget",
                                 "webAccessTabWidget", "webclientTabWidget", "webclientSettingsTabWidget"}) {
            auto* tabs = widget<QTabWidget>(QString::fromLatin1(name));
            // Climbs from the tab widget towards the window and makes each page on the way the
            // current one, since a tab bar inside a page not shown stays invisible. A QTabWidget
            // keeps its pages in an inner stack, so the tab widget is the page's grandparent. For
            // serverAdvancedTabWidget the climb passes m_serverAdvancedTab, selects it in
            // m_serverTabWidget, and goes on to the page in the main stack.
            for (QWidget* page = tabs; page; page = page->parentWidget()) {
                if (page->parentWidget() == pages)
                    pages->setCurrentWidget(page);
                else if (auto* outer = qobject_cast<QTabWidget*>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr))
                    outer->setCurrentWidget(page);
            }
            QTRY_VERIFY(tabs->isVisible());
            QTabBar* bar = tabs->tabBar();
            // A bar narrower than its size hint would have to scroll or shorten its titles. The
            // wait is there because the layout only catches up once events are handled.
            QTRY_VERIFY2(bar->width() >= bar->sizeHint().width(), name);
            // Every title whole, every tab within the bar.
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i))
                    continue;
                const QString title = bar->tabText(i);
                QVERIFY2(bar->tabRect(i).width() > bar->fontMetrics().horizontalAdvance(title), qPrintable(title));
                // QRect::right() is the last column inside the rectangle, so in a bar 600 wide the
                // last tab may end at 599 at most.
                QVERIFY2(bar->tabRect(i).right() < bar->width(), qPrintable(title));
            }
        }
        pages->setCurrentIndex(shown);
        m_window->hide();
    }

    // Every side-bar entry shows and activates a page of the window, every page stops
    // its timers when the session ends, and a page registered later in place
    // of another is the one the entry reaches.
    void pagesRegistered()
    {
        for (int index = 0; index < MainWindow::PageCount; ++index) {
            Page* page = m_window->sideBarPage(index);
            QVERIFY2(page, qPrintable(QStringLiteral("side-bar entry %1").arg(index)));
            QVERIFY(m_window->pages().contains(page));
            // The page is the stack's page of its entry.
            QCOMPARE(widget<QStackedWidget>("m_stackedWidget")->widget(index), page);
        }
        QList<QTimer*> timers;
        for (Page* page : m_window->pages()) {
            QCOMPARE(page->window(), m_window);
            for (QTimer* timer : page->findChildren<QTimer*>()) {
                // A minute is far longer than the check takes, so a timer found inactive
                // afterwards was stopped and did not just run out.
                timer->start(60000);
                timers.append(timer);
            }
        }
        // The window is already disconnected at this point, so the timers have to be stopped even
        // when the connection state does not change.
        m_window->setConnected(false);
        for (QTimer* timer : qAsConst(timers))
            QVERIFY2(!timer->isActive(), qPrintable(timer->parent()->metaObject()->className()));

        const int pageCount = m_window->pages().size();
        auto* probe = new ProbePage(*m_window, m_window);
        Page* gateway = m_window->sideBarPage(MainWindow::GatewayPage);
        m_window->addPage(probe, MainWindow::GatewayPage);
        // The entry is picked by its position among the side bar's child actions, so this relies
        // on the actions being created in the order of the page indexes.
        QAction* entry = widget<SideBar>("m_sideBar")->findChildren<QAction*>().at(MainWindow::GatewayPage);
        entry->setChecked(true);
        QCOMPARE(probe->activations, QList<bool>{true});
        probe->timer.start(60000);
        m_window->setConnected(false);
        QVERIFY(!probe->timer.isActive());
        entry->setChecked(false);
        m_window->addPage(gateway, MainWindow::GatewayPage);
        // With n pages at first, adding the probe makes n + 1. Adding the gateway page again
        // leaves it at n + 1, because being replaced at its entry had not taken it out of the list
        // and it must not be listed twice.
        QCOMPARE(m_window->pages().size(), pageCount + 1);
        // A page deleted before the window leaves the list.
        delete probe;
        QCOMPARE(m_window->pages().size(), pageCount);
        QCOMPARE(m_window->sideBarPage(MainWindow::GatewayPage), gateway);
    }

    void routes_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("tabWidget");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("innerTabWidget");
        QTest::addColumn<QString>("innerTab");

        QTest::newRow("server settings") << 20 << true << "m_serverTabWidget" << "m_serverSettingTab" << "" << "";
        QTest::newRow("advanced settings") << 50 << true << "m_serverTabWidget" << "m_serverAdvancedTab"
                                           << "serverAdvancedTabWidget" << "serverAdvancedAllowedManagerTab";
        // Routes are not tab indexes with an offset: 50, 53 and 58 reach the inner tabs at
        // positions 0, 2 and 7. A new tab therefore needs its own route and cannot be counted from
        // 50.
        QTest::newRow("advanced SSL") << 53 << true << "m_serverTabWidget" << "m_serverAdvancedTab"
                                      << "serverAdvancedTabWidget" << "serverAdvancedSSLSSLTab";
        QTest::newRow("KDC") << 58 << true << "m_serverTabWidget" << "m_serverAdvancedTab"
                             << "serverAdvancedTabWidget" << "serverAdvancedKDCProxyTab";
        QTest::newRow("warnings") << 100 << true << "m_serverTabWidget" << "warningErrorTab" << "" << "";
        QTest::newRow("gateway server policies") << 1002 << true << "tabWidget" << "RapList" << "" << "";
        QTest::newRow("web access workstation")
            << 2006 << true << "webAccessTabWidget" << "WorkStationAddonTab" << "" << "";
        QTest::newRow("security ACME") << 4007 << true << "bastorinTabWidget" << "bastorinACMETab" << "" << "";
        QTest::newRow("web client security settings")
            << 5012 << true << "webclientTabWidget" << "webclientSettingsTab" << "webclientSettingsTabWidget"
            << "webclientSettingsSecurityWidget";
        QTest::newRow("web client custom integration")
            << 5022 << true << "webclientTabWidget" << "webclientCustomIntegrationTab" << "" << "";
        // An empty tabWidget column marks a rejected route, for which routes() checks that no tab
        // has moved.
        QTest::newRow("unused security value") << 4002 << false << "" << "" << "" << "";
        QTest::newRow("gap in the server group") << 101 << false << "" << "" << "" << "";
        QTest::newRow("below every group") << 9 << false << "" << "" << "" << "";
        QTest::newRow("negative") << -5 << false << "" << "" << "" << "";
        QTest::newRow("beyond the last group") << 16777215 << false << "" << "" << "" << "";
    }

    void routes()
    {
        QFETCH(int, route);
        QFETCH(bool, result);
        QFETCH(QString, tabWidget);
        QFETCH(QString, tab);
        QFETCH(QString, innerTabWidget);
        QFETCH(QString, innerTab);

        // Start from the first tabs everywhere.
        for (QTabWidget* tabs : m_window->findChildren<QTabWidget*>())
            tabs->setCurrentIndex(0);

        // The tabs were reset because the rows share one window: otherwise a tab left open by the
        // row before could pass for the result of this route. The cast lets in numbers for which a
        // route may not exist, such as 101.
        QCOMPARE(m_window->switchToPage(static_cast<MainWindowRoute>(route)), result);
        if (tabWidget.isEmpty()) {
            // A refused route must leave everything alone, so all tab widgets are looked at, not
            // just those of the server page.
            for (QTabWidget* tabs : m_window->findChildren<QTabWidget*>())
                QCOMPARE(tabs->currentIndex(), 0);
            return;
        }
        QCOMPARE(widget<QTabWidget>(tabWidget)->currentWidget()->objectName(), tab);
        if (!innerTabWidget.isEmpty())
            QCOMPARE(widget<QTabWidget>(innerTabWidget)->currentWidget()->objectName(), innerTab);
        // Routes of the server group show the server page.
        if (route < 1000)
            QCOMPARE(widget<QStackedWidget>("m_stackedWidget")->currentIndex(), 0);
    }

    // Without a user database of its own the user-management group shows the
    // information page for any of its values.
    void userManagementWithoutDatabase()
    {
        auto* stack = widget<QStackedWidget>("m_userManagementStackedWidget");
        stack->setCurrentIndex(0);
        // A high number in the group is accepted and leads to the information page, whereas a gap
        // in the server group such as 101 is refused.
        QVERIFY(m_window->switchToPage(static_cast<MainWindowRoute>(3999)));
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("m_userManagementWindowsInfo"));
    }

    void summaryLine_data()
    {
        QTest::addColumn<int>("information");
        QTest::addColumn<int>("warnings");
        QTest::addColumn<int>("errors");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");

        QTest::newRow("nothing") << 0 << 0 << 0 << QString() << QColor();
        // Information entries go into the list but not into the summary: alone they leave the line
        // hidden.
        QTest::newRow("information only") << 2 << 0 << 0 << QString() << QColor();
        QTest::newRow("three warnings") << 1 << 3 << 0 << "3 warning(s) detected." << QColor(0xc8, 0x2a, 0x00);
        // One error is enough for the error colour, even with more warnings than errors; the
        // warning colour is left for lists without errors.
        QTest::newRow("warnings and an error")
            << 0 << 2 << 1 << "2 warning(s) and 1 error(s) detected." << QColor(0xd0, 0x00, 0x00);
        QTest::newRow("one error") << 0 << 0 << 1 << "1 error(s) detected." << QColor(0xd0, 0x00, 0x00);
    }

    void summaryLine()
    {
        QFETCH(int, information);
        QFETCH(int, warnings);
        QFETCH(int, errors);
        QFETCH(QString, text);
        QFETCH(QColor, colour);

        QList<QSharedPointer<QWarningError>> list;
        for (int i = 0; i < information; ++i)
            list << finding(QWarningError::Information, QStringLiteral("info"), 20);
        for (int i = 0; i < warnings; ++i)
            list << finding(QWarningError::Warning, QStringLiteral("warning"), 30);
        for (int i = 0; i < errors; ++i)
            list << finding(QWarningError::Error, QStringLiteral("error"), 58);
        // The line keeps its room: shown or hidden (by the row before), it
        // moves nothing else.
        QApplication::processEvents();
        auto* pages = widget<QStackedWidget>("m_stackedWidget");
        // Read only after the pending events are handled, so that a layout change still due from
        // the row before is not blamed on this one.
        const QRect pagesBefore = pages->geometry();
        setFindings(list);
        QApplication::processEvents();
        QCOMPARE(pages->geometry(), pagesBefore);

        auto* label = widget<QLabel>("warningErrorLabel");
        // The list holds the information entries too: the row "three warnings" gives 4 rows here
        // while its text counts 3.
        QCOMPARE(widget<QListView>("warningErrorTabListView")->model()->rowCount(), list.size());
        if (text.isEmpty()) {
            QVERIFY(label->isHidden());
            return;
        }
        QVERIFY(!label->isHidden());
        QCOMPARE(label->text(), text);
        QVERIFY(label->height() >= label->fontMetrics().height());
        // A child widget does not paint its palette's Window colour unless this is set; without it
        // the white text would stand on the parent's background.
        QVERIFY(label->autoFillBackground());
        // All three groups are checked because the colours must hold whether the window is active,
        // inactive or has the label disabled, as parts of it are without a session.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(label->palette().color(group, QPalette::Window), colour);
            QCOMPARE(label->palette().color(group, QPalette::WindowText), QColor(Qt::white));
        }
        // A new shade for warnings or errors has to keep a contrast of at least 4.5 with the white
        // text.
        QVERIFY(veltrano::gui::contrastRatio(colour, Qt::white) >= 4.5);
    }

    // On a shown window, laid out as the user sees it: the line coming and
    // going moves no page and no other part of the window.
    void summaryLineMovesNothingOnAShownWindow()
    {
        // Clears what the last row of summaryLine left behind, so the places below are measured
        // with the line hidden.
        setFindings({});
        // A shown window without a session opens the connect dialog.
        windowtest::ModalWatcher watcher;
        m_window->setAttribute(Qt::WA_DontShowOnScreen);
        m_window->resize(1000, 700);
        m_window->show();
        QVERIFY(m_window->isVisible());
        // A failing check returns from the slot at once; the guard hides the window on that way
        // out as well.
        const auto hide = qScopeGuard([this] { m_window->hide(); });
        auto settle = [] {
            // Hiding or showing a widget only posts a layout request. Delivering those first, for
            // all receivers, means that the geometry read next is the final one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        };
        settle();
        auto* label = widget<QLabel>("warningErrorLabel");
        QVERIFY(label->isHidden());
        const QList<QWidget*> parts{widget<QStackedWidget>("m_stackedWidget"), widget<QWidget>("m_sideBar"),
                                    widget<QPushButton>("saveButton")};
        const QList<QRect> places = windowtest::placesIn(m_window, parts);

        // Takes the line from hidden to a warning, straight on to an error, away, back with both
        // kinds and away again, so that appearing, changing and vanishing are all covered.
        const QList<QList<QSharedPointer<QWarningError>>> steps{
            {finding(QWarningError::Warning, QStringLiteral("warning"), 30)},
            {finding(QWarningError::Error, QStringLiteral("error"), 58)},
            {},
            {finding(QWarningError::Warning, QStringLiteral("warning"), 30),
             finding(QWarningError::Error, QStringLiteral("error"), 58)},
            {}};
        for (const auto& step : steps) {
            setFindings(step);
            settle();
            QCOMPARE(label->isVisible(), !step.isEmpty());
            if (!step.isEmpty()) {
                // Shown whole, in the room kept for it.
                QVERIFY(label->height() >= label->fontMetrics().height());
                // A negative value would mean that the line sticks out above the window's top
                // edge.
                QVERIFY(label->mapTo(m_window, QPoint()).y() >= 0);
            }
            // Compared with the places from before the first step, not from the previous one, so
            // small shifts cannot add up unnoticed.
            QCOMPARE(windowtest::placesIn(m_window, parts), places);
        }
    }

    // Selecting a finding names its target on the go-to button, which then
    // opens it; a refill resets the button.
    void gotoSelectedFinding()
    {
        // As while connected: the pages are usable.
        widget<QWidget>("centralWidget")->setEnabled(true);
        setFindings({finding(QWarningError::Warning, QStringLiteral("cert"), 30),
                     finding(QWarningError::Error, QStringLiteral("kdc"), 58),
                     finding(QWarningError::Warning, QStringLiteral("unknown target"), 4002)});
        auto* view = widget<QListView>("warningErrorTabListView");
        auto* button = widget<QPushButton>("warningErrorTabGotoSettingPushButton");
        // The order of the three findings gives the row numbers used below; filling the list
        // selects none of them.
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("switch to ..."));

        view->setCurrentIndex(view->model()->index(1, 0));
        QVERIFY(button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("switch to Server/Advanced Settings - KDC"));
        // Moves away from the target first, so that only the click can have opened the KDC tab.
        widget<QTabWidget>("m_serverTabWidget")->setCurrentIndex(0);
        button->click();
        QCOMPARE(widget<QTabWidget>("m_serverTabWidget")->currentWidget()->objectName(),
                 QStringLiteral("m_serverAdvancedTab"));
        QCOMPARE(widget<QTabWidget>("serverAdvancedTabWidget")->currentWidget()->objectName(),
                 QStringLiteral("serverAdvancedKDCProxyTab"));

        // Target 4002 is a route that switchToPage refuses. The button is enabled by the selection
        // alone, but without a known target its text stays neutral.
        view->setCurrentIndex(view->model()->index(2, 0));
        QVERIFY(button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("switch to ..."));

        // clearSelection() leaves the current index in place, so the button has to follow the
        // selection and not the current row.
        view->selectionModel()->clearSelection();
        QVERIFY(!button->isEnabled());

        view->setCurrentIndex(view->model()->index(0, 0));
        QVERIFY(button->isEnabled());
        setFindings({finding(QWarningError::Warning, QStringLiteral("cert"), 30)});
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("switch to ..."));

        // Nothing current: the button does nothing.
        widget<QTabWidget>("m_serverTabWidget")->setCurrentIndex(1);
        button->click();
        QCOMPARE(widget<QTabWidget>("m_serverTabWidget")->currentIndex(), 1);
    }

    // A finding's text is painted as the server sent it (markup shows as
    // characters), in the text colour the palette pairs with the row's
    // background, so a dark palette stays legible, selected or not.
    void findingTextPaintedPlainInThePalettesColours()
    {
        // Read as markup, this text is an empty italic element and would paint nothing. Any
        // text-coloured pixel therefore shows that the characters themselves were drawn.
        veltrano::data::QWarningErrorModel model(
            QList<QSharedPointer<QWarningError>>{finding(QWarningError::Warning, QStringLiteral("<i></i>"), 20)},
            nullptr);
        veltrano::gui::WarningErrorDelegate delegate;
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 320, 40);
        // The two pairs are far apart, green on dark grey and blue on pale yellow, so the pixels
        // tell which palette roles the delegate used.
        option.palette.setColor(QPalette::Base, QColor(30, 30, 30));
        option.palette.setColor(QPalette::Text, QColor(0, 220, 0));
        option.palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
        option.palette.setColor(QPalette::ToolTipText, QColor(0, 0, 200));
        for (const bool selected : {false, true}) {
            option.state = selected ? QStyle::State_Selected : QStyle::State_None;
            QImage image(option.rect.size(), QImage::Format_RGB32);
            // Magenta is far from both text colours, so places the delegate leaves unpainted are
            // not counted as text.
            image.fill(Qt::magenta);
            QPainter painter(&image);
            delegate.paint(&painter, option, model.index(0, 0));
            // The painter has to be finished with the image before its pixels are read.
            painter.end();
            // A selected row takes the tool tip pair of the palette, not the usual highlight
            // colours.
            const QColor text = option.palette.color(selected ? QPalette::ToolTipText : QPalette::Text);
            int ink = 0;
            for (int y = 0; y < image.height(); ++y) {
                // Starts at 35 because the text begins there, the same inset the row-height test
                // takes off the width. The tolerance of 60 lets softened glyph edges count, yet
                // keeps the backgrounds out: grey 30 differs from green 220 by 190.
                for (int x = 35; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    if (qAbs(pixel.red() - text.red()) < 60 && qAbs(pixel.green() - text.green()) < 60
                        && qAbs(pixel.blue() - text.blue()) < 60)
                        ++ink;
                }
            }
            QVERIFY2(ink > 0, selected ? "selected row" : "plain row");
        }
    }

    // A finding longer than the view is wide takes as many lines as it wraps
    // to, without covering the next; a wider view makes the row lower again.
    void longFindingRowsHoldTheirWrappedText()
    {
        const QString text = QStringLiteral(
            "RD WebClient Custom Integration has active tokens, but no user of that kind is named in any "
            "Server Policies.\nCustom Integration will not be able to connect!");
        veltrano::data::QWarningErrorModel model(
            QList<QSharedPointer<QWarningError>>{finding(QWarningError::Warning, text, 20),
                                                 finding(QWarningError::Error, QStringLiteral("short"), 20)},
            nullptr);
        veltrano::gui::WarningErrorDelegate delegate;
        // Declared after the model and the delegate, so it is destroyed before them; the view owns
        // neither.
        QListView view;
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        view.setWordWrap(true);
        // By default a QListView does not lay its rows out again when resized, and the row would
        // keep its narrow height in the wider view below.
        view.setResizeMode(QListView::Adjust);
        view.resize(320, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QLabel label;
        label.setWordWrap(true);
        label.setText(text);
        const QRect narrow = view.visualRect(model.index(0, 0));
        // A label with the same text serves as an independent measure of the wrapped height, at
        // the viewport's width less the 35 pixels left of the text.
        QVERIFY2(narrow.height() >= label.heightForWidth(view.viewport()->width() - 35),
                 qPrintable(QString::number(narrow.height())));
        QVERIFY(view.visualRect(model.index(1, 0)).top() > narrow.bottom());

        view.resize(900, 400);
        // The view lays its rows out again some time after the resize, hence the wait.
        QTRY_VERIFY(view.visualRect(model.index(0, 0)).height() < narrow.height());
        QVERIFY(view.visualRect(model.index(0, 0)).height()
                >= label.heightForWidth(view.viewport()->width() - 35));
    }

    void onlineManualAddress_data()
    {
        QTest::addColumn<QVariant>("docurl");
        QTest::addColumn<QString>("address");
        QTest::newRow("no setting") << QVariant()
                                    << "https://docs.veltrano.com/quorvane/" + veltrano::gui::programVersion()
                + "/documentation";
        QTest::newRow("own address") << QVariant(QStringLiteral("https://docs.example/manual"))
                                     << "https://docs.example/manual/" + veltrano::gui::programVersion()
                + "/documentation";
        // The setting is joined to the version with a slash and not tidied up, so a value ending
        // in a slash gives two in a row.
        QTest::newRow("trailing slash kept") << QVariant(QStringLiteral("https://docs.example/"))
                                             << "https://docs.example//" + veltrano::gui::programVersion()
                + "/documentation";
    }

    void onlineManualAddress()
    {
        QFETCH(QVariant, docurl);
        QFETCH(QString, address);
        QScopedPointer<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
        // The row without a setting has to remove the key, since a value stored earlier would
        // otherwise still be found.
        if (docurl.isValid())
            settings->setValue(QStringLiteral("docurl"), docurl);
        else
            settings->remove(QStringLiteral("docurl"));
        // Written out before the menu entry runs, so that the value is there for another settings
        // object to read.
        settings->sync();

        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
        onlineManualEntry()->trigger();
        // Taken back before the checks: a failing one returns from the slot, and the recorder, a
        // local object, would be gone while still registered for the scheme.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(recorder.urls.size(), 1);
        QCOMPARE(recorder.urls.first().toString(), address);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                    .match(veltrano::gui::programVersion())
                    .hasMatch());
    }

    // The summary line and the update notice lead to their tabs.
    void noticeLinesOpenTheirTabs()
    {
        auto* tabs = widget<QTabWidget>("m_serverTabWidget");
        tabs->setCurrentIndex(0);
        QTest::mouseClick(widget<QLabel>("warningErrorLabel"), Qt::LeftButton);
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("warningErrorTab"));
        // The click before left the warnings tab open, so this one too has to change the tab to
        // pass.
        QTest::mouseClick(widget<QLabel>("updateAvailableLabel"), Qt::LeftButton);
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("m_serverSettingTab"));
    }
};

// Supplies main() with the application object that widgets need. The moc file has to be included
// after it because classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(FrameTest)
#include "tst_frame.moc"
