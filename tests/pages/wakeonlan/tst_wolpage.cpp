// The Wake-on-LAN tab of the main window against the stand-in: the switch,
// add, edit and delete with re-selection, the CSV import merge, the proxies
// taken over only when accepted, saves reaching the server, and the test
// packet reported as the server answered.

#include "WindowTestSupport.h"
#include "ViewClicks.h"

#include "gateway/GatewayStandin.h"
#include "main/MainStandin.h"
#include "wolentrydialog.h"
#include "wolimportentriesdialog.h"
#include "wolproxiesdialog.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using quorvane::standin::GatewayStandin;
using quorvane::standin::MainStandin;
using veltrano::data::QWOLEntry;
using veltrano::data::QWOLEntryPtr;
using veltrano::data::QWOLProxy;
using veltrano::data::QWOLProxyPtr;
using veltrano::gui::MainWindow;
using veltrano::gui::WOLEntryDialog;
using veltrano::gui::WOLImportEntriesDialog;
using veltrano::gui::WOLProxiesDialog;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// Both lookups are used unchecked, so box must be the object name of a QDialogButtonBox below
// dialog that has an OK button.
QPushButton* okOf(QWidget* dialog, const char* box)
{
    return dialog->findChild<QDialogButtonBox*>(QLatin1String(box))->button(QDialogButtonBox::Ok);
}

// Fills the entry dialog's fields that are given and presses OK.
void fillEntryDialog(QDialog* d, const QString& host, const QString& mac)
{
    // Null and empty differ here: QString() leaves the field as the dialog filled it, while a
    // non-null empty string would clear it. The same goes for the MAC below.
    if (!host.isNull())
        d->findChild<QLineEdit*>("wolHostIPLineEdit")->setText(host);
    if (!mac.isNull())
        d->findChild<QLineEdit*>("wolMACLineEdit")->setText(mac);
    okOf(d, "wolEntryButtonBox")->click();
}

// A reply to the gateway's testWoL carrying the given answer.
std::string testWoLReply(bool answer)
{
    // Builds the reply by hand in memory. The order of the writes is the order of the bytes:
    // message header, result struct, field header, the bool, stop marker.
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol writer(buffer);
    writer.writeMessageBegin("testWoL", apache::thrift::protocol::T_REPLY, 0);
    writer.writeStructBegin("result");
    // Thrift puts a call's return value in field 0 of the result struct; declared exceptions take
    // the ids from 1 on. Under another id the client would find no return value.
    writer.writeFieldBegin("success", apache::thrift::protocol::T_BOOL, 0);
    writer.writeBool(answer);
    writer.writeFieldEnd();
    // A Thrift reader takes fields until it meets the stop marker, so without it the reader would
    // run past the end of the struct.
    writer.writeFieldStop();
    writer.writeStructEnd();
    writer.writeMessageEnd();
    return buffer->getBufferAsString();
}

// What a message box showed, kept after the box is gone. The defaults, no text and NoIcon, match
// none of the expected boxes, so a test fails if no box came up.
struct SeenBox {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Records the next message box and closes it.
void recordNextBox(SeenBox* seen)
{
    // Call this before the click that raises the box. Only the pointer is captured, so seen must
    // still be alive when the box opens.
    windowtest::onNextDialog([seen](QDialog* d) {
        if (auto* box = qobject_cast<QMessageBox*>(d)) {
            seen->text = box->text();
            seen->icon = box->icon();
        }
        // Outside the if, so that a dialog of another kind is closed too and cannot block the
        // test; seen then keeps its defaults.
        d->reject();
    });
}

} // namespace

// All tests share one session and one window, so whatever a test changes in the window itself,
// such as the page or its visibility, it has to put back. Data is put back by init(). Most tests
// change something through the widgets, then compare the client's lists in ctx() and, after Save,
// the server's lists in mainService().
class WolPageTest : public QObject
{
    Q_OBJECT

private:
    // The client's side: its lists already hold edits that have not been saved.
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    // The server's side: edits made in the window show up here only after Save.
    MainStandin& mainService() { return m_session.service<MainStandin>("qv"); }
    GatewayStandin& gateway() { return m_session.service<GatewayStandin>("gw"); }

