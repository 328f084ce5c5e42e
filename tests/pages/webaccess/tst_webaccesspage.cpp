// The web-access page against the stand-in: the overview counters and
// navigation, the remote desktop and RD Gateway server tabs (add with
// temporary ids the server replaces, edit, refused deletion while in use),
// the standard settings restored to the server's defaults, the web feed
// settings, the allow-list, and the agents' refresh that runs only on its
// tab.

#include "RejectedInput.h"
#include "WindowTestSupport.h"
#include "WebAccessTestSupport.h"
#include "webaccesspage.h"

#include "webaccess/QResourceData.h"
#include "webaccess/QServerData.h"
#include "webaccess/WebAccessStandin.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <memory>

using quorvane::standin::WebAccessStandin;
using veltrano::gui::MainWindow;
using veltrano::gui::webaccess::WebAccessPage;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using namespace webaccesstest;

namespace {

// The texts come in the order the model has them, unsorted, so a comparison with an expected list
// checks the order too.
QStringList column(QAbstractItemModel* model, int col = 0)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, col).data().toString();
    return rows;
}

QStringList fromWire(const std::vector<std::string>& list)
{
    QStringList result;
    for (const std::string& s : list)
        result << QString::fromStdString(s);
    return result;
}

} // namespace

// All tests share one session and one window. init() puts the server's data and the loaded cache
// back before each test, but widget state such as a selection in a view may outlast it. Most
// checks look at two sides: the console's cache through ctx() and what the server holds through
// waa().
class WebAccessPageTest : public QObject
{
    Q_OBJECT

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    WebAccessStandin& waa() { return m_session.server().service<WebAccessStandin>("waa"); }
    WebAccessPage* page() { return m_window->findChild<WebAccessPage*>(); }

    // Tabs are built when first shown, so a widget may not exist yet. On a failed first lookup the
    // tabs under the window are built and the lookup is repeated. A name still unknown ends the
    // run through qFatal, so callers use the pointer without a null check. Mind that a lookup can
    // therefore build tabs.
    template <typename T>
    T* widget(const char* name)
    {
        T* found = m_window->findChild<T*>(QLatin1String(name));
        if (!found) {
            windowtest::buildTabsUnder(m_window);
            found = m_window->findChild<T*>(QLatin1String(name));
        }
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    QPushButton* button(const char* name) { return widget<QPushButton>(name); }
    QPushButton* saveButton() { return button("saveButton"); }
    QTabWidget* tabs() { return widget<QTabWidget>("webAccessTabWidget"); }
    QString label(const char* name) { return widget<QLabel>(name)->text(); }

    // A failed QVERIFY in a helper marks the test as failed but returns from the helper only; the
    // calling test goes on. The same holds for save().
    void reload()
    {
        QVERIFY(windowtest::reload(m_window));
    }

    // The click must reach the server as exactly one save, and the session must outlive it. The
    // count is taken first because it is compared as a difference, whatever was saved before.
    void save()
    {
        QVERIFY(saveButton()->isEnabled());
        const int saves = waa().saveCount();
        saveButton()->click();
        QCOMPARE(waa().saveCount(), saves + 1);
        QVERIFY(ctx()->isLoggedIn());
    }

    // Selects the row of the view whose first column reads `title`.
    bool selectTitle(QTableView* view, const QString& title)
    {
        const QStringList titles = column(view->model());
        // The first row with this title wins. For an unknown title the function returns false and
        // leaves the selection as it was, so callers wrap it in QVERIFY.
        const int row = titles.indexOf(title);
        if (row < 0)
            return false;
        // Sets the current index as well as the selected row, so that code reading either of the
        // two finds the same entry.
        view->setCurrentIndex(view->model()->index(row, 0));
        view->selectRow(row);
        return true;
    }

    // Entries are reached through pointers here, as the lists of the context hold them.
    template <typename List>
    static QStringList ids(const List& list)
    {
        QStringList result;
        for (const auto& entry : list)
            result << entry->id();
        return result;
    }

    windowtest::WindowSession m_session;
    // Null until initTestCase() takes it from the started session; the helpers above must not be
    // called earlier.
    MainWindow* m_window = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_window = m_session.window();
        QVERIFY(page());
        // The page is shown before the session connects, because the checks that follow describe a
        // page without any server data.
        QVERIFY(m_session.showPageOnce(MainWindow::WebAccessPage));
        // Before any connection: counters of 0, no Edit or Delete.
        for (const char* counter : {"webAccessOverviewRemoteConnectionsLabel", "webAccessOverviewDesktopServersLabel",
                                    "webAccessOverviewRDGatewayServersLabel", "webAccessOverviewAllowListLabel",
                                    "webAccessOverviewAgentsLabel"})
            QCOMPARE(label(counter), QStringLiteral("0"));
        // With nothing loaded there is no row to select, so each button that acts on a selected
        // row has to be off.
        for (const char* name : {"TerminalServerEditButton", "TerminalServerDeleteButton", "GatewayServerEditButton",
                                 "GatewayServerDeleteButton", "WorkStationAddonEditButton",
                                 "WorkStationAddonDeleteButton", "webAccessAllowListDeleteButton"})
            QVERIFY(!button(name)->isEnabled());
                // Connecting comes last, as the zeros and disabled buttons above hold only without
                // a server.
                QVERIFY(m_session.connect());
    }

