// The workstation add-on against the stand-in: the agent editor's connection
// test answered at once or deferred (polled until it ends), a failure saved
// anyway, Cancel and Escape of the progress both sending the cancel request,
// the new-agent defaults, the password only sent when entered, the gateway
// choice, the add-on tab with its switch, and no agent password in any log.

#include "HostileRepliesTestSupport.h"
#include "RecordGenerators.h"
#include "RecordProperty.h"
#include "WindowTestSupport.h"
#include "vlworkstationeditdialog.h"
#include "vlworkstationprogressdialog.h"
#include "WebAccessTestSupport.h"
#include "webaccesspage.h"
#include "workstationaddontab.h"
#include "main/MainStandin.h"
#include "QDataDisplay.h"

#include "webaccess/QServerConfig.h"
#include "webaccess/QServerData.h"
#include "webaccess/QVLWSAgentData.h"
#include "webaccess/WebAccessStandin.h"

#include <QAccessible>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QScopeGuard>

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <memory>
#include <mutex>

using quorvane::standin::WebAccessStandin;
using veltrano::data::rdwebaccess::QVLWSAgentData;
using veltrano::gui::MainWindow;
using veltrano::gui::rdwebaccess::VLWorkstationEditDialog;
using veltrano::gui::rdwebaccess::VLWorkstationProgressDialog;
using veltrano::gui::webaccess::WebAccessPage;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using namespace webaccesstest;

namespace {

// Typed by newAgentTestedAndSaved and existingAgentAsksPasswordOnNewUser and searched for in the
// collected log by cleanupTestCase. It has to stay a text that no ordinary message would contain,
// or that final check fails for the wrong reason.
const char* const kPassword = "Agent-Pl4nted-Secret-93b1";

// Guards the string below, which two independent writers append to: the Qt message handler and the
// log4cplus appender. Either can be called from whichever thread happens to log.
std::mutex logMutex;
QString logged;

// While this handler is installed, Qt messages go into the string instead of to the usual output.
// Severity and source context are dropped, because the final check looks at the text alone.
void captureQtMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::lock_guard<std::mutex> lock(logMutex);
    logged += message + QLatin1Char('\n');
}

// Sits on the root logger, so it also receives what child loggers pass upwards. Together with
// captureQtMessage it gathers both logging paths into one string.
class CaptureAppender : public log4cplus::Appender
{
public:
    CaptureAppender() { setName(LOG4CPLUS_TEXT("agent-capture")); }
    // log4cplus wants destructorImpl() called from the most derived destructor, because it calls
    // the virtual close(), which must still resolve to this class.
    ~CaptureAppender() override { destructorImpl(); }
    void close() override {}

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override
    {
        // The lock log4cplus holds around append() does not cover captureQtMessage, which writes
        // to the same string, so the shared mutex is needed as well.
        std::lock_guard<std::mutex> lock(logMutex);
        logged += QString::fromStdString(LOG4CPLUS_TSTRING_TO_STRING(event.getMessage())) + QLatin1Char('\n');
    }
};

// How a test run ends for the editor: closed with the edits taken over, still open with the
// server's error, or still open with no error because the test was cancelled first. A cancel
// request may also go out in the ErrorShown case, see "deferred failure cancelled".
enum class Outcome { Accepted, ErrorShown, CancelSent };
// What the test does in the progress dialog. None leaves the dialog to close by itself, which it
// does after a deferred success.
enum class Answer { None, SaveAnyway, Cancel, Escape };

} // namespace

// Makes the enums usable as columns in addColumn and QFETCH. The macro has to stand at global
// scope, hence outside the anonymous namespace that holds the enums.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Answer)

class WorkstationTest : public QObject
{
    Q_OBJECT

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    WebAccessStandin& waa() { return m_session.server().service<WebAccessStandin>("waa"); }

    // Looks the widget up by object name, and on a miss has the tabs built and looks once more. A
    // name still not found ends the whole run through qFatal, so callers use the result without a
    // null check.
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
    QPushButton* saveButton() { return widget<QPushButton>("saveButton"); }

    // QVERIFY returns from this helper alone, not from its caller. A failure is still recorded
    // against the running test, but init() goes on to its own login check.
    void reload()
    {
        QVERIFY(windowtest::reload(m_window));
    }

    // The cached agent with this id.
    QSharedPointer<QVLWSAgentData> agent(int id)
    {
        // The result shares the cached object, so a change through it changes the cache. Tests
        // that edit therefore work on a copy by value. An unknown id gives a null pointer, which
        // callers that dereference at once must avoid.
        for (const auto& a : ctx()->rdwaWorkstationAgents()) {
            if (a->id() == id)
                return a;
        }
        return {};
    }

