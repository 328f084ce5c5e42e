// The workstation test progress against a server slow to answer each
// question: the window rests after every poll, and the wait has one budget
// and then offers Save Anyway and Cancel without asking further.

#include "WindowTestSupport.h"
#include "WebAccessTestSupport.h"
#include "vlworkstationprogressdialog.h"

#include "webaccess/QVLWSAgentData.h"
#include "webaccess/WebAccessStandin.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <string>

using quorvane::standin::Fault;
using quorvane::standin::WebAccessStandin;
using veltrano::gui::rdwebaccess::VLWorkstationProgressDialog;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using namespace webaccesstest;

class WorkstationWaitTest : public QObject
{
    Q_OBJECT

private:
    static AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    WebAccessStandin& waa() { return m_session.server().service<WebAccessStandin>("waa"); }
    int calls(const char* call) { return int(m_session.server().journal().calls(call).size()); }

    // A deferred test the server never finishes; its id.
    int startDeferredTest()
    {
        waa().setAgentTestBehaviour(1000000, 0, std::string());
        const auto agents = ctx()->rdwaWorkstationAgents();
        if (agents.isEmpty())
            return -1;
        bool finished = true;
        int id = -1;
        int error = 0;
        QString text;
        if (!ctx()->rdwaTestVLWorkStationAgentConnection(agents.first(), finished, id, error, text) || finished)
            return -1;
        // The editor's action is over once the window is idle again.
        QCoreApplication::processEvents();
        m_session.server().journal().clear();
        return id;
    }

    windowtest::WindowSession m_session;

private slots:
    void initTestCase() { QVERIFY(m_session.start()); }
    void init()
    {
        m_session.server().reset();
        QVERIFY(m_session.connect());
    }
    void cleanup()
    {
        m_session.server().faults().clear();
        m_session.disconnect();
    }
    void cleanupTestCase() { m_session.stop(); }

    // Every question takes 400 ms: after each the window rests at least
    // twice as long, so at most three questions start within a budget of
    // 3 s (every 500 ms after each answer, there would be four or five).
    // Once the budget is spent no further question goes out; the dialog
    // stays open with the reason in red and Save Anyway; Cancel then drops
    // the test on the server and hands the reason to the editor.
    void budgetEndsTheWait()
    {
        const int id = startDeferredTest();
        QVERIFY(id >= 0);
        m_session.server().faults().delay("waa:getFutureVLWorkStationResult", std::chrono::milliseconds(400),
                                          Fault::Always);

        VLWorkstationProgressDialog dialog(id);
        dialog.setTimeBudget(std::chrono::seconds(3));
        dialog.show();
        auto* saveAnyway = find<QPushButton>(&dialog, "saveAnywayButton");
        QTRY_VERIFY_WITH_TIMEOUT(saveAnyway->isEnabled(), 15000);
        QVERIFY(ctx()->isLoggedIn());
        QVERIFY(dialog.isVisible());
        const int polls = calls("waa:getFutureVLWorkStationResult");
        QVERIFY2(polls >= 1 && polls <= 3, qPrintable(QString::number(polls)));
        auto* error = find<QLabel>(&dialog, "errorLabel");
        QVERIFY(!error->isHidden());
        QVERIFY2(error->text().contains(QLatin1String("3 s")), qPrintable(error->text()));

        // Nothing more is asked while the administrator decides.
        QTest::qWait(1500);
        QCOMPARE(calls("waa:getFutureVLWorkStationResult"), polls);

        click(&dialog, "cancelButton");
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.lastError(), error->text());
        QCOMPARE(waa().cancelledAgentTests(), std::vector<int32_t>{id});
    }
};

QTEST_MAIN(WorkstationWaitTest)
#include "tst_workstationwait.moc"