    void cleanupTestCase()
    {
        m_session.stop();
    }

    void init()
    {
        // The order matters: the server's data is reset first, then the reload brings the cache
        // into line with it. The journal is cleared before the reload, so calls the reload makes
        // are in it when the test starts.
        m_session.server().reset();
        m_session.server().journal().clear();
        reload();
        QVERIFY(ctx()->isLoggedIn());
        // Each test starts on the overview, so that selecting another tab is a real change and
        // triggers what depends on it.
        m_window->switchToPage(veltrano::gui::WebAccessOverview);
    }

    void sessionEndLeavesNothingOfTheServer()
    {
        m_window->switchToPage(veltrano::gui::WebAccessWorkstation);
        // The field and the tables must hold something now, or finding them empty after the
        // disconnect would prove nothing.
        QVERIFY(!widget<QLineEdit>("webAccessSettingsResourceNameLineEdit")->text().isEmpty());
        const char* const tables[] = {"resourceView", "terminalServerView", "gatewayServerView",
                                      "WorkStationAddonView"};
        for (const char* table : tables)
            QVERIFY(widget<QTableView>(table)->model()->rowCount() > 0);

        m_window->setSaveEnabled(false);
        QVERIFY(windowtest::disconnectFromMenu(m_window));
        for (const char* table : tables)
            QCOMPARE(widget<QTableView>(table)->model()->rowCount(), 0);
        QCOMPARE(widget<QListView>("webAccessAllowListView")->model()->rowCount(), 0);
        // The field name is passed as the message, so a failure in the loop tells which widget
        // kept its content.
        for (const char* field : {"webAccessSettingsResourceNameLineEdit",
                                  "webAccessSettingsResourceDescriptionLineEdit",
                                  "webAccessSettingsIdleTimeoutLineEdit", "webAccessCustomLineEdit"})
            QVERIFY2(widget<QLineEdit>(field)->text().isEmpty(), field);
        // Check boxes fall back to unchecked, as a box left on would show the old server's
        // setting.
        for (const char* box : {"webAccessSettingsSignCheckBox", "WorkStationAddonCheckBox",
                                "webAccessAllowListDisableCheckBox"})
            QVERIFY2(!widget<QCheckBox>(box)->isChecked(), box);
        for (const char* counter : {"webAccessOverviewRemoteConnectionsLabel", "webAccessOverviewAgentsLabel",
                                    "webAccessOverviewAllowListLabel"})
            QCOMPARE(label(counter), QStringLiteral("0"));
        QVERIFY(label("webAccessOverviewConfigWebFeedUrlValueLabel").isEmpty());
        QVERIFY(label("webAccessAllowListUsageLabel").isEmpty());
        QVERIFY(!saveButton()->isEnabled());

        // The next session fills the page again.
        QVERIFY(m_session.connect());
        QCOMPARE(widget<QTableView>("resourceView")->model()->rowCount(), 4);
        QVERIFY(!widget<QLineEdit>("webAccessSettingsResourceNameLineEdit")->text().isEmpty());
    }

