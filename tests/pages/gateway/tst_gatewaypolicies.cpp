// The client and server policy tabs of the RD Gateway page against the
// stand-in: create, edit, delete and move through the editors and the
// actions, the order numbers, the selection across refills, the context
// menu, and one save that reaches the stand-in with the change markers.

#include "GatewayTestSupport.h"

#include "clientpolicydialog.h"
#include "serverpolicyaddress.h"
#include "serverpolicydialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QScopeGuard>

#include <map>
#include <utility>
#include <vector>

using quorvane::standin::CallValue;
using veltrano::gui::ClientPolicyDialog;
using veltrano::gui::ServerPolicyDialog;
using veltrano::thrift::common::ConnectionAuthorizationPolicy;
using veltrano::thrift::common::ResourceAuthorizationPolicy;

namespace {

// Searches the whole tree below parent, not just direct children. A missing name ends the run
// through qFatal(), so callers use the result without a null check.
template <class T>
T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// Clicking through this button respects its state: QAbstractButton::click() does nothing while the
// button is disabled. The port list test relies on that to show that a refused entry leaves the
// dialog open.
QPushButton* okButton(QWidget* dialog)
{
    return child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
}

// Builds a policy as the server would hold it. The __set_ calls also raise the matching __isset
// flags, which a plain assignment would leave alone. The lastUpdated value is deliberately not 0
// or -1, so a test can tell an untouched policy from one marked as changed or deleted.
ConnectionAuthorizationPolicy clientPolicy(int uid, const std::string& name, int order,
                                           std::vector<std::string> users = {"EXAMPLE\\Domain Users"})
{
    ConnectionAuthorizationPolicy p;
    p.__set_uid(uid);
    p.__set_policyName(name);
    p.__set_policyOrder(static_cast<int16_t>(order));
    p.__set_enabled(true);
    p.__set_methodes(1);
    p.__set_userGroupMemebership(std::move(users));
    p.__set_redirection(1);
    p.__set_lastUpdated(1700000000);
    return p;
}

// What one sent policy said, by name.
struct Sent {
    // Filled for client policies; a server policy leaves it at 0 because sentPolicies() reads no
    // order for it.
    int order = 0;
    // The lastUpdated value as sent: 0 for a new or changed policy, -1 for a deleted one, and the
    // server's own value for one nobody touched.
    qint64 marker = 0;
    bool enabled = false;
    int uid = 0;
    // Ports and servers are filled for server policies and stay empty for client ones.
    QString ports;
    QStringList servers;
};

QStringList texts(const CallValue& list)
{
    QStringList result;
    for (const CallValue& item : list.items)
        result << QString::fromStdString(item.text);
    return result;
}

// The client (field 1) or server (field 2) policies of the last saveConfig.
std::map<QString, Sent> sentPolicies(quorvane::standin::StandinJournal& journal, int16_t field)
{
    std::map<QString, Sent> result;
    // Takes the most recent save, so a test must have saved before it calls this.
    const quorvane::standin::JournalEntry call = journal.last("gw:saveConfig");
    // The indices below are field numbers of the sent structures, not positions in a list.
    const CallValue& config = call.arguments[2];
    for (const CallValue& policy : config[field].items) {
        Sent sent;
        sent.uid = int(policy[1].number);
        // Both kinds of policy share the first fields, but the change marker sits in field 10 for
        // client policies and in field 8 for server policies. Reading the wrong one would compare
        // an unrelated value.
        if (field == 1) {
            sent.order = int(policy[3].number);
            sent.enabled = policy[4].boolean;
            sent.marker = policy[10].number;
        } else {
            sent.enabled = policy[4].boolean;
            sent.servers = texts(policy[6]);
            sent.ports = QString::fromStdString(policy[7].text);
            sent.marker = policy[8].number;
        }
        // Keyed by name, so two sent policies with the same name would collapse into one. The size
        // checks in the tests therefore count distinct names, deleted policies included.
        result[QString::fromStdString(policy[2].text)] = sent;
    }
    return result;
}

} // namespace

