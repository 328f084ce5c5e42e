// The policy tables of the RD Gateway and RD Web Client pages open the
// policy's editor on a double-click and on Enter on the current row, the
// pages built when they are first shown.

#include "WindowTestSupport.h"
#include "clientpolicydialog.h"
#include "serverpolicydialog.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QTableView>
#include <QTest>
#include <QWindow>

using veltrano::gui::ClientPolicyDialog;
using veltrano::gui::MainWindowRoute;
using veltrano::gui::ServerPolicyDialog;

// Drives one data-driven test over four policy tables, once with a double-click and once with
// Enter, and expects the matching editor to appear as a modal dialog. One window session is
// started before the first row and stopped after the last, so the rows share its window and
// whatever state earlier rows left there. Each row switches to its page, makes the table usable,
// arms a handler that rejects the dialog, and only then sends the input.
class PolicyTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_session.startConnectedAndActive()); }

    void cleanupTestCase() { m_session.stop(); }

    void editorOpensFromTheRow_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("ownPolicies");
        QTest::addColumn<bool>("serverPolicy");
        QTest::addColumn<bool>("byKey");
        const struct {
            const char* name;
            MainWindowRoute route;
            const char* view;
            // The web client's tables take input while it uses policies of
            // its own rather than the gateway's.
            const char* ownPolicies;
            bool server;
        } tables[] = {
            {"gateway client", veltrano::gui::GatewayClientPolicies, "page3_capsListe", "", false},
            {"gateway server", veltrano::gui::GatewayServerPolicies, "page4_rapsListe", "", true},
            {"web client client", veltrano::gui::WebClientClientPolicies, "webclientClientPoliciesList",
             "webclientClientPoliciesUseGatewayCheckBox", false},
            {"web client server", veltrano::gui::WebClientServerPolicies, "webclientServerPoliciesList",
             "webclientServerPoliciesUseGatewayCheckBox", true},
        };
        for (const auto& table : tables) {
            for (const bool byKey : {false, true}) {
                // Four tables times two inputs give eight rows, tagged for example "gateway client
                // Enter". The values must follow the order of the addColumn calls; the route
                // travels as an int and is cast back in the test.
                QTest::newRow(qPrintable(QString::fromLatin1(table.name) + (byKey ? " Enter" : " double-click")))
                    << int(table.route) << QString::fromLatin1(table.view) << QString::fromLatin1(table.ownPolicies)
                    << table.server << byKey;
            }
        }
    }

    void editorOpensFromTheRow()
    {
        QFETCH(int, route);
        QFETCH(QString, view);
        QFETCH(QString, ownPolicies);
        QFETCH(bool, serverPolicy);
        QFETCH(bool, byKey);
        veltrano::gui::MainWindow* window = m_session.window();
        QVERIFY(window->switchToPage(static_cast<MainWindowRoute>(route)));
        auto* table = window->findChild<QTableView*>(view);
        QVERIFY(table);
        QTRY_VERIFY(table->isVisible());
        // An empty name means the table has no such check box, as in the two gateway rows. The box
        // has to be ticked before the table is checked for being enabled.
        if (!ownPolicies.isEmpty())
            windowtest::child<QCheckBox>(window, qPrintable(ownPolicies))->setChecked(true);
        QVERIFY(table->isEnabled());
        QVERIFY(table->model()->rowCount() > 0);
        const QModelIndex row = table->model()->index(0, 1);
        auto* save = windowtest::child<QWidget>(window, "saveButton");
        // Ticking the box above may already have changed this state, so the end of the test
        // compares with this value rather than expecting a disabled button.
        const bool saveBefore = save->isEnabled();

        bool seen = false;
        auto cancel = [](QDialog* dialog) { dialog->reject(); };
        // The dialog type is a template argument, so the row's flag has to pick between two calls.
        // Either must come before the input, since seen is checked right after it without waiting.
        if (serverPolicy)
            windowtest::whenModal<ServerPolicyDialog>(cancel, &seen);
        else
            windowtest::whenModal<ClientPolicyDialog>(cancel, &seen);
        if (byKey) {
            // Enter acts on the current row, so that is set before the key is sent.
            table->setCurrentIndex(row);
            table->setFocus(Qt::TabFocusReason);
            QTest::keyClick(table, Qt::Key_Return);
        } else {
            // Through the window system, as a real double-click comes: press,
            // release, double-click, release.
            const QPoint at = table->viewport()->mapTo(window, table->visualRect(row).center());
            // The event goes to the native window, so the cell's centre, which visualRect gives in
            // viewport coordinates, is mapped to the window first.
            QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        }
        QVERIFY(seen);
        QVERIFY(!QApplication::activeModalWidget());
        // Cancelled: nothing new to save.
        QCOMPARE(save->isEnabled(), saveBefore);
    }

private:
    windowtest::WindowSession m_session;
};

QTEST_MAIN(PolicyTablesTest)
#include "tst_policytables.moc"