    // Finds the row by the agent object that the model hands out under Qt::UserRole, so the sort
    // order and the shown texts do not matter. As in reload(), QFAIL leaves this helper but not
    // the calling test.
    void selectAgent(int id)
    {
        auto* view = widget<QTableView>("WorkStationAddonView");
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            if (index.data(Qt::UserRole).value<QSharedPointer<QVLWSAgentData>>()->id() == id) {
                view->setCurrentIndex(index);
                view->selectRow(row);
                return;
            }
        }
        QFAIL("agent not listed");
    }

    windowtest::WindowSession m_session;
    // Taken from m_session, which has to be running as long as this pointer is used.
    MainWindow* m_window = nullptr;
    // Kept so that cleanupTestCase can take exactly this appender off the root logger again.
    log4cplus::SharedAppenderPtr m_capture;

private slots:
    void initTestCase()
    {
        quorvane::testsupport::setUpPropertyRuns(60);
        QVERIFY(m_session.start());
        m_window = m_session.window();
        QVERIFY(m_session.showPageOnce(MainWindow::WebAccessPage));
        // Both captures are in place before connect(), so what the login logs is collected too.
        qInstallMessageHandler(captureQtMessage);
        m_capture = log4cplus::SharedAppenderPtr(new CaptureAppender);
        log4cplus::Logger::getRoot().addAppender(m_capture);
                QVERIFY(m_session.connect());
    }

    void cleanupTestCase()
    {
        // The session stops while both captures are still attached, so messages from the shutdown
        // are checked as well. After that both writers are detached, which is why the string can
        // be read below without the mutex.
        m_session.stop();
        log4cplus::Logger::getRoot().removeAppender(m_capture);
        qInstallMessageHandler(nullptr);
        // Every test typed the planted password; none of it was logged.
        QVERIFY(!logged.contains(QLatin1String(kPassword)));
    }

    void init()
    {
        m_session.server().reset();
        m_session.server().journal().clear();
        reload();
        QVERIFY(ctx()->isLoggedIn());
    }

    // A stored agent closed with "Test and Save" untouched: its host goes to
    // the test and comes back as stored, also one the host check refuses
    // when typed or one longer than the field takes when typed.
    void untouchedAgentKeepsItsStoredTexts_data()
    {
        // Both texts are set directly on the agent and not typed, so the field's input check and
        // length limit do not touch them before the editor opens.
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        QTest::newRow("host with letters beyond ASCII")
            << QStringLiteral("ws-zürich-01.lab.local") << QStringLiteral("EXAMPLE\\svc-agent1");
        QTest::newRow("NetBIOS name with a blank") << QStringLiteral("PC 01") << QStringLiteral("EXAMPLE\\svc-agent1");
        // The host comes to 290 + 8 = 298 characters and the user name to 300.
        QTest::newRow("host and user longer than the fields")
            << (QString(290, QLatin1Char('h')) + QStringLiteral(".example")) << QString(300, QLatin1Char('u'));
    }

    void untouchedAgentKeepsItsStoredTexts()
    {
        QFETCH(QString, host);
        QFETCH(QString, user);
        // The arguments are the number of polls until the test ends, the error code and the error
        // text. Zero polls and code 0 mean success at once, with no progress dialog.
        waa().setAgentTestBehaviour(0, 0, "");
        QVLWSAgentData stored = *agent(1);
        stored.setHost(host);
        stored.setUsername(user);
        // The editor writes into the object it is given, so a second copy stays aside as the
        // expected value.
        QVLWSAgentData copy = stored;
        VLWorkstationEditDialog editor(&copy, false);
        editor.show();
        click(&editor, "testsaveButton");
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(waa().lastTestedAgent().host), host);
        QCOMPARE(copy.host(), host);
        QCOMPARE(copy.username(), user);
        QVERIFY(copy == stored);
    }

    // Property: a generated stored agent closed with "Test and Save"
    // untouched comes back as stored (the access question answered Yes).
    // The console refuses nothing it was given; the server's connection
    // test may (no host, a port out of range), and then the editor stays
    // open with the server's answer and the agent as it was.
    void generatedAgentsComeBackUntouched()
    {
        namespace gen = quorvane::testsupport::gen;
        // Set once for all generated cases, as no case changes it.
        waa().setAgentTestBehaviour(0, 0, "");
        QVERIFY(quorvane::testsupport::check("workstation agent", [this] {
            // Failures in this lambda are raised with RC_FAIL, not QVERIFY: RapidCheck then knows
            // that the case failed and can shrink it, whereas QVERIFY would just return and the
            // case would count as passed.
            const auto wire = *gen::workstationAgent(gen::Marker::Stored);
            const QVLWSAgentData stored = *QVLWSAgentData::fromThrift(wire);
            QVLWSAgentData copy = stored;
            QString boxes;
            {
                VLWorkstationEditDialog editor(&copy, false);
                // click() below does not return while a message box runs its own event loop, so
                // the box has to be answered from a timer. Yes is pressed where it is offered. Any
                // other box is noted and rejected, so the run does not hang and fails afterwards
                // with the box's text.
                QTimer watch;
                QObject::connect(&watch, &QTimer::timeout, [&boxes] {
                    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        if (box->button(QMessageBox::Yes)) {
                            box->button(QMessageBox::Yes)->click();
                        } else {
                            boxes += box->text();
                            box->reject();
                        }
                    }
                });
                watch.start(20);
                click(&editor, "testsaveButton");
                // A refusal by the editor itself is a failure here, unlike one by the server's
                // connection test, which is let through below.
                const QString refusal = editor.findChild<QLabel*>(QStringLiteral("refusalLabel"))->text();
                if (!refusal.isEmpty() || !boxes.isEmpty())
                    RC_FAIL("refused: " + refusal.toStdString() + " " + boxes.toStdString());
                // isHidden() asks about the label's own state. isVisible() would be false in any
                // case, because this editor is never shown.
                const bool serverRefused = !find<QLabel>(&editor, "lastError")->isHidden();
                if (editor.result() != QDialog::Accepted && !serverRefused)
                    RC_FAIL("not accepted");
            }
            if (!(copy == stored))
                RC_FAIL(quorvane::testsupport::firstDifference(
                    QVLWSAgentData::toThrift(QSharedPointer<QVLWSAgentData>::create(stored)),
                    QVLWSAgentData::toThrift(QSharedPointer<QVLWSAgentData>::create(copy))));
        }));
        // The generated agents, odd as they may be, must not have cost the session its login.
        QVERIFY(ctx()->isLoggedIn());
    }

    // With polls at 0 the answer comes with the first call and no progress dialog is expected. A
    // higher value defers it, and the dialog then receives the given answer.
    void testOutcomes_data()
    {
        QTest::addColumn<int>("polls");
        QTest::addColumn<int>("error");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<Outcome>("outcome");

        QTest::newRow("immediate success") << 0 << 0 << Answer::None << Outcome::Accepted;
        QTest::newRow("immediate failure") << 0 << 1722 << Answer::None << Outcome::ErrorShown;
        QTest::newRow("deferred success") << 3 << 0 << Answer::None << Outcome::Accepted;
        QTest::newRow("deferred failure saved anyway") << 2 << 1722 << Answer::SaveAnyway << Outcome::Accepted;
        // The test has already failed when Cancel is pressed, so the error stays in the editor. In
        // the next two rows the test is still running and no error has arrived.
        QTest::newRow("deferred failure cancelled") << 1 << 1722 << Answer::Cancel << Outcome::ErrorShown;
        // So many polls that the test does not end by itself before the dialog is cancelled.
        QTest::newRow("cancel while polling") << 100000 << 0 << Answer::Cancel << Outcome::CancelSent;
        QTest::newRow("escape while polling") << 100000 << 0 << Answer::Escape << Outcome::CancelSent;
    }

    void testOutcomes()
    {
        QFETCH(int, polls);
        QFETCH(int, error);
        QFETCH(Answer, answer);
        QFETCH(Outcome, outcome);

        const QString errorText = QStringLiteral("RPC server unavailable <1722>");
        waa().setAgentTestBehaviour(polls, error, errorText.toStdString());

        QVLWSAgentData copy = *agent(2);
        // Agent 2 has to come with an error, otherwise neither the label shown on opening nor the
        // cleared error after acceptance would prove anything.
        QVERIFY(!copy.lastError().isEmpty());
        VLWorkstationEditDialog editor(&copy, false);
        editor.show();
        // An agent opened with an error shows it.
        QVERIFY(!find<QLabel>(&editor, "lastError")->isHidden());
        // The stored port is 40123. The changed one shows later whether the edits reached the copy
        // (40124) or were held back (40123).
        fill(&editor, "portEdit", QStringLiteral("40124"));

        bool progressShown = false;
        if (polls > 0) {
            // Registered before the click, because the click does not return until the progress
            // dialog has closed.
            onNextDialog([&, answer](QDialog* dialog) {
                progressShown = qobject_cast<VLWorkstationProgressDialog*>(dialog) != nullptr;
                // Cancel appears in two rows: with 1 poll the failure is awaited first, with
                // 100000 polls Cancel is pressed at once. Save Anyway needs the failure in either
                // case, since its button is checked to be enabled before the click.
                if (answer == Answer::SaveAnyway || (answer == Answer::Cancel && polls < 100000)) {
                    // The failure is shown first, with Save Anyway offered.
                    QTRY_VERIFY(find<QPushButton>(dialog, "saveAnywayButton")->isEnabled());
                    QCOMPARE(find<QLabel>(dialog, "errorLabel")->text(), errorText);
                }
                if (answer == Answer::SaveAnyway)
                    click(dialog, "saveAnywayButton");
                else if (answer == Answer::Cancel)
                    click(dialog, "cancelButton");
                else if (answer == Answer::Escape)
                    QTest::keyClick(dialog, Qt::Key_Escape);
            });
        }
        click(&editor, "testsaveButton");
        // Also catches a dialog of another type, for which the cast above gives null.
        QCOMPARE(progressShown, polls > 0);

        // The edited values go to the connection test whatever its outcome. The copy, by contrast,
        // takes the new port only when the editor is accepted.
        const auto tested = waa().lastTestedAgent();
        QCOMPARE(tested.id, 2);
        QCOMPARE(tested.port, 40124);
        // Nothing re-entered: the server keeps the password it has.
        QVERIFY(!tested.hasPassword);
        QCOMPARE(tested.password, std::string());

        switch (outcome) {
        case Outcome::Accepted:
            QCOMPARE(editor.result(), int(QDialog::Accepted));
            QCOMPARE(copy.port(), 40124);
            // The old error goes on acceptance, even when a failed test was saved anyway.
            QCOMPARE(copy.lastError(), QString());
            break;
        case Outcome::ErrorShown:
            QVERIFY(editor.isVisible());
            QCOMPARE(copy.port(), 40123);
            QCOMPARE(find<QLabel>(&editor, "lastError")->text(), errorText);
            QVERIFY(!find<QLabel>(&editor, "lastError")->isHidden());
            break;
        case Outcome::CancelSent:
            QVERIFY(editor.isVisible());
            QCOMPARE(copy.port(), 40123);
            // Cancelled before any error arrived: the label goes.
            QVERIFY(find<QLabel>(&editor, "lastError")->isHidden());
            break;
        }
        const auto cancelled = waa().cancelledAgentTests();
        // Both cancel rows and Escape expect exactly one request, including the row whose test had
        // already ended in a failure. Save Anyway sends none.
        const bool cancelSent = answer == Answer::Cancel || answer == Answer::Escape;
        QCOMPARE(cancelled.size(), size_t(cancelSent ? 1 : 0));
    }

    void newAgentTestedAndSaved()
    {
        waa().setAgentTestBehaviour(0, 0, "");
        auto* tabs = widget<QTabWidget>("webAccessTabWidget");
        m_window->switchToPage(veltrano::gui::WebAccessWorkstation);
        QCOMPARE(tabs->currentIndex(), int(WebAccessPage::WorkstationAddonTab));

        // A failed check inside the lambda leaves just the lambda. The flag is set after the last
        // check there, so the test notices when the handler did not run or stopped early.
        bool checked = false;
        onNextDialog([&checked](QDialog* d) {
            QCOMPARE(find<QLineEdit>(d, "portEdit")->text(), QStringLiteral("33333"));
            QVERIFY(find<QCheckBox>(d, "VLWSEnabledCheckBox")->isChecked());
            QCOMPARE(find<QListView>(d, "userGroupList")->model()->index(0, 0).data().toString(),
                     QStringLiteral("BUILTIN\\Users"));
            // Page 0 holds the password entry. Page 1 stands for a password the server already
            // has, see existingAgentAsksPasswordOnNewUser.
            QCOMPARE(find<QStackedWidget>(d, "passwordStackedWidget")->currentIndex(), 0);
            QCOMPARE(find<QComboBox>(d, "gatewayServerComboBox")->currentText(), QStringLiteral("none"));
            QVERIFY(find<QLabel>(d, "lastError")->isHidden());
            QCOMPARE(find<QLineEdit>(d, "passwordEdit")->echoMode(), QLineEdit::Password);

            // Missing host and user name: both labels red, still open.
            click(d, "testsaveButton");
            QVERIFY(d->isVisible());
            // Host and user name are now filled in, so the port of 0 is the one thing left that
            // keeps the dialog open.
            fill(d, "portEdit", QStringLiteral("0"));
            fill(d, "hostEdit", QStringLiteral("ws-neu.example.org"));
            fill(d, "userNameEdit", QStringLiteral("EXAMPLE\\svc-neu"));
            click(d, "testsaveButton");
            QVERIFY(d->isVisible());
            // An empty port is accepted and becomes the default: the agent added below has port
            // 33333.
            fill(d, "portEdit", QString());
            fill(d, "passwordEdit", QLatin1String(kPassword));
            checked = true;
            click(d, "testsaveButton");
        });
        // Returns once the editor has closed, so the handler above has finished by the next line.
        widget<QPushButton>("WorkStationAddonAddButton")->click();
        QVERIFY(checked);
        QVERIFY(saveButton()->isEnabled());
        const auto added = ctx()->rdwaWorkstationAgents().last();
        QCOMPARE(added->host(), QStringLiteral("ws-neu.example.org"));
        QCOMPARE(added->port(), 33333);
        QVERIFY(added->hasPassword());
        // The three stored agents and the new one, counted before anything is saved.
        QCOMPARE(widget<QLabel>("webAccessOverviewAgentsLabel")->text(), QStringLiteral("4"));

        windowtest::ModalWatcher watcher;
        saveButton()->click();
        const auto stored = waa().data().workstationAgents.back();
        QCOMPARE(stored.host, std::string("ws-neu.example.org"));
        QCOMPARE(stored.password, std::string(kPassword));
        QCOMPARE(stored.accessControl, std::vector<std::string>{"BUILTIN\\Users"});
    }

    void newAgentWithoutUsersName()
    {
        // A server that names no built-in Users group: the new agent gets no
        // empty entry.
        using namespace quorvane::testsupport::hostile;
        // A well-formed reply whose result, field 0 in Thrift, is an empty string. It is set
        // before the editor is built, because the constructor already fills in the access list.
        m_session.server().faults().rawReply("waa:resolveWellKnownSid",
                                              message("resolveWellKnownSid").field(tString, 0).str("").stop().data());
        QVLWSAgentData fresh;
        VLWorkstationEditDialog editor(&fresh, true);
        QVERIFY(ctx()->isLoggedIn());
        QCOMPARE(fresh.accessControl(), QStringList());
        QCOMPARE(find<QListView>(&editor, "userGroupList")->model()->rowCount(), 0);
    }

    void existingAgentAsksPasswordOnNewUser()
    {
        waa().setAgentTestBehaviour(0, 0, "");
        QVLWSAgentData copy = *agent(1);
        VLWorkstationEditDialog editor(&copy, false);
        editor.show();
        auto* passwords = find<QStackedWidget>(&editor, "passwordStackedWidget");
        // The agent has a stored password, so no entry field is offered at first.
        QCOMPARE(passwords->currentIndex(), 1);
        QCOMPARE(find<QComboBox>(&editor, "gatewayServerComboBox")->currentText(), QStringLiteral("automatic"));
        // Typed behind the existing text, where fill() would set a whole new one:
        // "EXAMPLE\svc-agent" becomes "EXAMPLE\svc-agent2". The changed user name brings the
        // password entry back, since the stored password belongs to the old user.
        QTest::keyClicks(find<QLineEdit>(&editor, "userNameEdit"), QStringLiteral("2"));
        QCOMPARE(passwords->currentIndex(), 0);
        QVERIFY(copy.hasPassword());
        fill(&editor, "passwordEdit", QLatin1String(kPassword));
        click(&editor, "testsaveButton");
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(waa().lastTestedAgent().password, std::string(kPassword));
        QVERIFY(waa().lastTestedAgent().hasPassword);
        QCOMPARE(copy.username(), QStringLiteral("EXAMPLE\\svc-agent2"));
    }

    void gatewayChoice()
    {
        // The choice starts with three fixed entries: 0 opens the dialog for a new gateway, 1 is
        // none and 2 is automatic. The gateways themselves follow.
        QVLWSAgentData copy = *agent(2);
        QCOMPARE(copy.gatewayID(), QStringLiteral("gs-1"));
        VLWorkstationEditDialog editor(&copy, false);
        editor.show();
        auto* combo = find<QComboBox>(&editor, "gatewayServerComboBox");
        QCOMPARE(combo->currentText(), QStringLiteral("Gateway Zentrale"));

        combo->setCurrentIndex(1);
        // Unlike the port, the gateway is written to the agent as soon as it is chosen, before
        // "Test and Save".
        QCOMPARE(copy.gatewayID(), QString());
        combo->setCurrentIndex(2);
        QCOMPARE(copy.gatewayID(), QStringLiteral("AUTOMATIC"));

        // Cancelling the new gateway shows the agent's choice again.
        onNextDialog([](QDialog* d) { click(d, "cancelButton"); });
        combo->setCurrentIndex(0);
        QCOMPARE(combo->currentText(), QStringLiteral("automatic"));
        QCOMPARE(copy.gatewayID(), QStringLiteral("AUTOMATIC"));
        QCOMPARE(ctx()->rdwaGatewayServers().size(), 2);

        onNextDialog([](QDialog* d) {
            fill(d, "nameEdit", QStringLiteral("Gateway Labor"));
            fill(d, "hostEdit", QStringLiteral("gw-labor.example.org"));
            click(d, "saveButton");
        });
        combo->setCurrentIndex(0);
        QCOMPARE(ctx()->rdwaGatewayServers().size(), 3);
        // The agent refers to the new gateway by a temporary ID, as the page's Save has not been
        // pressed and the server does not know the gateway yet.
        QCOMPARE(copy.gatewayID(), QStringLiteral("RDWEBACCESS-TEMP-ID-GS1"));
        QCOMPARE(combo->currentText(), QStringLiteral("Gateway Labor"));
    }

    // A name, error or gateway title of megabytes is shown by its start in
    // the list, the error line and the gateway choice, the error as plain
    // text; "Test and Save" untouched sends every text back whole.
    void longTextsShownByTheirStart()
    {
        waa().setAgentTestBehaviour(0, 0, "");
        // 11 characters of markup and 2097152 more. The markup stands at the start so that it lies
        // within the part that is shown.
        const QString longText = QStringLiteral("<b>bold</b>") + QString(2 * 1024 * 1024, QLatin1Char('t'));
        const QString shown = veltrano::data::shownInCell(longText);
        // The limit may be exceeded by one character.
        QVERIFY(shown.size() <= veltrano::data::kLongestCellText + 1);
        // Changes the cached gateway itself. This has to happen before the editor is built, which
        // takes the titles for its choice from there.
        for (const auto& server : ctx()->rdwaGatewayServers()) {
            if (server->id() == QLatin1String("gs-1"))
                server->setTitle(longText);
        }
        QVLWSAgentData stored = *agent(2);
        QCOMPARE(stored.gatewayID(), QStringLiteral("gs-1"));
        // The same long text twice: both entries look alike in the list, and both have to come
        // back.
        const QStringList access{longText, QStringLiteral("EXAMPLE\\bob"), longText};
        stored.setAccessControl(access);
        stored.setLastError(longText);
        QVLWSAgentData copy = stored;
        VLWorkstationEditDialog editor(&copy, false);
        editor.show();
        const QAbstractItemModel* listed = find<QListView>(&editor, "userGroupList")->model();
        QCOMPARE(listed->rowCount(), 3);
        QCOMPARE(listed->index(0, 0).data().toString(), shown);
        QCOMPARE(listed->index(1, 0).data().toString(), QStringLiteral("EXAMPLE\\bob"));
        QCOMPARE(find<QComboBox>(&editor, "gatewayServerComboBox")->currentText(), shown);
        auto* error = find<QLabel>(&editor, "lastError");
        QCOMPARE(error->text(), shown);
        // By default a QLabel detects rich text by itself and would render the <b> tag that a
        // server sent.
        QCOMPARE(error->textFormat(), Qt::PlainText);

        click(&editor, "testsaveButton");
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        // Had the shortened texts been read back from the widgets, the list would differ here. The
        // agent is not compared as a whole, because acceptance clears its last error.
        QCOMPARE(copy.accessControl(), access);
        QCOMPARE(copy.gatewayID(), QStringLiteral("gs-1"));
    }

    // Remove takes the selected row itself: of a name listed twice the
    // selected one goes and the order of the rest stays.
    void removeTakesTheSelectedRow()
    {
        QVLWSAgentData copy = *agent(1);
        // With A, B, A and the third row selected, the result tells the ways of removing apart: by
        // row leaves A, B; the first match leaves B, A; every match leaves B.
        copy.setAccessControl({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")});
        VLWorkstationEditDialog editor(&copy, false);
        editor.show();
        // The click goes to a real position, so the list has to be laid out and its row scrolled
        // into view first. Mouse events of an item view belong to its viewport.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto* list = find<QListView>(&editor, "userGroupList");
        const QModelIndex third = list->model()->index(2, 0);
        list->scrollTo(third);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(third).center());
        auto* remove = find<QPushButton>(&editor, "userGroupRemoveGroup");
        QVERIFY(remove->isEnabled());
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(copy.accessControl(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
        // Nothing is selected after the removal, so a second click cannot take another row.
        QVERIFY(!remove->isEnabled());
    }

    // A server without the add-on can test no agent, so it can store none:
    // the list and its actions are off and say why, below the list and to a
    // screen reader, and no editor opens that would close without a word.
    void addonMissingKeepsTheActionsOff()
    {
        auto& qv = m_session.server().service<quorvane::standin::MainStandin>("qv");
        veltrano::thrift::VersionInfo info = qv.versionInfo();
        info.__set_isWebAccessAddonVLWorkStationSuppored(false);
        qv.setVersionInfo(info);
        // The next test finds a server with the add-on, whatever fails here.
        const auto withAddon = qScopeGuard([this, &qv, info]() mutable {
            // The guard has its own copy of info, taken while the flag was off, so it switches the
            // flag on itself.
            info.__set_isWebAccessAddonVLWorkStationSuppored(true);
            qv.setVersionInfo(info);
            // True when the test broke off early. After a full run the session has already
            // reconnected to a server with the add-on, and nothing is left to do.
            if (!ctx()->isWebAccessAddonVLWorkStationSuppored()) {
                m_session.disconnect();
                m_session.connect();
            }
        });
        // The changed version info takes effect with a new connection.
        m_session.disconnect();
        QVERIFY(m_session.connect());
        QVERIFY(!ctx()->isWebAccessAddonVLWorkStationSuppored());
        m_window->switchToPage(veltrano::gui::WebAccessWorkstation);
        auto* add = widget<QPushButton>("WorkStationAddonAddButton");
        auto* view = widget<QTableView>("WorkStationAddonView");
        auto* bar = widget<QWidget>("WorkStationAddonActionBar");
        // Not looked up through widget(), so a missing label fails this test instead of ending the
        // whole run.
        auto* note = m_window->findChild<QLabel*>(QStringLiteral("WorkStationAddonMissingLabel"));
        QVERIFY(note);
        QVERIFY(!add->isEnabled());
        QVERIFY(!view->isEnabled());
        QVERIFY(!note->isHidden());
        QCOMPARE(note->textFormat(), Qt::PlainText);
        QVERIFY(note->text().contains(QStringLiteral("no workstation add-on")));
        QCOMPARE(bar->toolTip(), note->text());
        QCOMPARE(view->accessibleDescription(), note->text());

        // The slot itself opens no editor and calls nothing.
        int editors = 0;
        {
            // If an editor did open, click() would block in it. The timer closes it and counts it,
            // so that the test fails with a number instead of hanging.
            QTimer closer;
            connect(&closer, &QTimer::timeout, this, [&editors] {
                if (auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    ++editors;
                    editor->reject();
                }
            });
            closer.start(5);
            // Calls made while connecting are dropped, so the journal shows what the click causes.
            m_session.server().journal().clear();
            widget<QPushButton>("WorkStationAddonAddButton")->click();
            QCoreApplication::processEvents();
        }
        QCOMPARE(editors, 0);
        QVERIFY(m_session.server().journal().calls("waa:testVLWorkStationAgentConnection").empty());
        QVERIFY(!saveButton()->isEnabled());
        QCOMPARE(int(ctx()->rdwaWorkstationAgents().size()), 3);

        // A server with the add-on: the list is usable and the note gone.
        info.__set_isWebAccessAddonVLWorkStationSuppored(true);
        qv.setVersionInfo(info);
        m_session.disconnect();
        // The note goes with the disconnect, before the new version info arrives: it stands for a
        // connected server that lacks the add-on.
        QVERIFY(note->isHidden());
        QVERIFY(m_session.connect());
        m_window->switchToPage(veltrano::gui::WebAccessWorkstation);
        QVERIFY(add->isEnabled());
        QVERIFY(view->isEnabled());
        QVERIFY(note->isHidden());
        QVERIFY(bar->toolTip().isEmpty());
    }

    // An agent's error stands in the table, bounded as every server text
    // is, and a screen reader reads it with each cell of its row, not only
    // as a red row.
    void agentErrorReadInTheTable()
    {
        // Markup, a line break and far more text than a cell shows, so that one error covers all
        // three.
        const QString error = QStringLiteral("Connection refused <b>(10061)</b>\n") + QString(200000, QLatin1Char('e'));
        // Set before the tab is entered, as the poll then fetches it. The detour over the overview
        // makes the second switch a real change of tab.
        waa().setAgentLastError(1, error.toStdString());
        // The poll runs as the tab comes up.
        m_window->switchToPage(veltrano::gui::WebAccessOverview);
        m_window->switchToPage(veltrano::gui::WebAccessWorkstation);
        // The cache keeps the error whole; the shortening belongs to the display.
        QCOMPARE(agent(1)->lastError(), error);
        auto* view = widget<QTableView>("WorkStationAddonView");
        QAbstractItemModel* model = view->model();
        // Found by its title, so the test does not depend on the column order.
        int errorColumn = -1;
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->headerData(column, Qt::Horizontal).toString() == QLatin1String("Last Error"))
                errorColumn = column;
        }
        QVERIFY(errorColumn >= 0);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
        QVERIFY(table && table->tableInterface());
        int failing = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            const auto shown = model->index(row, 0).data(Qt::UserRole).value<QSharedPointer<QVLWSAgentData>>();
            const QString expected = veltrano::data::shownInCell(shown->lastError());
            QCOMPARE(model->index(row, errorColumn).data().toString(), expected);
            for (int column = 0; column < model->columnCount(); ++column) {
                QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column);
                QVERIFY(cell);
                const QString read = cell->text(QAccessible::Description);
                // Rows without an error must have no description at all, otherwise a screen reader
                // would announce healthy agents as well.
                QVERIFY(expected.isEmpty() ? read.isEmpty() : read.contains(expected));
                // The 200 leaves room for words around the shortened error.
                QVERIFY(read.size() <= veltrano::data::kLongestCellText + 200);
            }
            failing += shown->lastError().isEmpty() ? 0 : 1;
        }
        // Without a failing agent, the loop above would have compared nothing but empty texts.
        QVERIFY(failing >= 1);
    }

    void addonTab()
    {
        m_window->switchToPage(veltrano::gui::WebAccessWorkstation);
        auto* box = widget<QCheckBox>("WorkStationAddonCheckBox");
        auto* view = widget<QTableView>("WorkStationAddonView");
        QVERIFY(box->isChecked());
        QVERIFY(view->isEnabled());

        // Unticking the saved add-on: Save follows, the agents stay editable
        // until the switch is saved.
        box->setChecked(false);
        QVERIFY(saveButton()->isEnabled());
        QVERIFY(view->isEnabled());
        // Back at the saved state there is nothing left to save, so Save goes off again: it
        // follows the difference, not the fact that the box was touched.
        box->setChecked(true);
        QVERIFY(!saveButton()->isEnabled());

        // An agent with an error is red; Edit accepted without a change
        // marks nothing.
        QCOMPARE(view->model()->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            // The host is compared by its start, in column 1. A row without an error supplies no
            // such brush, so its colour differs from the red and both sides are false.
            const QModelIndex index = view->model()->index(row, 1);
            const bool failing = index.data().toString().startsWith(QStringLiteral("ws-labor-02"));
            QCOMPARE(index.data(Qt::BackgroundRole).value<QBrush>().color() == QColor(255, 50, 50), failing);
        }
        selectAgent(1);
        waa().setAgentTestBehaviour(0, 0, "");
        onNextDialog([](QDialog* d) { click(d, "testsaveButton"); });
        widget<QPushButton>("WorkStationAddonEditButton")->click();
        // The accepted edit leaves a time stamp on the agent, yet Save stays off because no value
        // differs from the stored one.
        QVERIFY(agent(1)->lastUpdated() > 0);
        QVERIFY(!saveButton()->isEnabled());

        selectAgent(2);
        widget<QPushButton>("WorkStationAddonDeleteButton")->click();
        // Deleting marks the agent with -1 and keeps it in the cache until Save, while the table
        // already leaves it out: three agents cached, two rows shown.
        QCOMPARE(agent(2)->lastUpdated(), qint64(-1));
        QCOMPARE(view->model()->rowCount(), 2);
        // A second pending change, so that one Save has to carry both the deletion and the switch.
        box->setChecked(false);
        windowtest::ModalWatcher watcher;
        saveButton()->click();
        QCOMPARE(waa().data().workstationAgents.size(), size_t(2));
        QVERIFY(!waa().data().config.workstationPluginEnabled);
        // The saved switch now disables the list.
        QVERIFY(!view->isEnabled());
        QVERIFY(!box->isChecked());
    }
};

// Creates the QApplication that the widgets need and runs the private slots in the order of their
// declaration. The generated moc file is included afterwards because the Q_OBJECT class is defined
// in this source file.
QTEST_MAIN(WorkstationTest)
#include "tst_workstation.moc"