// Drives the two policy tables through one window that lives for the whole run. A test changes
// policies through dialogs and actions, checks what the tables show, and then, where it saves,
// reads the journal to see what was sent. Shown state and sent state differ on purpose: a deleted
// policy leaves the table at once but still travels with the save.
class GatewayPoliciesTest : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests: started once in initTestCase(), connected and disconnected around each
    // test, stopped in cleanupTestCase().
    gatewaytest::WindowFixture m_window;

    QTableView* clientView() { return m_window.widget<QTableView>("page3_capsListe"); }
    QTableView* serverView() { return m_window.widget<QTableView>("page4_rapsListe"); }

    // The shown row of a policy by its name (column 1 for client policies,
    // 0 for server policies), -1 when hidden.
    static int rowOf(QTableView* view, int column, const QString& name)
    {
        // Walks the view's own model, so the result is a row as shown, after sorting, and can be
        // handed to selectRow() directly. With equal names the first one shown wins.
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (view->model()->index(row, column).data().toString() == name)
                return row;
        }
        return -1;
    }
    // Client policy name -> order as shown.
    QMap<QString, int> shownOrders()
    {
        // Reads column 0 as the order and column 1 as the name. The map sorts by name, so a
        // comparison with it says nothing about the sequence of rows.
        QMap<QString, int> orders;
        QAbstractItemModel* model = clientView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            orders[model->index(row, 1).data().toString()] = model->index(row, 0).data().toInt();
        return orders;
    }
    // Reports the current row, which is not the same as the selected row: a row can be current
    // without being selected. Returns an empty string when there is no current row.
    QString currentName(QTableView* view, int column)
    {
        const QModelIndex current = view->currentIndex();
        return current.isValid() ? view->model()->index(current.row(), column).data().toString() : QString();
    }
    // QVERIFY2 leaves the function it stands in, so a missing name is recorded as a failure and
    // ends this helper, while the calling test runs on.
    void selectClient(const QString& name)
    {
        const int row = rowOf(clientView(), 1, name);
        QVERIFY2(row >= 0, qPrintable(name));
        clientView()->selectRow(row);
    }
    void selectServer(const QString& name)
    {
        const int row = rowOf(serverView(), 0, name);
        QVERIFY2(row >= 0, qPrintable(name));
        serverView()->selectRow(row);
    }
    bool saveEnabled() { return m_window.widget<QPushButton>("saveButton")->isEnabled(); }
    // Loads a gateway configuration of five client policies, orders 1 to 5.
    void loadFivePolicies()
    {
        auto config = m_window.standin().config();
        config.connectionAuthorizations.clear();
        for (int order = 1; order <= 5; ++order)
            config.connectionAuthorizations.push_back(clientPolicy(300 + order, "P" + std::to_string(order), order));
        m_window.standin().setConfig(config);
        QVERIFY(windowtest::reload(m_window.window()));
    }

private slots:
    void initTestCase()
    {
        m_window.start();
        QVERIFY(m_window.window());
    }
    void cleanupTestCase() { m_window.stop(); }
    void init()
    {
        // The reset has to come before the connect, because connecting loads the configuration. In
        // the other order the window would show what the previous test left on the server.
        m_window.fixture().server().reset();
        QVERIFY(m_window.connectWindow());
    }
    // Qt Test runs this after a failed test too, so the next init() starts from a disconnected
    // window.
    void cleanup() { m_window.disconnect(); }

    void clientPolicyEditsReachTheServer();
    void deletesCloseTheGap();
    void rowActionsNeedASelectedRow();
    void contextMenuAndMovesAtTheEdges();
    void cancelledEditorChangesNothing();
    void movesFollowTheOrderWhateverTheSort();
    void serverPolicyEditsReachTheServer();
    void summaryAndDetailsShowTextNotMarkup();
    void hiddenTableShowsTheLatestList_data();
    void hiddenTableShowsTheLatestList();
};

