// The web client's "Client Policies" and "Server Policies" tabs against the
// stand-in: the switch between the gateway's policies and the own ones,
// policies created and edited through the shared editors and saved, the
// order arithmetic of moves and deletes with the selection staying on its
// policy, the summary and details shown as text, and the overview links.

#include "WebClientTestSupport.h"
#include "PickerClicks.h"

#include "MainWindowRoute.h"
#include "ViewClicks.h"
#include "clientpolicydialog.h"
#include "serverpolicydialog.h"
#include "usergroupselectiondialog.h"
#include "webclient/QServerConfig.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

#include <map>

using namespace webclienttest;
using veltrano::data::QClientPolicyPtr;
using veltrano::gui::ClientPolicyDialog;
using veltrano::gui::ServerPolicyDialog;
namespace common = veltrano::thrift::common;

namespace {

// Looks the button box up by its object name and uses the result unchecked, so the dialog must own
// a QDialogButtonBox called "buttonBox" with a standard Ok button. Both policy editors are driven
// through it.
QPushButton* okButton(QDialog* dialog)
{
    return dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
}

// Picks the names typed in the next user picker.
void pickInPicker(const QString& typed)
{
    // This only prepares the answer; the picker opens later, on the caller's click. The lambda
    // therefore holds its own copy of typed, since it runs after this function has returned.
    whenModal<veltrano::gui::UserGroupSelectionDialog>([typed](veltrano::gui::UserGroupSelectionDialog* picker) {
        windowtest::pickTyped(picker, typed);
        // A picker left open would keep its modal loop running, and the click that opened it would
        // not return. Rejecting it lets the test go on and fail in its own checks.
        if (picker->isVisible())
            picker->reject();
    });
}

// Builds a policy that differs from its siblings only in uid, name, order and time stamp, so a
// test on ordering needs to state nothing else. The stamp follows the uid: uid 2 gives 1700000002.
common::ConnectionAuthorizationPolicy clientPolicy(int32_t uid, const std::string& name, int16_t order)
{
    common::ConnectionAuthorizationPolicy p;
    p.__set_uid(uid);
    p.__set_policyName(name);
    p.__set_policyOrder(order);
    p.__set_enabled(true);
    p.__set_methodes(1);
    p.__set_userGroupMemebership({"QUORVANE\\Domain Users"});
    p.__set_redirection(1);
    p.__set_customDeviceOptions(0);
    p.__set_lastUpdated(1700000000 + uid);
    return p;
}

} // namespace

// All test functions share one session, and init() reloads it before each of them. Helpers look
// widgets and configuration up again on each call, so no pointer is carried from one test to the
// next.
class PoliciesTest : public QObject
{
    Q_OBJECT

private:
    Session m_session;

    template <typename T>
    T* widget(const char* name)
    {
        return m_session.widget<T>(name);
    }
    QTableView* clients() { return widget<QTableView>("webclientClientPoliciesList"); }
    QTableView* servers() { return widget<QTableView>("webclientServerPoliciesList"); }
    QPushButton* save() { return widget<QPushButton>("saveButton"); }
    // Asked from the context on each call instead of being kept, so a check made after an edit or
    // a reload reads the configuration current at that moment.
    veltrano::data::rdwebclient::QServerConfigPtr config() { return Session::ctx()->rdwcServerConfig(); }

    // Name to order of the client policies shown.
    std::map<QString, int> shownOrders()
    {
        // Reads the order from column 0 and the name from column 1. The map makes comparisons
        // independent of the row sequence, but two policies of the same name would fall into one
        // entry, so the tests use distinct names.
        std::map<QString, int> orders;
        QAbstractItemModel* model = clients()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            orders[model->index(row, 1).data().toString()] = model->index(row, 0).data().toInt();
        return orders;
    }
    // The column is where the view shows the policy's name: 1 for the client policies, 0 for the
    // server policies. The first row with exactly this text wins.
    void select(QTableView* view, int column, const QString& name)
    {
        QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, column).data().toString() == name) {
                // Current index and selection are set together: currentName() reads the current
                // index, while the moves and deletes are checked against the selected rows.
                // ClearAndSelect drops an earlier selection, so a single row stays selected.
                view->selectionModel()->setCurrentIndex(model->index(row, 0), QItemSelectionModel::ClearAndSelect
                                                                                  | QItemSelectionModel::Rows);
                return;
            }
        }
        // QFAIL marks the test failed but returns from this helper only; the calling test runs on
        // with the old selection.
        QFAIL("policy not shown");
    }
    // Move up from the list's menu on the selected policy; false where the
    // entry is off (no policy has the order before it).
    bool moveUp() { return windowtest::chooseMenuEntry(clients(), QStringLiteral("rdwcClientPolicyMoveUpAction")); }
    // With no current row the index is invalid and the result is an empty string, so a lost
    // selection shows up as a failed comparison.
    QString currentName(QTableView* view, int column) { return view->currentIndex().siblingAtColumn(column).data().toString(); }

    void loadClientPolicies(const std::vector<common::ConnectionAuthorizationPolicy>& policies)
    {
        auto data = m_session.service().data();
        data.__set_clientPolicies(policies);
        m_session.service().setData(data);
        QVERIFY(windowtest::reload(m_session.window()));
    }