    void overviewCountsAndNavigation()
    {
        QCOMPARE(label("webAccessOverviewRemoteConnectionsLabel"), QStringLiteral("4"));
        QCOMPARE(label("webAccessOverviewDesktopServersLabel"), QStringLiteral("3"));
        QCOMPARE(label("webAccessOverviewRDGatewayServersLabel"), QStringLiteral("2"));
        QCOMPARE(label("webAccessOverviewAllowListLabel"), QStringLiteral("3"));
        QCOMPARE(label("webAccessOverviewAgentsLabel"), QStringLiteral("3"));

        // A resource deleted but not saved no longer counts, a new one does;
        // emptying the allow list counts 0 whatever its switch.
        ctx()->rdwaResources().first()->setLastUpdated(-1);
        veltrano::data::rdwebaccess::QResourceData added;
        added.setTitle(QStringLiteral("Neu"));
        ctx()->rdwaAddResource(added);
        ctx()->rdwaAllowList()->setItems({});
        ctx()->rdwaAllowList()->setDisabled(true);
        // The changes above went straight into the cache, past the page's own controls, so the
        // overview is refreshed by hand.
        m_window->rdwaUpdateOverview();
        // 4 loaded, less 1 deleted, plus 1 new gives 4 again. Counting the deleted one too would
        // give 5, overlooking the new one 3.
        QCOMPARE(label("webAccessOverviewRemoteConnectionsLabel"), QStringLiteral("4"));
        QCOMPARE(label("webAccessOverviewAllowListLabel"), QStringLiteral("0"));

        // Each button with the index of the tab it has to open.
        const QList<QPair<const char*, int>> buttons = {
            {"webAccessOverviewRemoteConnectionsPushButton", 3}, {"webAccessOverviewDesktopServersPushButton", 4},
            {"webAccessOverviewRDGatewayServersPushButton", 5},  {"webAccessOverviewAgentsPushButton", 6},
            {"webAccessOverviewAllowListPushButton", 1},
        };
        for (const auto& entry : buttons) {
            // Back to the overview before each click, so that a button doing nothing is noticed
            // and cannot profit from the tab opened before.
            tabs()->setCurrentIndex(0);
            button(entry.first)->click();
            QCOMPARE(tabs()->currentIndex(), entry.second);
        }

        // The feed address goes to the clipboard as the label shows it.
        const QString address = label("webAccessOverviewConfigWebFeedUrlValueLabel");
        // Only the end of the address is fixed here; the host part is left open.
        QVERIFY(address.endsWith(QStringLiteral("/RDWeb/Feed/WebFeed.aspx")));
        button("webAccessOverviewConfigWebFeedUrlPushButton")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), address);
        QCOMPARE(button("webAccessOverviewConfigWebFeedUrlPushButton")->text(), QStringLiteral("Copied!"));
    }

    void serversAddedWithTemporaryIdsAreSaved()
    {
        tabs()->setCurrentIndex(WebAccessPage::RemoteDesktopServersTab);
        // The handler is set before the click, because the dialog opens and closes within click().
        // The lines after the click already see its result. The other dialog tests follow the same
        // order.
        onNextDialog([](QDialog* d) {
            fill(d, "nameEdit", "RDSH 04");
            fill(d, "hostEdit", "fe80::44");
            fill(d, "portEdit", "3390");
            click(d, "saveButton");
        });
        button("TerminalServerAddButton")->click();
        QVERIFY(saveButton()->isEnabled());
        const auto terminal = ctx()->rdwaTerminalServers().last();
        // A new server needs an id at once, so that resources can refer to it before the server
        // has given it a real one.
        QCOMPARE(terminal->id(), QStringLiteral("RDWEBACCESS-TEMP-ID-TS1"));
        // The IPv6 address is put in brackets when a port follows: fe80::44 and 3390 become
        // [fe80::44]:3390. Without them the port could not be told from the last group of the
        // address.
        QCOMPARE(terminal->hostname(), QStringLiteral("[fe80::44]:3390"));
        QVERIFY(column(widget<QTableView>("terminalServerView")->model()).contains(QStringLiteral("RDSH 04")));
        // Three loaded servers and the unsaved one: the counter follows the cache, not the server.
        QCOMPARE(label("webAccessOverviewDesktopServersLabel"), QStringLiteral("4"));

        tabs()->setCurrentIndex(WebAccessPage::GatewayServersTab);
        onNextDialog([](QDialog* d) {
            fill(d, "nameEdit", "Gateway Bonn");
            fill(d, "hostEdit", "gw-bonn.example.org");
            click(d, "saveButton");
        });
        button("GatewayServerAddButton")->click();
        const auto gateway = ctx()->rdwaGatewayServers().last();
        QCOMPARE(gateway->id(), QStringLiteral("RDWEBACCESS-TEMP-ID-GS1"));
        // The handler above does not touch this value, so 4 is what a server added this way starts
        // with.
        QCOMPARE(gateway->gatewaycredentialssource(), qint16(4));
        // The stand-in reports RD Web Client support: the box was loaded.
        QVERIFY(gateway->ignoredforrdwebclient());

        // A resource points to both new servers (as the resource editor does).
        const auto editor = ctx()->rdwaResources().at(2);
        editor->setServerID(terminal->id());
        editor->setGatewayID(gateway->id());
        // The value of lastUpdated carries the state of an entry: above 0 it is as the server
        // stored it, 0 marks an unsaved change, and -1 a deletion not saved yet. Changing the ids
        // alone would leave the resource looking unchanged.
        editor->setLastUpdated(0);

        save();
        const auto stored = waa().data();
        const auto storedTerminal = stored.terminalServers.back();
        const auto storedGateway = stored.gatewayServers.back();
        QCOMPARE(QString::fromStdString(storedTerminal.title), QStringLiteral("RDSH 04"));
        // rfind with position 0 can match at the start only, so a result other than 0 means the id
        // does not begin with the temporary prefix.
        QVERIFY(storedTerminal.id.rfind("RDWEBACCESS-TEMP-ID", 0) != 0);
        // The resource was saved with temporary ids. It must now name the very ids given to the
        // new servers, or it would point to servers that do not exist.
        QCOMPARE(stored.resources.at(2).serverID, storedTerminal.id);
        QCOMPARE(stored.resources.at(2).gatewayID, storedGateway.id);

        // After the reload the console holds the server's ids.
        QVERIFY(!ids(ctx()->rdwaTerminalServers()).join(QLatin1Char(' ')).contains(QStringLiteral("TEMP")));
        // All ids are joined into one text, so a single search covers each entry of the list.
        QVERIFY(!ids(ctx()->rdwaGatewayServers()).join(QLatin1Char(' ')).contains(QStringLiteral("TEMP")));
        QVERIFY(!saveButton()->isEnabled());
    }

    void editServers()
    {
        auto* view = widget<QTableView>("terminalServerView");
        tabs()->setCurrentIndex(WebAccessPage::RemoteDesktopServersTab);
        QVERIFY(selectTitle(view, QStringLiteral("RDSH 02 (Köln)")));
        QVERIFY(button("TerminalServerEditButton")->isEnabled());

        // Accepted without a change: nothing is marked.
        onNextDialog([](QDialog* d) { click(d, "saveButton"); });
        // Save in the editor without a change must not touch lastUpdated: it stays above 0 and the
        // page has nothing to save.
        button("TerminalServerEditButton")->click();
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(ctx()->rdwaTerminalServers().at(1)->lastUpdated() > 0);
        QCOMPARE(ctx()->rdwaTerminalServers().at(1)->hostname(), QStringLiteral("rdsh02.example.org:40001"));

        onNextDialog([](QDialog* d) {
            fill(d, "nameEdit", "RDSH 02");
            click(d, "saveButton");
        });
        button("TerminalServerEditButton")->click();
        QCOMPARE(ctx()->rdwaTerminalServers().at(1)->title(), QStringLiteral("RDSH 02"));
        // A real change sets it to 0, which is what marks the entry for the next save.
        QCOMPARE(ctx()->rdwaTerminalServers().at(1)->lastUpdated(), qint64(0));
        QVERIFY(saveButton()->isEnabled());

        tabs()->setCurrentIndex(WebAccessPage::GatewayServersTab);
        auto* gateways = widget<QTableView>("gatewayServerView");
        QVERIFY(selectTitle(gateways, QStringLiteral("Gateway Köln")));
        onNextDialog([](QDialog* d) {
            // Enters 443, the standard HTTPS port. The stored host name checked below has no port,
            // so gw-koeln.example.org:443 would be wrong there.
            fill(d, "portEdit", "443");
            click(d, "saveButton");
        });
        button("GatewayServerEditButton")->click();
        save();
        QCOMPARE(QString::fromStdString(waa().data().gatewayServers.at(1).hostname),
                 QStringLiteral("gw-koeln.example.org"));
        // The renamed terminal server was still waiting from the first half of the test; one save
        // carries the changes of both tabs.
        QCOMPARE(QString::fromStdString(waa().data().terminalServers.at(1).title), QStringLiteral("RDSH 02"));
    }

    void deletionRefusedWhileInUse()
    {
        // Collects the message boxes for the whole test. A refused deletion raises their number by
        // one, while one that is carried out leaves it as it is.
        windowtest::ModalWatcher watcher;
        // A title with markup is shown as text.
        ctx()->rdwaResources().at(2)->setTitle(QStringLiteral("<i>Editor</i>"));

        tabs()->setCurrentIndex(WebAccessPage::RemoteDesktopServersTab);
        auto* terminals = widget<QTableView>("terminalServerView");
        QVERIFY(selectTitle(terminals, QStringLiteral("RDSH 01")));
        button("TerminalServerDeleteButton")->click();
        QCOMPARE(watcher.boxes.size(), 1);
        // The message is rich text with tags of its own. The title's tags are therefore escaped,
        // <i> to &lt;i&gt;, and appear as typed instead of turning the name italic.
        QCOMPARE(watcher.boxes.last().text,
                 QStringLiteral("The terminal server <b>[RDSH 01]</b> is used by following resources:<br><br>"
                                "<b>Büro-Desktop<br>&lt;i&gt;Editor&lt;/i&gt;<br></b><br>The terminal server can "
                                "only be removed, if it is not used anywhere!"));
        // A refusal leaves the entry unmarked: lastUpdated is still above 0.
        QCOMPARE(ctx()->rdwaTerminalServers().first()->lastUpdated() > 0, true);

        tabs()->setCurrentIndex(WebAccessPage::GatewayServersTab);
        auto* gateways = widget<QTableView>("gatewayServerView");
        QVERIFY(selectTitle(gateways, QStringLiteral("Gateway Zentrale")));
        button("GatewayServerDeleteButton")->click();
        QCOMPARE(watcher.boxes.size(), 2);
        // A gateway server can be in use by resources and by agents. Both groups are listed, each
        // under its own heading.
        QVERIFY(watcher.boxes.last().text.contains(
            QStringLiteral("resources:<br><b><br>Wartungskonsole (unvollständig)</b>")));
        QVERIFY(watcher.boxes.last().text.contains(
            QStringLiteral("VLWSAgents:<br><b><br>ws-labor-02.example.org:40123</b>")));
        // Two refused deletions changed nothing, so there is nothing to save.
        QVERIFY(!saveButton()->isEnabled());

        // A server used only by resources marked deleted can go.
        ctx()->rdwaResources().at(3)->setLastUpdated(-1);
        tabs()->setCurrentIndex(WebAccessPage::RemoteDesktopServersTab);
        QVERIFY(selectTitle(terminals, QStringLiteral("Wartungsserver")));
        button("TerminalServerDeleteButton")->click();
        // Still two boxes: this deletion went through without a refusal.
        QCOMPARE(watcher.boxes.size(), 2);
        // The deleted entry stays in the cache at index 2 with -1, so that the save can tell the
        // server. The view leaves it out and the counter drops from 3 to 2 at once.
        QCOMPARE(ctx()->rdwaTerminalServers().at(2)->lastUpdated(), qint64(-1));
        QVERIFY(!column(terminals->model()).contains(QStringLiteral("Wartungsserver")));
        QCOMPARE(label("webAccessOverviewDesktopServersLabel"), QStringLiteral("2"));
        save();
        // After the save the server holds two terminal servers; the marked one is gone for good.
        QCOMPARE(waa().data().terminalServers.size(), size_t(2));
    }

    // The remote desktop and the RD Gateway servers are one tab class on one
    // form: each tab names the form's widgets as the page has them, and its
    // focus chain, buttons and context menu act on its own kind of server.
    void serverTabsActOnTheirOwnServers_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("tabName");
        // The names stand in the order of the focus chain. The test also picks them by position: 0
        // is the view, 2 the Delete button and 3 the Edit button, so a reordered row needs the
        // test changed too.
        QTest::addColumn<QStringList>("chain");
        QTest::addColumn<QString>("editor");
        QTest::newRow("remote desktop servers")
            << int(WebAccessPage::RemoteDesktopServersTab) << QStringLiteral("TerminalServersTab")
            << QStringList{"terminalServerView", "TerminalServerAddButton", "TerminalServerDeleteButton",
                           "TerminalServerEditButton"}
            << QStringLiteral("veltrano::gui::rdwebaccess::TerminalServerEditDialog");
        // The editor is given by its full class name with namespaces, the form in which the
        // meta-object reports it.
        QTest::newRow("RD Gateway servers")
            << int(WebAccessPage::GatewayServersTab) << QStringLiteral("GatewayServersTab")
            << QStringList{"gatewayServerView", "GatewayServerAddButton", "GatewayServerDeleteButton",
                           "GatewayServerEditButton"}
            << QStringLiteral("veltrano::gui::rdwebaccess::GatewayServerEditDialog");
    }

    void serverTabsActOnTheirOwnServers()
    {
        QFETCH(int, index);
        QFETCH(QString, tabName);
        QFETCH(QStringList, chain);
        QFETCH(QString, editor);
        tabs()->setCurrentIndex(index);
        QWidget* tab = tabs()->widget(index);
        QCOMPARE(tab->objectName(), tabName);
        QList<QWidget*> widgets;
        for (const QString& name : qAsConst(chain)) {
            // Searched below the tab, not the window, so that a widget of the same name on another
            // tab does not count.
            auto* found = tab->findChild<QWidget*>(name);
            QVERIFY2(found, qPrintable(name));
            widgets << found;
        }
        // The tab's stops stand together in the page's focus chain.
        const QList<QWidget*> segment = page()->focusChainSegment();
        // The position of the view in the page's chain. It is checked before mid() uses it, as
        // indexOf returns -1 for a widget that is not in the list.
        const int first = segment.indexOf(widgets.first());
        QVERIFY(first >= 0);
        // Compares a slice of the same length, so the four widgets must follow each other directly
        // and in this order, with no foreign widget between them.
        QCOMPARE(segment.mid(first, widgets.size()), widgets);

        auto* view = qobject_cast<QTableView*>(widgets.at(0));
        auto* deleteButton = qobject_cast<QPushButton*>(widgets.at(2));
        auto* editButton = qobject_cast<QPushButton*>(widgets.at(3));
        QVERIFY(view && view->model()->rowCount() > 0);
        // An earlier test's selection may stand: the buttons follow the
        // view's own selection.
        view->clearSelection();
        // Without a selected row neither button has a server to act on.
        QVERIFY(!editButton->isEnabled());
        QVERIFY(!deleteButton->isEnabled());
        view->setCurrentIndex(view->model()->index(0, 0));
        view->selectRow(0);
        QVERIFY(editButton->isEnabled());
        QVERIFY(deleteButton->isEnabled());

        // The context menu: Add offered by the button only; its Edit opens
        // this kind's editor.
        emit view->customContextMenuRequested(QPoint(4, 4));
        QMenu* menu = nullptr;
        // The menu is found as the visible one among the window's menus, since others may exist
        // there without being shown.
        for (QMenu* shown : m_window->findChildren<QMenu*>()) {
            if (shown->isVisible())
                menu = shown;
        }
        QVERIFY(menu);
        // The list's own entries; "Sort by" follows every table's.
        QList<QAction*> actions;
        // Separators and entries with a submenu are dropped, which leaves the plain commands and
        // keeps their positions fixed.
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && !action->menu())
                actions << action;
        }
        QCOMPARE(actions.size(), 3);
        // Add is in the menu but disabled; entry 1, used below, is Edit.
        QCOMPARE(actions.at(0)->isEnabled(), false);
        QString opened;
        // The handler notes the class of the editor that opens and rejects it, so no server is
        // changed. It writes to a local variable by reference, which works because the dialog is
        // over before trigger() returns.
        onNextDialog([&opened](QDialog* d) {
            opened = QString::fromLatin1(d->metaObject()->className());
            d->reject();
        });
        actions.at(1)->trigger();
        // trigger() runs the action without closing the menu, so the menu is hidden by hand and
        // cannot turn up as visible later.
        menu->hide();
        QCOMPARE(opened, editor);
        QVERIFY(!QApplication::activeModalWidget());
        // Opening an editor and cancelling it must not count as a change.
        QVERIFY(!saveButton()->isEnabled());
    }

    void standardSettingsRestoredToDefaults()
    {
        tabs()->setCurrentIndex(WebAccessPage::RemoteConnectionsTab);
        // Delete one setting, then have the server's defaults back.
        onNextDialog([](QDialog* d) {
            auto* view = d->findChild<QTableView*>(QStringLiteral("stdValueView"));
            view->setCurrentIndex(view->model()->index(0, 0));
            view->selectRow(0);
            click(d, "StdValueDeleteButton");
            // The deletion took one of six settings away. A failed check in here leaves the
            // handler only, not the test function.
            QCOMPARE(view->model()->rowCount(), 5);
            // A second handler is set while the first dialog is still open, because the restore
            // button raises a question box on top of it.
            onNextDialog([](QDialog* box) {
                auto* question = qobject_cast<QMessageBox*>(box);
                QVERIFY(question);
                question->button(QMessageBox::RestoreDefaults)->click();
            });
            click(d, "StdValueRestoreDefaultButton");
            // All six are back, the deleted one included, before the dialog is saved.
            QCOMPARE(view->model()->rowCount(), 6);
            click(d, "saveButton");
        });
        // Opens the dialog and thereby runs the handlers above; the list is already changed when
        // the click returns.
        button("StandardSettingsButton")->click();
        QVERIFY(saveButton()->isEnabled());
        save();
        const auto stored = waa().data().stdValues;
        const auto defaults = quorvane::standin::defaultStdSettings();
        QCOMPARE(stored.size(), defaults.size());
        // Compared by position, so the restored settings must have the defaults' order as well as
        // their names.
        for (size_t i = 0; i < stored.size(); ++i)
            QCOMPARE(stored[i].name, defaults[i].name);
        // A value above 0 shows that the restored settings are stored entries and no longer
        // unsaved ones.
        QVERIFY(stored.front().lastUpdated > 0);
    }

    void standardSettingsEscapeStillEnablesSave()
    {
        onNextDialog([](QDialog* d) {
            auto* view = d->findChild<QTableView*>(QStringLiteral("stdValueView"));
            view->setCurrentIndex(view->model()->index(0, 0));
            click(d, "StdValueDeleteButton");
            // Escape closes the dialog without its Save button. The deletion has already reached
            // the context by then, so the page must offer to save it; otherwise the cache would
            // hold a change nobody can see.
            QTest::keyClick(d, Qt::Key_Escape);
        });
        button("StandardSettingsButton")->click();
        QVERIFY(ctx()->rdwaIsStandardSettingsModified());
        QVERIFY(saveButton()->isEnabled());
    }

    void webFeedSettingsSavedAndReloaded()
    {
        tabs()->setCurrentIndex(WebAccessPage::SettingsTab);
        auto* name = widget<QLineEdit>("webAccessSettingsResourceNameLineEdit");
        QCOMPARE(name->text(), QStringLiteral("Quorvane Arbeitsplätze"));

        // Blank: refused, Save off with the reason, the last good name kept.
        name->setText(QStringLiteral("   "));
        // Three blanks count as no name. The input is refused, and the cache keeps the last good
        // name, so a later save could not send the blank one.
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(m_window->rejectedInput().isRejected(name));
        QCOMPARE(ctx()->rdwaServerConfig()->webFeedName(), QStringLiteral("Quorvane Arbeitsplätze"));

        name->setText(QStringLiteral(" Feed: a/b?\tc "));
        QVERIFY(!m_window->rejectedInput().isRejected(name));
        // The field itself shows the replaced text. The colon and the slash each become an
        // underscore, the question mark and the tab together leave one between b and c, and the
        // blanks at both ends stay.
        QCOMPARE(name->text(), QStringLiteral(" Feed_ a_b_c "));
        QCOMPARE(ctx()->rdwaServerConfig()->webFeedName(), QStringLiteral(" Feed_ a_b_c "));
        QVERIFY(saveButton()->isEnabled());

        // Unlike the name, the description may be empty; the empty text is saved as such.
        widget<QLineEdit>("webAccessSettingsResourceDescriptionLineEdit")->setText(QString());
        widget<QLineEdit>("webAccessSettingsIdleTimeoutLineEdit")->setText(QStringLiteral("900"));
        widget<QCheckBox>("webAccessSettingsSignCheckBox")->setChecked(false);
        widget<QCheckBox>("webAccessSettingsDisableWebAccessWebAppCheckBox")->setChecked(true);
        save();

        // What the server received is checked first, then the fields, which the reload has filled
        // again from the server.
        const auto config = waa().data().config;
        QCOMPARE(QString::fromStdString(config.webFeedName), QStringLiteral(" Feed_ a_b_c "));
        QCOMPARE(QString::fromStdString(config.webFeedDescription), QString());
        QCOMPARE(config.webAppIdleTimeout, 900);
        QVERIFY(!config.signRDPFiles);
        QVERIFY(config.webAppDisabled);
        QCOMPARE(widget<QLineEdit>("webAccessSettingsIdleTimeoutLineEdit")->text(), QStringLiteral("900"));
        QVERIFY(widget<QCheckBox>("webAccessSettingsDisableWebAccessWebAppCheckBox")->isChecked());
        QVERIFY(!saveButton()->isEnabled());

        // A refill never marks anything.
        m_window->rdwaUpdateWebFeedSettings();
        // Setting a text or a check box from code emits the same change signals this test relies
        // on for its edits. Refilling the fields must therefore not be taken for input.
        QVERIFY(!ctx()->isAnyConfigModified());
        // A cleared timeout is no 0: it is refused and holds Save, and the
        // stored value stays.
        widget<QLineEdit>("webAccessSettingsIdleTimeoutLineEdit")->clear();
        // The cache still has the 900 saved above.
        QCOMPARE(ctx()->rdwaServerConfig()->webAppIdleTimeout(), 900);
        QVERIFY(m_window->rejectedInput().isRejected(widget<QLineEdit>("webAccessSettingsIdleTimeoutLineEdit")));
    }

    void allowListSavedAndReloaded()
    {
        tabs()->setCurrentIndex(WebAccessPage::AllowListTab);
        auto* view = widget<QListView>("webAccessAllowListView");
        const QStringList loaded = {"EXAMPLE\\Domain Users", "QUORVANE\\Administrators", "EXAMPLE\\zoë.ångström"};
        QCOMPARE(column(view->model()), loaded);
        QVERIFY(!button("webAccessAllowListDeleteButton")->isEnabled());

        // Two picks in one go: the second first, both before the old ones; a
        // name listed in another letter case is skipped.
        pickNext(QStringLiteral("QUORVANE\\Administrator;EXAMPLE\\Büro Köln;quorvane\\administrators"));
        // New names go to the front one by one. Administrator is inserted first, then Büro Köln
        // before it, which turns the picked order round. The third pick equals the loaded
        // QUORVANE\Administrators apart from its letter case and is not added.
        button("webAccessAllowListAddButton")->click();
        QStringList expected = QStringList{"EXAMPLE\\Büro Köln", "QUORVANE\\Administrator"} + loaded;
        QCOMPARE(ctx()->rdwaAllowList()->items(), expected);
        // Cache and view are compared separately, as the view has its own model that has to follow
        // the cache.
        QCOMPARE(column(view->model()), expected);
        QVERIFY(saveButton()->isEnabled());

        // Deleting both again brings the list back to its loaded state: the
        // view must still follow the cache, and Save goes off.
        for (int i = 0; i < 2; ++i) {
            // Row 0 both times: once Büro Köln is deleted, Administrator moves up to the top.
            view->setCurrentIndex(view->model()->index(0, 0));
            button("webAccessAllowListDeleteButton")->click();
        }
        QCOMPARE(ctx()->rdwaAllowList()->items(), loaded);
        QCOMPARE(column(view->model()), loaded);
        QCOMPARE(label("webAccessAllowListUsageLabel"), QStringLiteral("<b>3</b><br>User/Group<br>Setting/s used"));
        // Save depends on whether the list differs from the loaded one, not on whether it was
        // touched: two additions and two deletions cancel out.
        QVERIFY(!saveButton()->isEnabled());

        // The switch greys the list out and is saved with a deletion.
        view->setCurrentIndex(view->model()->index(1, 0));
        // Removes QUORVANE\Administrators, the second of the three loaded names, before the switch
        // greys out the controls.
        button("webAccessAllowListDeleteButton")->click();
        widget<QCheckBox>("webAccessAllowListDisableCheckBox")->setChecked(true);
        QVERIFY(!view->isEnabled());
        QVERIFY(!widget<QWidget>("webAccessAllowListActionBar")->isEnabled());
        save();
        const auto stored = waa().data().allowList;
        QVERIFY(stored.disabled);
        QCOMPARE(fromWire(stored.items), QStringList({"EXAMPLE\\Domain Users", "EXAMPLE\\zoë.ångström"}));
        // The reload keeps the controls greyed out.
        QVERIFY(widget<QCheckBox>("webAccessAllowListDisableCheckBox")->isChecked());
        QVERIFY(!view->isEnabled());
        // The counter shows the two names left although the list is switched off; a disabled list
        // is still counted.
        QCOMPARE(label("webAccessOverviewAllowListLabel"), QStringLiteral("2"));
    }

    void agentRefreshOnlyOnItsTab()
    {
        // Counts the agent requests that reached the server. Comparing exact numbers also shows
        // requests that should not have been made.
        auto polls = [this]() { return m_session.server().journal().calls("waa:getUpdatedAgentData").size(); };
        QVERIFY(!page()->isAgentRefreshRunning());

        // The error is set on the server after the page was loaded, so the cache can learn of it
        // only through a refresh.
        waa().setAgentLastError(1, "Host unreachable");
        tabs()->setCurrentIndex(WebAccessPage::WorkstationAddonTab);
        // The first request goes out when the tab is shown, not after the first interval of the
        // timer.
        QCOMPARE(polls(), size_t(1));
        QVERIFY(page()->isAgentRefreshRunning());
        QCOMPARE(ctx()->rdwaWorkstationAgents().first()->lastError(), QStringLiteral("Host unreachable"));

        tabs()->setCurrentIndex(WebAccessPage::SettingsTab);
        // Leaving the tab stops the refresh, even though the page itself is still shown.
        QVERIFY(!page()->isAgentRefreshRunning());
        tabs()->setCurrentIndex(WebAccessPage::WorkstationAddonTab);
        // One more request for coming back to the tab; none was added while Settings was shown.
        QCOMPARE(polls(), size_t(2));

        // Another page of the window: no refresh; back on the page: at once again.
        m_window->switchToPage(veltrano::gui::ServerOverview);
        QVERIFY(!page()->isAgentRefreshRunning());
        m_window->switchToPage(veltrano::gui::WebAccessWorkstation);
        QVERIFY(page()->isAgentRefreshRunning());
        QCOMPARE(polls(), size_t(3));

        // Disconnecting stops it; the page opens on the overview afterwards.
        QVERIFY(windowtest::disconnectFromMenu(m_window));
        QVERIFY(!page()->isAgentRefreshRunning());
                QVERIFY(m_session.connect());
        // Before the disconnect the agents' tab was current. Starting again on the overview keeps
        // the new session from polling unasked.
        QCOMPARE(tabs()->currentIndex(), 0);
        QVERIFY(!page()->isAgentRefreshRunning());
    }

    // A refresh that ends the session starts no timer: after a reconnect,
    // with another page shown, nothing asks for the agents.
    void agentRefreshEndsWithItsSession()
    {
        auto polls = [this]() { return m_session.server().journal().calls("waa:getUpdatedAgentData").size(); };
        // The count starts from zero, so the single failing request can be told exactly.
        m_session.server().journal().clear();
        // The next agent request is answered as unauthorized, which ends the session in the middle
        // of the refresh.
        m_session.server().faults().throwUnauthorized("waa:getUpdatedAgentData");
        {
            // Lives only for the switch that fails, so that it deals with message boxes raised
            // there and is gone before the reconnect.
            windowtest::ModalWatcher watcher;
            m_window->switchToPage(veltrano::gui::WebAccessWorkstation);
        }
        QCOMPARE(polls(), size_t(1));
        QVERIFY(!ctx()->isLoggedIn());
        // The request is made while the tab is being shown. Once it has ended the session, the
        // code that follows it must not start the timer.
        QVERIFY(!page()->isAgentRefreshRunning());

        QVERIFY(m_session.connect());
        m_window->switchToPage(veltrano::gui::ServerOverview);
        QVERIFY(!page()->isAgentRefreshRunning());
        // Still the one failed request: neither the reconnect nor the other page has asked for
        // agents.
        QCOMPARE(polls(), size_t(1));
        // The tab shown again in the new session polls at once, and goes on.
        QVERIFY(m_window->switchToPage(veltrano::gui::WebAccessWorkstation));
        QCOMPARE(polls(), size_t(2));
        QVERIFY(page()->isAgentRefreshRunning());
        // Leaves the page so that no refresh is running when the test ends.
        m_window->switchToPage(veltrano::gui::ServerOverview);
        QVERIFY(!page()->isAgentRefreshRunning());
    }
};

// Provides main() with a QApplication, which the widgets need. As the test class with its Q_OBJECT
// is declared in a source file, the moc output is included after it.
QTEST_MAIN(WebAccessPageTest)
#include "tst_webaccesspage.moc"