// Runs create, move, delete and edit one after another and saves once at the end, so the sent list
// has to carry all the changes together. Later steps depend on the order numbers left by earlier
// ones.
void GatewayPoliciesTest::clientPolicyEditsReachTheServer()
{
    const QString first = QStringLiteral("Alle Mitarbeiter – Passwort");
    const QString second = QStringLiteral("Externe Dienstleister");
    const QString smartcard = QStringLiteral("Smartcard-Administratoren");
    // The stand-in's orders have a gap: 1, 2, 4.
    QCOMPARE(shownOrders(), (QMap<QString, int>{{first, 1}, {second, 2}, {smartcard, 4}}));
    QVERIFY(!saveEnabled());
    // The order column is wide enough for its header ("Order", not "rde").
    QVERIFY(clientView()->columnWidth(0) >= clientView()->horizontalHeader()->sectionSizeHint(0));

    // Create: the next order after the largest.
    bool seen = false;
    // The checks after the click depend on code that runs inside the dialogs. These flags make the
    // test fail if a dialog did not open, instead of passing over steps that were not run.
    bool pickerSeen = false;
    QString orderShown;
    // Has to be set up before the button is clicked: the handler runs while the click is still
    // being handled, and click() returns after the dialog has closed. That is why the lambda may
    // capture locals by reference and the results can be read right after the click.
    gatewaytest::whenModal<ClientPolicyDialog>(
        [&](ClientPolicyDialog* dialog) {
            orderShown = child<QLabel>(dialog, "policyOrderNumberLabel")->text();
            child<QLineEdit>(dialog, "policyNameEdit")->setText(QStringLiteral("Neu"));
            // The same pattern one level deeper: the picker opens from the next click, so its
            // answer is prepared first.
            gatewaytest::pickInPicker(QStringLiteral("users"), &pickerSeen);
            child<QPushButton>(dialog, "userGroupAddGroup")->click();
            okButton(dialog)->click();
            // If OK was refused, the dialog would stay open and the click that opened it would not
            // return. Rejecting it lets the test go on to the comparisons below and fail there.
            if (dialog->isVisible())
                dialog->reject();
        },
        &seen);
    m_window.widget<QPushButton>("page3_createCapButton")->click();
    QVERIFY(seen);
    QVERIFY(pickerSeen);
    // The largest order is 4, so the new policy gets 5. Counting the three policies would have
    // given 4, which is already taken.
    QCOMPARE(orderShown, QStringLiteral("5"));
    QCOMPARE(shownOrders().value(QStringLiteral("Neu")), 5);
    QVERIFY(saveEnabled());

    // Move up swaps with the neighbour; the selection stays on the policy.
    selectClient(QStringLiteral("Neu"));
    m_window.action("rdgwClientPolicyMoveUpAction")->trigger();
    // Neu goes from 5 to 4 and the smartcard policy from 4 to 5. Two policies change although one
    // was moved, and both must be saved.
    QCOMPARE(shownOrders().value(QStringLiteral("Neu")), 4);
    QCOMPARE(shownOrders().value(smartcard), 5);
    QCOMPARE(currentName(clientView(), 1), QStringLiteral("Neu"));
    // Moving towards the gap finds no neighbour.
    m_window.action("rdgwClientPolicyMoveUpAction")->trigger();
    // Neu stands at 4 and order 3 is free, so there is nobody to swap with. The policy neither
    // takes the free number nor jumps past the policy at 2.
    QCOMPARE(shownOrders().value(QStringLiteral("Neu")), 4);

    // Delete the first: the one behind it moves up.
    selectClient(first);
    m_window.action("rdgwClientPolicyDeleteAction")->trigger();
    QCOMPARE(rowOf(clientView(), 1, first), -1);
    // Closing up stops at the first free number. After the delete the orders 2, 4 and 5 become 1,
    // 4 and 5: the policy at 2 follows directly and moves up, while those behind the gap keep
    // their numbers.
    QCOMPARE(shownOrders().value(second), 1);

    // Edit through the editor on a copy.
    selectClient(second);
    seen = false;
    gatewaytest::whenModal<ClientPolicyDialog>(
        [](ClientPolicyDialog* dialog) {
            // The change is the enabled flag, which neither the move nor the delete touches, so
            // its value in the sent policy can come from this edit alone.
            child<QCheckBox>(dialog, "enablePolicy")->setChecked(false);
            okButton(dialog)->click();
        },
        &seen);
    m_window.action("rdgwClientPolicyEditAction")->trigger();
    QVERIFY(seen);
    // The summary still describes a picked policy after the editor has closed, so the edit did not
    // lose the selection.
    QVERIFY(m_window.widget<QTextBrowser>("page3_capSummary")->toPlainText().contains(
        QStringLiteral("EXAMPLE\\Büro Köln")));

    QVERIFY(m_window.save());
    const auto sent = sentPolicies(m_window.journal(), 1);
    // Three live policies and the deleted one. The deletion reaches the server as a policy marked
    // -1, not as an entry left out.
    QCOMPARE(int(sent.size()), 4);
    QCOMPARE(sent.at(first).marker, qint64(-1));
    QCOMPARE(sent.at(second).order, 1);
    QCOMPARE(sent.at(second).marker, qint64(0));
    QCOMPARE(sent.at(second).enabled, false);
    QCOMPARE(sent.at(smartcard).order, 5);
    // Nobody opened this policy in the editor. It was renumbered by the swap with Neu, and that
    // alone has to mark it as changed, or its new order would be lost on the server.
    QCOMPARE(sent.at(smartcard).marker, qint64(0));
    QCOMPARE(sent.at(QStringLiteral("Neu")).order, 4);
    QCOMPARE(sent.at(QStringLiteral("Neu")).marker, qint64(0));
    // A policy the server has not stored yet goes out with uid 0.
    QCOMPARE(sent.at(QStringLiteral("Neu")).uid, 0);

    // The reload shows the server's state and has nothing to save.
    QCOMPARE(shownOrders(), (QMap<QString, int>{{second, 1}, {QStringLiteral("Neu"), 4}, {smartcard, 5}}));
    // The gap between 1 and 4 survives the save: numbers are not packed together on the way.
    QVERIFY(!saveEnabled());
}