private slots:
    void initTestCase() { m_session.start(); }
    void cleanupTestCase() { m_session.stop(); }

    void init()
    {
        // The reload comes first, so each test starts from freshly loaded data with the Client
        // Policies tab in front. overviewLinks() counts on this: it needs the gateway's server
        // policies in use again, although an earlier test saved the own ones.
        m_session.reload();
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::WebClientClientPolicies));
    }

    // The check boxes read the opposite way to their object names: ticked means the page uses its
    // own policies, so useGatewayServerPolicies() is false. Ticking the server box must therefore
    // turn the setting off.
    void useGatewaySwitches()
    {
        // Own client policies, the gateway's server policies.
        QVERIFY(widget<QCheckBox>("webclientClientPoliciesUseGatewayCheckBox")->isChecked());
        QVERIFY(clients()->isEnabled());
        QCOMPARE(clients()->model()->rowCount(), 2);
        QCOMPARE(clients()->model()->index(0, 1).data().toString(), QStringLiteral("Web client users"));
        auto* box = widget<QCheckBox>("webclientServerPoliciesUseGatewayCheckBox");
        QVERIFY(!box->isChecked());
        QVERIFY(!servers()->isEnabled());
        QVERIFY(!widget<QPushButton>("webclientServerPoliciesCreatePushButton")->isEnabled());
        // The greyed list still holds its rows; handing the policies to the gateway disables the
        // view without emptying it.
        QCOMPARE(servers()->model()->rowCount(), 2);

        box->setChecked(true);
        QVERIFY(!config()->useGatewayServerPolicies());
        QVERIFY(servers()->isEnabled());
        QVERIFY(save()->isEnabled());
        box->setChecked(false);
        QVERIFY(config()->useGatewayServerPolicies());
        QVERIFY(!servers()->isEnabled());
        // Back at the loaded value there is nothing to store, so Save goes off again although the
        // box was changed twice.
        QVERIFY(!save()->isEnabled());
    }

    void policiesCreatedThroughTheSharedEditors()
    {
        bool seen = false;
        QString orderShown;
        // The handler is set up before the click, because click() returns only once the modal
        // editor has closed. For the same reason the lambda can safely write to the local
        // orderShown by reference.
        whenModal<ClientPolicyDialog>(
            [&orderShown](ClientPolicyDialog* dialog) {
                orderShown = dialog->findChild<QLabel*>("policyOrderNumberLabel")->text();
                dialog->findChild<QLineEdit*>("policyNameEdit")->setText(QStringLiteral("Kiosk terminals"));
                // Set up inside the editor's handler, just before the button that opens the
                // picker, so that the nested dialog is answered while the editor is still open.
                pickInPicker(QStringLiteral("users"));
                dialog->findChild<QPushButton*>("userGroupAddGroup")->click();
                okButton(dialog)->click();
                // If OK was refused the editor is still open. Rejecting it lets the outer click
                // return, and the missing policy then fails the checks below instead of stalling
                // the run.
                if (dialog->isVisible())
                    dialog->reject();
            },
            &seen);
        widget<QPushButton>("webclientClientPoliciesCreatePushButton")->click();
        QVERIFY(seen);
        // Two policies are loaded, so the editor announces order 3 for the new one before it has
        // been accepted.
        QCOMPARE(orderShown, QStringLiteral("3"));
        QCOMPARE(shownOrders()[QStringLiteral("Kiosk terminals")], 3);
        QVERIFY(save()->isEnabled());
        // The gateway's own list is not touched.
        for (const auto& p : Session::ctx()->rdgwClientPolicies())
            QVERIFY(p->policyName() != QLatin1String("Kiosk terminals"));

        // The create button is off while the gateway's server policies are used, and click() does
        // nothing on a disabled button, so the page has to be switched to its own policies first.
        widget<QCheckBox>("webclientServerPoliciesUseGatewayCheckBox")->setChecked(true);
        // Cleared, because the first dialog left it true and the check after the second click
        // would otherwise pass without any dialog.
        seen = false;
        whenModal<ServerPolicyDialog>(
            [](ServerPolicyDialog* dialog) {
                dialog->findChild<QLineEdit*>("policyNameEdit")->setText(QStringLiteral("Kiosk servers"));
                pickInPicker(QStringLiteral("users"));
                dialog->findChild<QPushButton*>("userGroupAdd")->click();
                okButton(dialog)->click();
                if (dialog->isVisible())
                    dialog->reject();
            },
            &seen);
        widget<QPushButton>("webclientServerPoliciesCreatePushButton")->click();
        QVERIFY(seen);
        QCOMPARE(servers()->model()->rowCount(), 3);

        save()->click();
        QVERIFY(!save()->isEnabled());
        const auto stored = m_session.service().data();
        QCOMPARE(int(stored.clientPolicies.size()), 3);
        QCOMPARE(stored.clientPolicies.back().policyName, std::string("Kiosk terminals"));
        QCOMPARE(int(stored.clientPolicies.back().policyOrder), 3);
        QVERIFY(!stored.clientPolicies.back().userGroupMemebership.empty());
        QCOMPARE(int(stored.serverPolicies.size()), 3);
        QCOMPARE(stored.serverPolicies.back().policyName, std::string("Kiosk servers"));
        QVERIFY(!stored.serverConfig.useGatewayServerPolicies);
    }

    void editOnACopy()
    {
        select(clients(), 1, QStringLiteral("Web client users"));
        whenModal<ClientPolicyDialog>([](ClientPolicyDialog* dialog) {
            dialog->findChild<QLineEdit*>("policyNameEdit")->setText(QStringLiteral("Changed"));
            dialog->reject();
        });
        QTest::keyClick(clients(), Qt::Key_Return);
        // The cancelled editor had already changed its name field. The old name still being
        // listed, with Save off, shows that typing there does not reach the configuration until
        // OK.
        QCOMPARE(shownOrders().count(QStringLiteral("Web client users")), size_t(1));
        QVERIFY(!save()->isEnabled());

        whenModal<ClientPolicyDialog>([](ClientPolicyDialog* dialog) {
            dialog->findChild<QCheckBox*>("enablePolicy")->setChecked(false);
            okButton(dialog)->click();
        });
        // Emits the view's signal directly, which tests the connection to the editor without
        // depending on mouse positions. The current index is still the row chosen by select().
        emit clients()->doubleClicked(clients()->currentIndex());
        QVERIFY(save()->isEnabled());
        QCOMPARE(currentName(clients(), 4), QStringLiteral("Disabled"));
    }

    void movesAndDeletesKeepTheOrderDense()
    {
        loadClientPolicies({clientPolicy(1, "A", 1), clientPolicy(2, "B", 2), clientPolicy(3, "C", 3)});
        select(clients(), 1, QStringLiteral("B"));
        QVERIFY(moveUp());
        // Moving up swaps two neighbours: B goes from 2 to 1 and A from 1 to 2, while C keeps 3.
        QCOMPARE(shownOrders(), (std::map<QString, int>{{"A", 2}, {"B", 1}, {"C", 3}}));
        // The selection stays on the moved policy, so a second move finds no
        // policy above it.
        QCOMPARE(currentName(clients(), 1), QStringLiteral("B"));
        // selectedRows() counts only rows selected across all columns, so this also catches a
        // selection that shrank to one cell.
        QCOMPARE(clients()->selectionModel()->selectedRows().size(), 1);
        QVERIFY(!moveUp());
        QCOMPARE(shownOrders()[QStringLiteral("B")], 1);
        QVERIFY(windowtest::chooseMenuEntry(clients(), QStringLiteral("rdwcClientPolicyMoveDownAction")));
        // Moving down is the reverse swap on the same policy, B from 1 to 2 and A back to 1, which
        // restores the loaded orders.
        QCOMPARE(shownOrders(), (std::map<QString, int>{{"A", 1}, {"B", 2}, {"C", 3}}));
        QVERIFY(save()->isEnabled());

        QTest::keyClick(clients(), Qt::Key_Delete);
        // The key deletes B, which is still selected after the moves, and C closes the gap from 3
        // to 2.
        QCOMPARE(shownOrders(), (std::map<QString, int>{{"A", 1}, {"C", 2}}));
        // Selected by name, so the next delete does not depend on which row the view made current
        // after the last one.
        select(clients(), 1, QStringLiteral("A"));
        QVERIFY(windowtest::chooseMenuEntry(clients(), QStringLiteral("rdwcClientPolicyDeleteAction")));
        QCOMPARE(shownOrders(), (std::map<QString, int>{{"C", 1}}));
        // A new policy follows the last one shown, not the deleted ones.
        QString orderShown;
        whenModal<ClientPolicyDialog>([&orderShown](ClientPolicyDialog* dialog) {
            orderShown = dialog->findChild<QLabel*>("policyOrderNumberLabel")->text();
            dialog->reject();
        });
        widget<QPushButton>("webclientClientPoliciesCreatePushButton")->click();
        // Only C with order 1 is left, so the next order is 2, although three policies were
        // loaded. The dialog was rejected, so the list saved below still holds one policy.
        QCOMPARE(orderShown, QStringLiteral("2"));

        save()->click();
        const auto stored = m_session.service().data().clientPolicies;
        QCOMPARE(int(stored.size()), 1);
        QCOMPARE(stored.front().policyName, std::string("C"));
        QCOMPARE(int(stored.front().policyOrder), 1);
    }

    void summaryAndDetailsShowText()
    {
        auto policy = clientPolicy(7, "Markup", 1);
        // One name holds HTML tags, which would vanish if the summary took them as markup. The
        // other holds "%2", which a chained QString::arg() would replace if the name were inserted
        // before the second argument.
        policy.__set_userGroupMemebership({"<b>Admins</b>", "%2 people"});
        policy.__set_redirection(3);
        policy.__set_customDeviceOptions(5);
        policy.__set_methodes(3);
        loadClientPolicies({policy});
        select(clients(), 1, QStringLiteral("Markup"));
        const QString summary = widget<QTextBrowser>("webclientClientPoliciesSummary")->toPlainText();
        // toPlainText() returns the rendered text, so finding the tags here shows they were
        // displayed as characters. The policy sets no address list, which the next check expects
        // as "any".
        QVERIFY(summary.contains(QLatin1String("<b>Admins</b>,%2 people\nand the client computer")));
        QVERIFY(summary.contains(QLatin1String("IP addresses / ranges:\nany\n")));
        QVERIFY(summary.contains(QLatin1String("\npassword or smart card\n")));
        QVERIFY(summary.endsWith(QLatin1String("client devices:\nDrives,Printers")));

        auto data = m_session.service().data();
        data.serverPolicies[0].__set_policyDescription("<i>head office</i>");
        data.serverPolicies[0].__set_computerIps({"10.0.0.1", "10.0.0.2"});
        data.serverPolicies[0].__set_portList("");
        m_session.service().setData(data);
        QVERIFY(windowtest::reload(m_session.window()));
        widget<QCheckBox>("webclientServerPoliciesUseGatewayCheckBox")->setChecked(true);
        select(servers(), 0, QStringLiteral("Terminal servers"));
        // isHidden() asks only whether the frame itself was hidden. isVisible() would be false in
        // any case here, because the Client Policies tab is in front and the frame lies on another
        // one.
        QVERIFY(!widget<QWidget>("webclientServerPoliciesStatusFrame")->isHidden());
        auto* description = widget<QLabel>("webclientServerPoliciesDescriptionTextLabel");
        // The format is checked on its own because text() returns the same string either way. With
        // a label's default automatic format these tags would be rendered as italics.
        QCOMPARE(description->textFormat(), Qt::PlainText);
        QCOMPARE(description->text(), QStringLiteral("<i>head office</i>"));
        QCOMPARE(widget<QLabel>("webclientServerPoliciesAllowedServerTextLabel")->text(),
                 QStringLiteral("10.0.0.1;10.0.0.2"));
        QCOMPARE(widget<QLabel>("webclientServerPoliciesAllowedPortTextLabel")->text(), QStringLiteral("any"));
        QCOMPARE(widget<QListView>("webclientServerPoliciesUserGroupList")->model()->rowCount(), 1);
    }

    void overviewLinks()
    {
        // init() left the Client Policies tab in front, which is the very tab the first link leads
        // to. Without leaving it, the check on index 1 would pass even if the link did nothing.
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::WebClientOverview));
        // Own client policies: the page's own tab.
        widget<QPushButton>("webclientOverviewClientPoliciesPushButton")->click();
        // The Client Policies tab is the page's second.
        QCOMPARE(widget<QTabWidget>("webclientTabWidget")->currentIndex(), 1);
        // The gateway's server policies: the RD Gateway's tab.
        widget<QPushButton>("webclientOverviewServerPoliciesPushButton")->click();
        // This link leaves the web client page, so the main window's page stack is checked first
        // and then the tab inside the gateway page, by object name and not by position.
        QCOMPARE(widget<QStackedWidget>("m_stackedWidget")->currentIndex(), int(MainWindow::GatewayPage));
        QCOMPARE(widget<QTabWidget>("tabWidget")->currentWidget()->objectName(), QStringLiteral("RapList"));
    }
};

QTEST_MAIN(PoliciesTest)
#include "tst_policies.moc"