    template <typename T>
    T* widget(const char* name)
    {
        return m_session.widget<T>(name);
    }
    QPushButton* saveButton() { return widget<QPushButton>("saveButton"); }
    QTableView* view() { return widget<QTableView>("serverWOLEntriesTableView"); }
    // row counts in the view's sorted order, not in the order of ctx()->wolEntries(), so the two
    // must not be mixed.
    QString hostAt(int row) { return view()->model()->index(row, 0).data().toString(); }

    // Also finds entries that are deleted but not yet saved: they stay in the client's list and
    // are only gone from the view. Returns null if no entry has exactly this host.
    QWOLEntryPtr cachedEntry(const QString& host)
    {
        for (const QWOLEntryPtr& entry : ctx()->wolEntries()) {
            if (entry->HostIP() == host)
                return entry;
        }
        return QWOLEntryPtr();
    }

    // The result points into the vector passed in, so callers first copy the server's list into a
    // local and keep it while they use the pointer. Null if no entry has the host.
    const veltrano::thrift::WOLEntry* storedEntry(const std::vector<veltrano::thrift::WOLEntry>& entries,
                                                  const std::string& host)
    {
        auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.HostIP == host; });
        return it == entries.end() ? nullptr : &*it;
    }

    windowtest::WindowSession m_session;
    MainWindow* m_window = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_window = m_session.window();
        QVERIFY(m_session.connect());
        // The tests below need the Wake-on-LAN page to be in use, so the run stops here if the
        // server is not taken to support it.
        QVERIFY(ctx()->isWOLSupported());
    }

    void cleanupTestCase()
    {
        m_session.stop();
    }

    // Every test starts from the stand-in's sample, freshly loaded.
    void init()
    {
        // Reset comes before the reload, as the window would otherwise load what the previous test
        // saved.
        m_session.server().reset();
        QVERIFY(windowtest::reload(m_window));
        QVERIFY(ctx()->isLoggedIn());
        // The row counts in the tests build on these three entries, for instance 4 after one Add.
        QCOMPARE(view()->model()->rowCount(), 3);
    }

    // A load while the window is on screen and the tab hidden: the tab
    // shows the newest list once it is opened, sorted.
    void hiddenTabShowsTheNewestList()
    {
        m_window->switchToPage(veltrano::gui::ServerSettings);
        m_window->show();
        // A widget counts as visible only if its window is too. Without showing the window, the
        // check below would pass whichever tab was open.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QVERIFY(!view()->isVisible());

        auto data = mainService().allData();
        // A copy of a sample entry with a host that sorts before 192.0.2.41. It is appended last,
        // so finding it in row 0 shows that the view sorted the list.
        veltrano::thrift::WOLEntry added = data.wolEntries.front();
        added.id = 0;
        added.HostIP = "0-first.example";
        data.wolEntries.push_back(added);
        mainService().setAllData(data);
        QVERIFY(windowtest::reload(m_window));
        // The client already has the new list while the tab is still closed; the view is checked
        // after the switch.
        QCOMPARE(ctx()->wolEntries().size(), 4);

        m_window->switchToPage(veltrano::gui::ServerAdvancedWOL);
        QVERIFY(view()->isVisible());
        QCOMPARE(view()->model()->rowCount(), 4);
        QCOMPARE(hostAt(0), QStringLiteral("0-first.example"));
        // The window is shared, so later tests get it back hidden and on another page.
        m_window->switchToPage(veltrano::gui::ServerSettings);
        m_window->hide();
    }

    void switchTurnsThePageOff()
    {
        auto* box = widget<QCheckBox>("serverWOLEnableCheckBox");
        auto* entries = widget<QWidget>("serverWOLEntriesWidget");
        auto* proxies = widget<QWidget>("serverWOLProxiesWidget");
        QVERIFY(box->isChecked());
        QVERIFY(entries->isEnabled() && proxies->isEnabled());

        box->setChecked(false);
        QVERIFY(!ctx()->serverConfig()->wolEnabled());
        QVERIFY(!entries->isEnabled() && !proxies->isEnabled());
        QVERIFY(saveButton()->isEnabled());
        // Switching off only disables the page; the entries stay listed.
        QCOMPARE(view()->model()->rowCount(), 3);

        box->setChecked(true);
        QVERIFY(entries->isEnabled() && proxies->isEnabled());
        // Save goes off again once the switch is back at its loaded value, although it was used
        // twice.
        QVERIFY(!saveButton()->isEnabled());
    }

    // Follows entries through lastUpdated(): above 0 as stored on the server, 0 once changed, -1
    // once deleted but not saved.
    void addEditDeleteAndSave()
    {
        auto* addButton = widget<QPushButton>("serverWOLEntriesFrameAddButton");
        auto* editButton = widget<QPushButton>("serverWOLEntriesFrameEditButton");
        auto* deleteButton = widget<QPushButton>("serverWOLEntriesFrameDeleteButton");
        QVERIFY(!editButton->isEnabled() && !deleteButton->isEnabled());

        // Sorted by host: 192.0.2.41, lodz-ws07.example, ws-mueller...
        QCOMPARE(hostAt(0), QStringLiteral("192.0.2.41"));

        // OK without a change marks nothing.
        view()->selectRow(0);
        QVERIFY(editButton->isEnabled() && deleteButton->isEnabled());
        // The handler has to be set before the click, because the dialog opens and closes within
        // click(). The checks after it rely on that.
        windowtest::onNextDialog([](QDialog* d) { fillEntryDialog(d, QString(), QString()); });
        editButton->click();
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(!AppContextQuorvaneAdmin::isWolEntriesModified(ctx()->wolEntries()));

        // The MAC is typed without separators and in lower case; the server check further down
        // expects 00:11:22:33:44:FF.
        windowtest::onNextDialog([](QDialog* d) { fillEntryDialog(d, "new-pc", "0011223344ff"); });
        addButton->click();
        QCOMPARE(view()->model()->rowCount(), 4);
        // new-pc sorts between lodz-ws07.example and the ws-mueller host, hence row 2.
        QCOMPARE(hostAt(2), QStringLiteral("new-pc"));
        QVERIFY(saveButton()->isEnabled());

        // Deleting row 1 leaves nothing selected: the entry that moved up
        // into its place is not taken by a second Delete.
        view()->selectRow(1);
        deleteButton->click();
        QCOMPARE(view()->model()->rowCount(), 3);
        // The deleted entry leaves the view, 4 rows to 3, but stays in the client's list with the
        // mark -1 until Save.
        QCOMPARE(cachedEntry("lodz-ws07.example")->lastUpdated(), qint64(-1));
        QCOMPARE(hostAt(1), QStringLiteral("new-pc"));
        QVERIFY(!view()->selectionModel()->hasSelection());
        QVERIFY(!view()->currentIndex().isValid());
        QVERIFY(!editButton->isEnabled() && !deleteButton->isEnabled());
        // The key is tried as well as the buttons, since a disabled button says nothing about the
        // shortcut. new-pc now sits in row 1 and must survive.
        QTest::keyClick(view(), Qt::Key_Delete);
        QCOMPARE(view()->model()->rowCount(), 3);

        view()->selectRow(0);
        windowtest::onNextDialog([](QDialog* d) { fillEntryDialog(d, QString(), "a4bb6d129f99"); });
        editButton->click();
        QCOMPARE(cachedEntry("192.0.2.41")->MACAddress(), QStringLiteral("A4:BB:6D:12:9F:99"));
        QCOMPARE(cachedEntry("192.0.2.41")->lastUpdated(), qint64(0));

        // Compared as a difference, so the check does not depend on how many saves came before.
        const int saves = mainService().saveAllDataCount();
        saveButton()->click();
        QCOMPARE(mainService().saveAllDataCount(), saves + 1);
        const auto stored = mainService().allData().wolEntries;
        // One added and one deleted gives 3 again, the same as at the start, so the hosts have to
        // be checked one by one as well.
        QCOMPARE(stored.size(), size_t(3));
        QVERIFY(!storedEntry(stored, "lodz-ws07.example"));
        // QVERIFY leaves the test on failure, which keeps the lines below from using a null
        // pointer.
        QVERIFY(storedEntry(stored, "new-pc"));
        QCOMPARE(storedEntry(stored, "new-pc")->MACAddress, std::string("00:11:22:33:44:FF"));
        // The new entry has received an id of its own by being saved.
        QVERIFY(storedEntry(stored, "new-pc")->id > 0);
        QCOMPARE(storedEntry(stored, "192.0.2.41")->MACAddress, std::string("A4:BB:6D:12:9F:99"));
        QVERIFY(!saveButton()->isEnabled());
        QCOMPARE(view()->model()->rowCount(), 3);
    }

    // An edit of one field alone of a stored entry marks the entry changed,
    // and Save sends it with the new value.
    void editOfOneFieldMarksTheEntry_data()
    {
        // QTest runs the test once per row and calls init() before each, so every field is edited
        // on a fresh sample. The field column holds the object name of the line edit.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("host") << "wolHostIPLineEdit" << "renamed-pc.example";
        QTest::newRow("MAC address") << "wolMACLineEdit" << "A4:BB:6D:12:9F:99";
        QTest::newRow("SecureOn password") << "wolSecureOnPasswordLineEdit" << "0A:0B:0C:0D:0E:0F";
    }

    void editOfOneFieldMarksTheEntry()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        auto* editButton = widget<QPushButton>("serverWOLEntriesFrameEditButton");

        // 192.0.2.41, as the server stores it.
        QCOMPARE(hostAt(0), QStringLiteral("192.0.2.41"));
        const QWOLEntryPtr entry = cachedEntry("192.0.2.41");
        QVERIFY(entry && entry->lastUpdated() > 0);
        // The id stays the same whichever field is edited, so it finds the saved entry even after
        // a rename.
        const int id = entry->id();

        view()->selectRow(0);
        windowtest::onNextDialog([field, value](QDialog* d) {
            d->findChild<QLineEdit*>(field)->setText(value);
            okOf(d, "wolEntryButtonBox")->click();
        });
        editButton->click();
        QCOMPARE(entry->lastUpdated(), qint64(0));
        QVERIFY(AppContextQuorvaneAdmin::isWolEntriesModified(ctx()->wolEntries()));
        QVERIFY(saveButton()->isEnabled());

        saveButton()->click();
        const auto stored = mainService().allData().wolEntries;
        const auto saved = std::find_if(stored.begin(), stored.end(), [id](const auto& e) { return e.id == id; });
        QVERIFY(saved != stored.end());
        const std::string expected = value.toStdString();
        // Picks the stored member that belongs to the edited line edit; anything but the host and
        // MAC fields is compared with SecureOnPW.
        QCOMPARE(field == "wolHostIPLineEdit" ? saved->HostIP
                 : field == "wolMACLineEdit"  ? saved->MACAddress
                                              : saved->SecureOnPW,
                 expected);
    }

    // Edit and Delete follow the highlighted row: on after an editor closes
    // with the row still highlighted, off when a new session fills the list
    // with nothing selected.
    void buttonsFollowTheHighlightedRow()
    {
        auto* editButton = widget<QPushButton>("serverWOLEntriesFrameEditButton");
        auto* deleteButton = widget<QPushButton>("serverWOLEntriesFrameDeleteButton");
        view()->selectRow(0);
        windowtest::onNextDialog([](QDialog* d) { fillEntryDialog(d, QString(), "a4bb6d129f98"); });
        editButton->click();
        QCOMPARE(cachedEntry("192.0.2.41")->lastUpdated(), qint64(0));
        QCOMPARE(view()->selectionModel()->selectedRows().size(), 1);
        QVERIFY(editButton->isEnabled() && deleteButton->isEnabled());

        // The edit above is left unsaved on purpose of the check: the new session must start
        // without its selection and with both buttons off.
        m_session.disconnect();
        QVERIFY(!editButton->isEnabled() && !deleteButton->isEnabled());
        QVERIFY(m_session.connect());
        QCOMPARE(view()->model()->rowCount(), 3);
        QVERIFY(!view()->selectionModel()->hasSelection());
        QVERIFY(!editButton->isEnabled() && !deleteButton->isEnabled());
    }

    // Rows 0 and 2 selected, row 1 Ctrl+clicked twice (current, not
    // selected): Delete takes rows 0 and 2, not row 1.
    void deleteTakesEverySelectedRow()
    {
        QItemSelectionModel* selection = view()->selectionModel();
        QAbstractItemModel* model = view()->model();
        // Remembered by host, since the row number changes: row 1 becomes row 0 once its
        // neighbours are gone.
        const QString kept = hostAt(1);
        // Starts with row 0 alone. The toggles then add row 2, add row 1 and take row 1 out again,
        // which leaves 0 and 2 selected while row 1 is current.
        selection->setCurrentIndex(model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        for (const int row : {2, 1, 1})
            selection->setCurrentIndex(model->index(row, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        auto* deleteButton = widget<QPushButton>("serverWOLEntriesFrameDeleteButton");
        QVERIFY(deleteButton->isEnabled());
        deleteButton->click();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(hostAt(0), kept);
        QVERIFY(!selection->hasSelection());
        QVERIFY(saveButton()->isEnabled());
        saveButton()->click();
        const auto stored = mainService().allData().wolEntries;
        QCOMPARE(stored.size(), size_t(1));
        QCOMPARE(QString::fromStdString(stored.front().HostIP), kept);
    }

    void actionsNeedAnEntry()
    {
        const auto before = ctx()->wolEntries();
        // An invalid index takes away the current row, and the selection with it.
        view()->setCurrentIndex(QModelIndex());
        QVERIFY(!view()->selectionModel()->hasSelection());
        QVERIFY(!widget<QPushButton>("serverWOLEntriesFrameEditButton")->isEnabled());
        QVERIFY(!widget<QPushButton>("serverWOLEntriesFrameDeleteButton")->isEnabled());
        // Both keys are sent straight to the list, so they have to cope with a missing entry
        // without help from the disabled buttons.
        QTest::keyClick(view(), Qt::Key_Delete);
        QTest::keyClick(view(), Qt::Key_Return);
        QVERIFY(!AppContextQuorvaneAdmin::isWolEntriesModified(ctx()->wolEntries()));
        QVERIFY(!saveButton()->isEnabled());

        // The context menu offers Add without a current entry, Edit and
        // Delete with one.
        auto menuStates = [this]() {
            QString states;
            // Queued before the menu is asked for, so it runs while the menu is open. states is
            // captured by reference and must be complete when requestContextMenu() returns.
            QTimer::singleShot(0, [&states]() {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                // In a lambda QVERIFY leaves only the lambda. states then stays empty and the
                // comparison outside fails too.
                QVERIFY(menu);
                // The list's own entries; "Sort by" follows every table's.
                for (QAction* action : menu->actions()) {
                    // Each entry gives its first letter and + or - for enabled or not, so an
                    // enabled Add with Edit and Delete disabled reads A+E-D-.
                    if (!action->isSeparator() && !action->menu())
                        states += action->text().left(1) + (action->isEnabled() ? "+" : "-");
                }
                menu->close();
            });
            // A right click asks for the list's menu.
            windowtest::requestContextMenu(view());
            return states;
        };
        QCOMPARE(menuStates(), QStringLiteral("A+E-D-"));
        view()->selectRow(1);
        QCOMPARE(menuStates(), QStringLiteral("A-E+D+"));
    }

    void importSkipsWhatIsThere()
    {
        // A row naming an entry deleted but not saved brings it back.
        view()->selectRow(1);
        QCOMPARE(hostAt(1), QStringLiteral("lodz-ws07.example"));
        QTest::keyClick(view(), Qt::Key_Delete);

        QTemporaryDir dir;
        const QString path = dir.filePath("import.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("00:1a:2b:3c:4d:5e,WS-MUELLER.BÜRO.EXAMPLE\n"
                                  "3c:52:82:e1:70:aa,lodz-ws07.example\n"
                                  "de:ad:be:ef:00:01,new-1\n"
                                  "de:ad:be:ef:00:01,new-1\n"
                                  ",no-mac\n")
                       .toUtf8());
        // Closed first, so that everything is written out before the dialog reads the file.
        file.close();

        windowtest::onNextDialog([path](QDialog* d) {
            auto* dialog = qobject_cast<WOLImportEntriesDialog*>(d);
            QVERIFY(dialog && dialog->loadFile(path));
            // The host with an umlaut is refused as the entry dialog refuses it.
            QCOMPARE(dialog->entries().size(), 3);
            QCOMPARE(dialog->skippedLines().size(), 2);
            QCOMPARE(dialog->skippedLines().first().line, 1);
            dialog->findChild<QPushButton*>("ButtonFrameImportButton")->click();
        });
        widget<QPushButton>("serverWOLEntriesFrameImportCSVPushButton")->click();

        const auto entries = ctx()->wolEntries();
        QCOMPARE(entries.size(), 5);
        QCOMPARE(entries.at(3)->MACAddress(), QStringLiteral("de:ad:be:ef:00:01"));
        QCOMPARE(entries.at(4)->HostIP(), QStringLiteral("new-1"));
        QCOMPARE(cachedEntry("lodz-ws07.example")->lastUpdated(), qint64(0));
        // The upper case shows that the revived entry does not carry the spelling of the file,
        // whereas the added new-1 entries keep their lower case.
        QCOMPARE(cachedEntry("lodz-ws07.example")->MACAddress(), QStringLiteral("3C:52:82:E1:70:AA"));
        QCOMPARE(view()->model()->rowCount(), 5);
        QVERIFY(saveButton()->isEnabled());
    }

    void proxiesTakenOverOnlyWhenAccepted()
    {
        const auto before = ctx()->wolProxies();
        // Copies of the values beside the shared pointers in before: an edit made in place would
        // change what before points to and go unnoticed.
        QList<QWOLProxy> values;
        for (const auto& proxy : before)
            values << *proxy;

        auto addAndClose = [](const char* button) {
            // Two dialogs are nested here. The handler for the inner one is set while the outer
            // one is open, just before Add opens it. The argument "ok" accepts the outer dialog,
            // any other text cancels it.
            windowtest::onNextDialog([button](QDialog* d) {
                windowtest::onNextDialog([](QDialog* inner) {
                    inner->findChild<QLineEdit*>("wolProxyHostLineEdit")->setText("relay-new");
                    okOf(inner, "wolProxyButtonBox")->click();
                });
                d->findChild<QPushButton*>("rdgwWOLProxiesFrameAddButton")->click();
                d->findChild<QDialogButtonBox*>("wolProxiesButtonBox")
                    ->button(QLatin1String(button) == "ok" ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                    ->click();
            });
        };

        addAndClose("cancel");
        widget<QPushButton>("serverWOLProxiesPushButton")->click();
        const auto afterCancel = ctx()->wolProxies();
        QCOMPARE(afterCancel.size(), before.size());
        for (int i = 0; i < before.size(); ++i) {
            // Cancel must leave the very same objects in the list, and the next line checks that
            // their contents are untouched too.
            QVERIFY(afterCancel.at(i) == before.at(i));
            QCOMPARE(*afterCancel.at(i), values.at(i));
        }
        QVERIFY(!saveButton()->isEnabled());

        addAndClose("ok");
        widget<QPushButton>("serverWOLProxiesPushButton")->click();
        QCOMPARE(ctx()->wolProxies().size(), before.size() + 1);
        // Only the host was typed, so port 1444 is what the proxy dialog offers by itself. Both
        // leading numbers are 0 for a proxy not yet saved.
        QCOMPARE(*ctx()->wolProxies().last(), QWOLProxy(0, 0, "relay-new", 1444));
        QVERIFY(saveButton()->isEnabled());

        saveButton()->click();
        const auto stored = mainService().allData().wolProxies;
        QCOMPARE(stored.size(), size_t(before.size() + 1));
        QCOMPARE(stored.back().host, std::string("relay-new"));
        QCOMPARE(int(stored.back().port), 1444);
    }

    void testPacketAsTheServerAnswered()
    {
        // Declared before the dialog, which is given its address, so that it outlives the dialog.
        QWOLEntry entry(0, 0, "pc1", "00:11:22:33:44:55", "01:02:03:04:05:06");
        WOLEntryDialog dialog(&entry, m_window);
        auto* test = dialog.findChild<QPushButton*>("wolTestPushButton");
        QVERIFY(test->isEnabled());

        SeenBox sent;
        recordNextBox(&sent);
        test->click();
        QCOMPARE(sent.text, QStringLiteral("Wake On Lan packet sent, check if destination host has started."));
        QCOMPARE(sent.icon, QMessageBox::Information);
        const auto requests = gateway().wakeOnLanRequests();
        // The first click alone has reached the gateway so far, with the MAC and the SecureOn
        // password unchanged.
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests.back().first, std::string("00:11:22:33:44:55"));
        QCOMPARE(requests.back().second, std::string("01:02:03:04:05:06"));

        // The server answers false: that bool has no fixed meaning, and the
        // call completed, so the packet counts as sent.
        m_session.server().faults().rawReply("gw:testWoL", testWoLReply(false));
        // A fresh record, so that the values from the first box cannot pass for those of the
        // second.
        SeenBox answeredFalse;
        recordNextBox(&answeredFalse);
        test->click();
        QCOMPARE(answeredFalse.icon, QMessageBox::Information);
        QCOMPARE(answeredFalse.text,
                 QStringLiteral("Wake On Lan packet sent, check if destination host has started."));
        QVERIFY(ctx()->isLoggedIn());
        // Testing works on the entry without changing it; OK was never pressed.
        QCOMPARE(entry, QWOLEntry(0, 0, "pc1", "00:11:22:33:44:55", "01:02:03:04:05:06"));
    }
};

// Creates the application object the widgets need and runs the test class. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WolPageTest)
#include "tst_wolpage.moc"