// A view keeps two separate things, the current row and the selected rows. The test forces them
// apart in both ways, never selected and deselected again, and checks that summary, details and
// row actions follow the selection.
void GatewayPoliciesTest::rowActionsNeedASelectedRow()
{
    loadFivePolicies();
    // Nothing picked: no summary, no details, even with a current row.
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewayServerPolicies));
    // NoUpdate moves the current index without selecting anything, a state that selectRow() cannot
    // produce.
    serverView()->selectionModel()->setCurrentIndex(serverView()->model()->index(0, 0),
                                                    QItemSelectionModel::NoUpdate);
    QVERIFY(serverView()->currentIndex().isValid());
    // isHidden() reports whether this widget itself was hidden, so the result does not depend on
    // the window being on screen.
    QVERIFY(m_window.widget<QWidget>("page4_statusFrame")->isHidden());
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewayClientPolicies));
    clientView()->selectionModel()->setCurrentIndex(clientView()->model()->index(0, 0),
                                                    QItemSelectionModel::NoUpdate);
    QVERIFY(m_window.widget<QTextBrowser>("page3_capSummary")->toPlainText().isEmpty());

    // P2 picked, then unpicked (Ctrl+click): P2 stays the current row but is
    // not selected. The row actions reach no policy.
    selectClient(QStringLiteral("P2"));
    QVERIFY(!m_window.widget<QTextBrowser>("page3_capSummary")->toPlainText().isEmpty());
    const QModelIndex p2 = clientView()->model()->index(rowOf(clientView(), 1, QStringLiteral("P2")), 0);
    // Rows extends the deselection from the one index to the whole row. The current index is left
    // where it was, which the next check confirms.
    clientView()->selectionModel()->select(p2, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    QCOMPARE(clientView()->currentIndex().row(), p2.row());
    QVERIFY(m_window.widget<QTextBrowser>("page3_capSummary")->toPlainText().isEmpty());
    // Each action is triggered without asking whether it is enabled. What counts is the outcome
    // below: orders unchanged and nothing to save.
    for (const char* action : {"rdgwClientPolicyDeleteAction", "rdgwClientPolicyMoveUpAction",
                               "rdgwClientPolicyMoveDownAction"})
        m_window.action(action)->trigger();
    QCOMPARE(shownOrders(), (QMap<QString, int>{{"P1", 1}, {"P2", 2}, {"P3", 3}, {"P4", 4}, {"P5", 5}}));
    QVERIFY(!saveEnabled());

    // The picked row is the one acted on.
    selectClient(QStringLiteral("P4"));
    m_window.action("rdgwClientPolicyDeleteAction")->trigger();
    // P4 is gone and P5 moves from 5 to 4, so the delete hit the selected row.
    QCOMPARE(shownOrders(), (QMap<QString, int>{{"P1", 1}, {"P2", 2}, {"P3", 3}, {"P5", 4}}));
}

void GatewayPoliciesTest::deletesCloseTheGap()
{
    loadFivePolicies();
    selectClient(QStringLiteral("P3"));
    m_window.action("rdgwClientPolicyDeleteAction")->trigger();
    // With no gap in the numbers, everyone behind P3 moves up by one: P4 from 4 to 3 and P5 from 5
    // to 4.
    QCOMPARE(shownOrders(),
             (QMap<QString, int>{{"P1", 1}, {"P2", 2}, {"P4", 3}, {"P5", 4}}));
    QVERIFY(saveEnabled());
    selectClient(QStringLiteral("P2"));
    m_window.action("rdgwClientPolicyDeleteAction")->trigger();
    // P3 is still held for the save at this point but must not take part in the renumbering.
    // Deleting P2 brings P4 from 3 to 2 and P5 from 4 to 3.
    QCOMPARE(shownOrders(), (QMap<QString, int>{{"P1", 1}, {"P4", 2}, {"P5", 3}}));

    // A new policy follows the largest live order; the deleted ones do not
    // count.
    bool seen = false;
    QString orderShown;
    gatewaytest::whenModal<ClientPolicyDialog>(
        [&](ClientPolicyDialog* dialog) {
            orderShown = child<QLabel>(dialog, "policyOrderNumberLabel")->text();
            // The dialog is opened just to read the number it offers. Rejecting it adds no policy,
            // so the save below carries the two deletions and the renumbering.
            dialog->reject();
        },
        &seen);
    m_window.widget<QPushButton>("page3_createCapButton")->click();
    QVERIFY(seen);
    // The largest live order is 3, so 4 is offered. Counting the two deleted policies would give a
    // higher number.
    QCOMPARE(orderShown, QStringLiteral("4"));

    QVERIFY(m_window.save());
    const auto sent = sentPolicies(m_window.journal(), 1);
    QCOMPARE(sent.at(QStringLiteral("P3")).marker, qint64(-1));
    QCOMPARE(sent.at(QStringLiteral("P2")).marker, qint64(-1));
    // P1 stood in front of both deletions and was not renumbered, so it goes back with the marker
    // that clientPolicy() gave it.
    QCOMPARE(sent.at(QStringLiteral("P1")).marker, qint64(1700000000));
    QCOMPARE(sent.at(QStringLiteral("P4")).order, 2);
    QCOMPARE(sent.at(QStringLiteral("P5")).order, 3);
}

// The first and last policy lack a neighbour on one side. The test checks that the menu shows this
// and that a move into the void changes nothing.
void GatewayPoliciesTest::contextMenuAndMovesAtTheEdges()
{
    loadFivePolicies();
    const QStringList firstRow{"Edit:on", "Delete:on", "Move up:off", "Move down:on"};
    const QStringList lastRow{"Edit:on", "Delete:on", "Move up:on", "Move down:off"};
    const std::vector<std::pair<QString, QStringList>> cases{{QStringLiteral("P1"), firstRow},
                                                             {QStringLiteral("P5"), lastRow}};
    for (const auto& [name, expected] : cases) {
        selectClient(name);
        bool seen = false;
        QStringList entries;
        // The popup handler is set up before the signal for the same reason as the dialog
        // handlers: it has to be waiting when the menu opens.
        gatewaytest::whenPopup([&](QMenu* menu) { entries = gatewaytest::menuEntries(menu); }, &seen);
        // The signal is sent by hand with the same point for both cases, yet the expected entries
        // differ. The menu therefore has to follow the selected policy and not the position.
        emit clientView()->customContextMenuRequested(QPoint(1, 1));
        QVERIFY(seen);
        QCOMPARE(entries, expected);
    }

    // Down from the last row finds no neighbour: nothing to save.
    m_window.action("rdgwClientPolicyMoveDownAction")->trigger();
    QCOMPARE(shownOrders().value(QStringLiteral("P5")), 5);
    QVERIFY(!saveEnabled());
    // Two moves up carry the same policy two places.
    m_window.action("rdgwClientPolicyMoveUpAction")->trigger();
    // The second move works because the selection goes with the policy: P5 swaps with P4 to reach
    // 4, then with P3 to reach 3. A selection left on the old row would point at P4 and move that
    // one back up.
    m_window.action("rdgwClientPolicyMoveUpAction")->trigger();
    QCOMPARE(shownOrders(), (QMap<QString, int>{{"P1", 1}, {"P2", 2}, {"P5", 3}, {"P3", 4}, {"P4", 5}}));
    QCOMPARE(currentName(clientView(), 1), QStringLiteral("P5"));

    // Without a current row no menu opens and the actions do nothing.
    clientView()->selectionModel()->clear();
    // Sets both parts to nothing, selection and current index, in contrast to the deselected row
    // that stays current in rowActionsNeedASelectedRow().
    clientView()->setCurrentIndex(QModelIndex());
    m_window.action("rdgwClientPolicyDeleteAction")->trigger();
    QCOMPARE(shownOrders().size(), 5);
}

// Covers two ways of leaving an editor without a change: Cancel after typing, and OK without
// typing. Both have to leave Save off.
void GatewayPoliciesTest::cancelledEditorChangesNothing()
{
    selectServer(QStringLiteral("Terminalserver Büro"));
    bool seen = false;
    gatewaytest::whenModal<ServerPolicyDialog>(
        [](ServerPolicyDialog* dialog) {
            // The new name is typed and then dropped. If the editor worked on the live policy, the
            // old name would be missing from the table below.
            child<QLineEdit>(dialog, "policyNameEdit")->setText(QStringLiteral("Anders"));
            dialog->reject();
        },
        &seen);
    m_window.action("rdgwServerPolicyEditAction")->trigger();
    QVERIFY(seen);
    QVERIFY(rowOf(serverView(), 0, QStringLiteral("Terminalserver Büro")) >= 0);
    QVERIFY(!saveEnabled());

    // OK without a change marks nothing: Save stays off, and a later save
    // sends the policies with the marks the server gave them.
    seen = false;
    gatewaytest::whenModal<ClientPolicyDialog>([](ClientPolicyDialog* dialog) { okButton(dialog)->click(); }, &seen);
    // Sends the view's signal directly, so the editor opens without a real mouse event.
    emit clientView()->doubleClicked(clientView()->model()->index(0, 0));
    QVERIFY(seen);
    QVERIFY(!saveEnabled());
    seen = false;
    gatewaytest::whenModal<ServerPolicyDialog>([](ServerPolicyDialog* dialog) { okButton(dialog)->click(); }, &seen);
    // Relies on the server policy selected at the start of the test, which is still selected
    // because the cancelled edit changed nothing.
    m_window.action("rdgwServerPolicyEditAction")->trigger();
    QVERIFY(seen);
    QVERIFY(!saveEnabled());
    // Looks at the held policies directly, since no save has been made and the journal has nothing
    // to read. A lastUpdated of 0 is the mark of a change, so one zero here would mean that OK
    // marked an untouched policy.
    for (const auto& policy : veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->rdgwClientPolicies())
        QVERIFY2(policy->lastUpdated() != 0, qPrintable(policy->policyName()));
    for (const auto& policy : veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->rdgwServerPolicies())
        QVERIFY2(policy->lastUpdated() != 0, qPrintable(policy->policyName()));
}

void GatewayPoliciesTest::movesFollowTheOrderWhateverTheSort()
{
    // Orders 1 to 5 named backwards, the view sorted by name: the first row
    // shown holds the last order, the last row the first.
    auto config = m_window.standin().config();
    // The resulting pairs are E=1, D=2, C=3, B=4 and A=5, so that the name order is the exact
    // reverse of the policy order.
    config.connectionAuthorizations.clear();
    const char* const names[] = {"E", "D", "C", "B", "A"};
    for (int order = 1; order <= 5; ++order)
        config.connectionAuthorizations.push_back(clientPolicy(300 + order, names[order - 1], order));
    m_window.standin().setConfig(config);
    QVERIFY(windowtest::reload(m_window.window()));
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewayClientPolicies));
    clientView()->sortByColumn(1, Qt::AscendingOrder);
    QCOMPARE(clientView()->model()->index(0, 1).data().toString(), QStringLiteral("A"));

    // The expected states follow the order number, not the row. A is shown at the top but has the
    // largest order, so it can move up and not down; E at the bottom is the opposite. C, in the
    // middle either way, can do both.
    const std::vector<std::pair<QString, QStringList>> cases{
        {QStringLiteral("A"), {"Edit:on", "Delete:on", "Move up:on", "Move down:off"}},
        {QStringLiteral("E"), {"Edit:on", "Delete:on", "Move up:off", "Move down:on"}},
        {QStringLiteral("C"), {"Edit:on", "Delete:on", "Move up:on", "Move down:on"}}};
    for (const auto& [name, expected] : cases) {
        selectClient(name);
        bool seen = false;
        QStringList entries;
        gatewaytest::whenPopup([&](QMenu* menu) { entries = gatewaytest::menuEntries(menu); }, &seen);
        emit clientView()->customContextMenuRequested(QPoint(1, 1));
        QVERIFY(seen);
        QCOMPARE(entries, expected);
    }

    // The enabled Move down of the last row shown moves its policy.
    selectClient(QStringLiteral("E"));
    m_window.action("rdgwClientPolicyMoveDownAction")->trigger();
    // E swaps orders with D, from 1 to 2, although no row is shown below it. A move that went by
    // rows would have found no neighbour here.
    QCOMPARE(shownOrders(), (QMap<QString, int>{{"E", 2}, {"D", 1}, {"C", 3}, {"B", 4}, {"A", 5}}));
    QVERIFY(saveEnabled());
}

// Carries a create with nested dialogs, a rename and a delete into one save. Server policies have
// no order to follow; the checks look at the name order of the table, the details pane and the
// markers sent.
void GatewayPoliciesTest::serverPolicyEditsReachTheServer()
{
    // Create with users, a server address and two ports.
    bool seen = false;
    // Collects the reason shown for each refused port list. An empty entry stands for a list that
    // was wrongly accepted.
    QStringList refusals;
    gatewaytest::whenModal<ServerPolicyDialog>(
        [&refusals](ServerPolicyDialog* dialog) {
            child<QLineEdit>(dialog, "policyNameEdit")->setText(QStringLiteral("Labor 2"));
            child<QLineEdit>(dialog, "policyDescriptionEdit")->setText(QStringLiteral("<b>neu</b>"));
            gatewaytest::pickInPicker(QStringLiteral("users"));
            child<QPushButton>(dialog, "userGroupAdd")->click();
            // A dialog opened from within a dialog, prepared before its button is clicked. No flag
            // is passed here; the address shown in the details later proves that it ran.
            gatewaytest::whenModal<ServerPolicyAddress>([](ServerPolicyAddress* address) {
                child<QLineEdit>(address, "address")->setText(QStringLiteral("rdsh09.example.org"));
                okButton(address)->click();
            });
            child<QPushButton>(dialog, "computeIpAddIp")->click();
            // The custom ports as typed: a comma and a half-typed list hold
            // OK with the reason in the dialog.
            child<QRadioButton>(dialog, "portAllowCustom")->setChecked(true);
            auto* ports = child<QLineEdit>(dialog, "portAllowCustomEdit");
            // Sends key events, so the text passes through the field's own input handling as real
            // typing does. setText() would bypass a validator.
            QTest::keyClicks(ports, QStringLiteral("3389,3390"));
            refusals << (okButton(dialog)->isEnabled() ? QString() : dialog->errorMessage());
            // Expected to do nothing because OK is disabled. If it did close the dialog, the
            // policy would be created with the refused list.
            okButton(dialog)->click();
            ports->clear();
            QTest::keyClicks(ports, QStringLiteral("3389;3390;"));
            refusals << (okButton(dialog)->isEnabled() ? QString() : dialog->errorMessage());
            // Removes the trailing semicolon, which leaves the complete list 3389;3390 and makes
            // OK available again.
            QTest::keyClick(ports, Qt::Key_Backspace);
            okButton(dialog)->click();
            if (dialog->isVisible())
                dialog->reject();
        },
        &seen);
    m_window.widget<QPushButton>("page4_createRapButton")->click();
    QVERIFY(seen);
    // Compares with the dialog's own function, so a reworded message needs no change here.
    QCOMPARE(refusals, (QStringList{ServerPolicyDialog::portListProblem(QStringLiteral("3389,3390")),
                                    ServerPolicyDialog::portListProblem(QStringLiteral("3389;3390;"))}));
    // The comparison above would also hold if both sides were empty, that is, if neither list was
    // refused. This rules that out.
    QVERIFY(!refusals.contains(QString()));
    selectServer(QStringLiteral("Labor 2"));
    QCOMPARE(m_window.widget<QLabel>("page4_descriptionText")->text(), QStringLiteral("<b>neu</b>"));
    QCOMPARE(m_window.widget<QLabel>("page4_allowedPortText")->text(), QStringLiteral("3389;3390"));
    QCOMPARE(m_window.widget<QLabel>("page4_resourcesPortText")->text(), QStringLiteral("rdsh09.example.org"));

    // Renaming moves the policy in the name order; selection and details go
    // with it.
    selectServer(QStringLiteral("Terminalserver Büro"));
    seen = false;
    gatewaytest::whenModal<ServerPolicyDialog>(
        [](ServerPolicyDialog* dialog) {
            // The new name belongs in front of the other policies, so the edited row has to move
            // to row 0 while it is selected.
            child<QLineEdit>(dialog, "policyNameEdit")->setText(QStringLiteral("A-Terminalserver"));
            okButton(dialog)->click();
        },
        &seen);
    m_window.action("rdgwServerPolicyEditAction")->trigger();
    QVERIFY(seen);
    QCOMPARE(rowOf(serverView(), 0, QStringLiteral("A-Terminalserver")), 0);
    QCOMPARE(currentName(serverView(), 0), QStringLiteral("A-Terminalserver"));
    QCOMPARE(m_window.widget<QLabel>("page4_resourcesPortText")->text(),
             QStringLiteral("rdsh01.example.org;rdsh02.example.org"));

    selectServer(QStringLiteral("Alle Ziele (Administratoren)"));
    m_window.action("rdgwServerPolicyDeleteAction")->trigger();
    QCOMPARE(rowOf(serverView(), 0, QStringLiteral("Alle Ziele (Administratoren)")), -1);
    // Deleting the selected policy leaves nothing picked, so its details must go as well.
    QVERIFY(m_window.widget<QWidget>("page4_statusFrame")->isHidden());

    QVERIFY(m_window.save());
    const auto sent = sentPolicies(m_window.journal(), 2);
    QCOMPARE(int(sent.size()), 4);
    QCOMPARE(sent.at(QStringLiteral("Labor 2")).marker, qint64(0));
    QCOMPARE(sent.at(QStringLiteral("Labor 2")).uid, 0);
    QCOMPARE(sent.at(QStringLiteral("Labor 2")).enabled, true);
    QCOMPARE(sent.at(QStringLiteral("Labor 2")).ports, QStringLiteral("3389;3390"));
    QCOMPARE(sent.at(QStringLiteral("Labor 2")).servers, QStringList{QStringLiteral("rdsh09.example.org")});
    QCOMPARE(sent.at(QStringLiteral("A-Terminalserver")).marker, qint64(0));
    // The rename keeps the uid, so the server can recognise the policy under its new name.
    QCOMPARE(sent.at(QStringLiteral("A-Terminalserver")).uid, 201);
    QCOMPARE(sent.at(QStringLiteral("Alle Ziele (Administratoren)")).marker, qint64(-1));
    // Nobody touched this policy, so it goes back with the server's own marker, which is neither 0
    // nor -1.
    QVERIFY(sent.at(QStringLiteral("Labor-Arbeitsplätze")).marker > 0);
    QCOMPARE(m_window.standin().config().resourceAuthorizations.size(), size_t(3));
}

// Puts tags into each text an administrator can enter and checks that they appear as typed. Text
// taken as HTML would lose its tags or load what they name.
void GatewayPoliciesTest::summaryAndDetailsShowTextNotMarkup()
{
    auto config = m_window.standin().config();
    config.connectionAuthorizations = {clientPolicy(401, "<b>Fett</b>", 1, {"EXAMPLE\\<b>Gruppe</b>"})};
    config.connectionAuthorizations[0].__set_clientComputerGroupMembership({"<i>10.0.0.0/8</i>"});
    ResourceAuthorizationPolicy server;
    server.__set_uid(402);
    server.__set_policyName("<b>Ziel</b>");
    server.__set_policyDescription("<img src=x>Beschreibung");
    server.__set_enabled(true);
    server.__set_userGroups({"EXAMPLE\\<u>Team</u>"});
    server.__set_computerIps({"<s>rdsh</s>"});
    server.__set_portList("");
    server.__set_lastUpdated(1700000000);
    config.resourceAuthorizations = {server};
    m_window.standin().setConfig(config);
    QVERIFY(windowtest::reload(m_window.window()));

    selectClient(QStringLiteral("<b>Fett</b>"));
    // toPlainText() gives the text after parsing. Had the summary taken the names as HTML, the
    // tags would be gone and the checks below would fail.
    const QString summary = m_window.widget<QTextBrowser>("page3_capSummary")->toPlainText();
    QVERIFY2(summary.contains(QStringLiteral("EXAMPLE\\<b>Gruppe</b>")), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("<i>10.0.0.0/8</i>")), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("password")), qPrintable(summary));

    selectServer(QStringLiteral("<b>Ziel</b>"));
    // text() returns what was set even when a label renders it as HTML, so comparing texts proves
    // nothing about the display. The format has to be checked by itself; the default would detect
    // the tags and render them.
    for (const char* name : {"page4_descriptionText", "page4_resourcesPortText", "page4_allowedPortText"})
        QCOMPARE(m_window.widget<QLabel>(name)->textFormat(), Qt::PlainText);
    QCOMPARE(m_window.widget<QLabel>("page4_descriptionText")->text(), QStringLiteral("<img src=x>Beschreibung"));
    QCOMPARE(m_window.widget<QLabel>("page4_resourcesPortText")->text(), QStringLiteral("<s>rdsh</s>"));
    QCOMPARE(m_window.widget<QLabel>("page4_allowedPortText")->text(), QStringLiteral("any"));
    QCOMPARE(m_window.widget<QListView>("page4_userGroupList")->model()->index(0, 0).data().toString(),
             QStringLiteral("EXAMPLE\\<u>Team</u>"));
}


void GatewayPoliciesTest::hiddenTableShowsTheLatestList_data()
{
    // True loads through a Refresh after the table has been on screen; false loads through a new
    // connection with the table not shown before.
    QTest::addColumn<bool>("refresh");
    QTest::newRow("shown, hidden, refreshed, shown again") << true;
    QTest::newRow("first shown after a reconnect") << false;
}

// A table whose tab is hidden while a load fills it shows the loaded list
// when the tab is shown: after a Refresh, and after a Disconnect and a
// Connect in the same window.
void GatewayPoliciesTest::hiddenTableShowsTheLatestList()
{
    QFETCH(bool, refresh);
    // isVisible() is true just for widgets whose window is on screen, so this test, unlike the
    // others, needs the window shown.
    QVERIFY(m_window.showActive());
    // A failed check returns from the test early. The guard hides the window on that path as well.
    const auto hide = qScopeGuard([this] { m_window.window()->hide(); });
    if (refresh) {
        QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewayClientPolicies));
        QVERIFY(clientView()->isVisible());
        QVERIFY(rowOf(clientView(), 1, QStringLiteral("Externe Dienstleister")) >= 0);
    }
    // Moves to another tab before the load, so that the list arrives while the table is hidden.
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewaySettings));
    QVERIFY(!clientView()->isVisible());

    auto config = m_window.standin().config();
    config.connectionAuthorizations.push_back(clientPolicy(399, "Neu hinzugefügt", 9));
    m_window.standin().setConfig(config);
    if (refresh) {
        QVERIFY(windowtest::reload(m_window.window()));
    } else {
        m_window.disconnect();
        QVERIFY(m_window.connectWindow());
    }
    // Confirms that the load did not bring the tab forward. Otherwise the table would have been
    // filled while visible and the case under test not reached.
    QVERIFY(!clientView()->isVisible());

    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewayClientPolicies));
    QVERIFY(clientView()->isVisible());
    // A table still holding the earlier list would be one row short here.
    QCOMPARE(clientView()->model()->rowCount(), int(config.connectionAuthorizations.size()));
    QVERIFY(rowOf(clientView(), 1, QStringLiteral("Neu hinzugefügt")) >= 0);
}

QTEST_MAIN(GatewayPoliciesTest)
#include "tst_gatewaypolicies.moc"
