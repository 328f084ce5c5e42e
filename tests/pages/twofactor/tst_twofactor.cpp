// The two-factor tabs of the server page against the stand-in: the fill, the
// number fields' accepted and refused values, the main switch, users added
// through the picker, deleted and edited (new token set, suspension, QR
// data), and the results saved to the stand-in.

#include "WindowTestSupport.h"
#include "PickerClicks.h"
#include "twofactortab.h"

#include "authenticator/AuthenticatorStandin.h"
#include "main/MainStandin.h"
#include "authenticatorqrcodedialog.h"
#include "authenticatoruserdialog.h"
#include "qrcodewidget.h"
#include "usergroupselectiondialog.h"

#include "statuscolours.h"
#include <QCheckBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

using quorvane::standin::AuthenticatorStandin;
using quorvane::standin::MainStandin;

namespace {

// OK or Cancel of the user's editor.
QPushButton* editorButton(veltrano::gui::rdauthenticator::AuthenticatorUserDialog* editor,
                          QDialogButtonBox::StandardButton which)
{
    // Neither step is checked for null: the editor must have a child named "buttonBox" that
    // contains the button asked for.
    return editor->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(which);
}

} // namespace
using veltrano::data::rdauthenticator::QAuthenticatorUserPtr;
using veltrano::gui::MainWindow;
using veltrano::gui::UserGroupSelectionDialog;
using veltrano::gui::rdauthenticator::AuthenticatorQRCodeDialog;
using veltrano::gui::rdauthenticator::AuthenticatorUserDialog;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {


using windowtest::child;
using windowtest::whenModal;

// Picks the names typed (";"-separated) in the user picker.
void pickInPicker(const QString& typed, bool* seen)
{
    // Call this before the click that opens the picker, because that click does not return until
    // the modal picker is closed. The handler runs after this function has returned, so it holds
    // its own copy of the typed text; the caller's seen flag has to live until then.
    whenModal<UserGroupSelectionDialog>(
        [typed](UserGroupSelectionDialog* picker) {
            windowtest::pickTyped(picker, typed);
            // A picker still open would keep the opening click from returning. Closing it lets the
            // test go on to its own checks instead of hanging.
            if (picker->isVisible())
                picker->reject();
        },
        seen);
}

} // namespace

class TwoFactorTest : public QObject
{
    Q_OBJECT

private:
    // One instance for the whole process, so the test looks at the same session and settings as
    // the window.
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    // Returns a reference, so that setData() and the like act on the running service and not on a
    // copy. The key "aca" is also the prefix under which its calls are made to fail.
    AuthenticatorStandin& standin() { return m_session.service<AuthenticatorStandin>("aca"); }
    template <typename T>
    T* widget(const char* name)
    {
        return child<T>(m_window, name);
    }
    QPushButton* saveButton() { return widget<QPushButton>("saveButton"); }
    QTableView* usersView() { return widget<QTableView>("serverAuthenticatorUsersView"); }

    bool connectWindow() { return m_session.connect(); }

    // The proxy row of a user in the table, -1 when not shown.
    int rowOf(const QString& userName)
    {
        // Goes through the view's model, so the row is the one on display. It holds until the next
        // sort or refill; look it up again after a change.
        QAbstractItemModel* model = usersView()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 1).data().toString() == userName)
                return row;
        }
        return -1;
    }
    QString needsSave(const QString& userName)
    {
        const int row = rowOf(userName);
        // The marker keeps a user who is not in the table apart from one with nothing to save,
        // whose cell is empty.
        return row < 0 ? QStringLiteral("<hidden>") : usersView()->model()->index(row, 0).data().toString();
    }
    void selectUser(const QString& userName)
    {
        const int row = rowOf(userName);
        // On failure QVERIFY2 leaves this helper, not the calling test, though the failure is
        // still recorded.
        QVERIFY2(row >= 0, qPrintable(userName));
        usersView()->selectRow(row);
    }
    // The result points into data and is valid as long as data lives. Callers that keep it hold
    // data in a local variable first. It is null when no record has exactly this name, letter case
    // included.
    const veltrano::thrift::rdauthenticator::AuthenticatorUser* savedUser(
        const veltrano::thrift::rdauthenticator::AllData& data, const std::string& name)
    {
        for (const auto& u : data.authenticators)
            if (u.userName == name)
                return &u;
        return nullptr;
    }
    bool saveToStandin()
    {
        if (!saveButton()->isEnabled())
            return false;
        // Has to exist before the click, so that a box opened during the save is recorded.
        windowtest::ModalWatcher watcher;
        saveButton()->click();
        return ctx()->isLoggedIn() && watcher.boxes.isEmpty();
    }

    windowtest::WindowSession m_session;
    // Set in initTestCase() from the session; the tests use it but do not delete it.
    MainWindow* m_window = nullptr;

private slots:
    void initTestCase()
    {
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Test-Password-7"};
        QVERIFY(m_session.start(options));
        m_window = m_session.window();
    }

    void cleanupTestCase()
    {
        m_session.stop();
    }

    void init()
    {
        // Comes before the connect, because the window is filled on connecting and would otherwise
        // show what an earlier test saved.
        m_session.server().reset();
        QVERIFY(connectWindow());
        // Filling the widgets must not count as an edit. The tests that expect Save to come on
        // rely on it being off here.
        QVERIFY(!saveButton()->isEnabled());
    }

    void cleanup()
    {
        ctx()->disconnectServer();
        // Some tests end with unsaved changes; this keeps their Save state from reaching the next
        // test.
        m_window->setSaveEnabled(false);
    }

    void fillShowsTheServersSettings();
    void olderServerWithoutNewerFields();
    void numberFields_data();
    void numberFields();
    void saveStaysOffWhileATextIsRefused();
    void mainSwitchFollowsToTheUsersTab();
    void usersTabFollowsTheNextServer();
    void serverWithoutTwoFactorHidesItsTabs();
    void secretHiddenUntilShown();
    void sessionEndLeavesNothingOfTheServer();

    void addUsersThroughThePicker();
    void renewTokenSetAndSave();
    void suspendUserAndSave();
    void qrDataFetchedForUser();
    void qrFetchFailureEndsTheSession();
    void deleteUser();

    void npsUserGroupsAddAndRemove();
};

void TwoFactorTest::fillShowsTheServersSettings()
{
    QTabWidget* tabs = widget<QTabWidget>("m_serverTabWidget");
    for (const char* tab : {"serverAuthenticatorTab", "serverAuthenticatorUserTab", "serverNPSTab"})
        QVERIFY2(tabs->isTabVisible(tabs->indexOf(widget<QWidget>(tab))), tab);

    QVERIFY(widget<QGroupBox>("serverAuthenticatorEnabledGroupBox")->isChecked());
    QVERIFY(widget<QCheckBox>("serverAuthenticatorAutoRegistrationCheckBox")->isChecked());
    QCOMPARE(widget<QLineEdit>("serverAuthenticatorRelaxedTimeLineEdit")->text(), QStringLiteral("60"));
    QCOMPARE(widget<QLineEdit>("serverAuthenticatorTimoutLineEdit")->text(), QStringLiteral("300"));
    QCOMPARE(widget<QLineEdit>("serverAuthenticatorTimoutQRLineEdit")->text(), QStringLiteral("1200"));
    QCOMPARE(widget<QLineEdit>("serverAuthenticatorNumberOfTokensLineEdit")->text(), QStringLiteral("4"));
    // isHidden() asks about the widget itself. isVisible() would also be false just because its
    // tab is not the current one.
    QVERIFY(!widget<QCheckBox>("serverAuthenticatorRDWebClientConnectionEnabledCheckBox")->isHidden());

    QVERIFY(widget<QGroupBox>("npsEnabledGroupBox")->isChecked());
    QCOMPARE(widget<QLineEdit>("npsHostEdit")->text(), QStringLiteral("nps.example.com"));
    QCOMPARE(widget<QLineEdit>("npsPortEdit")->text(), QStringLiteral("1812"));
    QCOMPARE(widget<QLineEdit>("npsRelaxedTimeLineEdit")->text(), QStringLiteral("30"));
    QVERIFY(!widget<QCheckBox>("npsRDLogonEnabledCheckBox")->isChecked());
    QCOMPARE(widget<QListView>("npsUserGroupsList")->model()->rowCount(), 1);
    // No group is current after the fill, so there is nothing Remove could act on.
    QVERIFY(!widget<QPushButton>("npsUserGroupsRemove")->isEnabled());

    QCOMPARE(usersView()->model()->rowCount(), 3);
    QCOMPARE(needsSave(QStringLiteral("QUORVANE\\alice")), QString());
    // Both columns carry their title, the names' column wide enough for it.
    QHeaderView* header = usersView()->horizontalHeader();
    QVERIFY(!header->isHidden());
    QCOMPARE(usersView()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Needs save"));
    QCOMPARE(usersView()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Username"));
    QVERIFY(!header->isSectionHidden(1));
    // Measured with the header's own font, so the check does not depend on the platform's font or
    // its size.
    QVERIFY(header->sectionSize(1) >= header->fontMetrics().horizontalAdvance(QStringLiteral("Username")));
    QVERIFY(!widget<QPushButton>("serverAuthenticatorUsersDeleteButton")->isEnabled());
    QVERIFY(!widget<QPushButton>("serverAuthenticatorUsersEditButton")->isEnabled());
}

void TwoFactorTest::olderServerWithoutNewerFields()
{
    ctx()->disconnectServer();
    standin().setLegacyServer(true);
    QVERIFY(connectWindow());
    QTabWidget* tabs = widget<QTabWidget>("m_serverTabWidget");
    QVERIFY(tabs->isTabVisible(tabs->indexOf(widget<QWidget>("serverAuthenticatorTab"))));
    // The older server leaves the first two-factor tab in place but takes away the NPS tab and,
    // further down, two single settings along with the label of the relaxed time.
    QVERIFY(!tabs->isTabVisible(tabs->indexOf(widget<QWidget>("serverNPSTab"))));
    QVERIFY(widget<QLineEdit>("serverAuthenticatorRelaxedTimeLineEdit")->isHidden());
    QVERIFY(widget<QLabel>("serverAuthenticatorRelaxedTimeLabel")->isHidden());
    QVERIFY(widget<QCheckBox>("serverAuthenticatorRDWebClientConnectionEnabledCheckBox")->isHidden());
    QVERIFY(!widget<QCheckBox>("serverAuthenticatorRDLogonWebSiteEnabledCheckBox")->isHidden());
    // Hiding fields the server does not have must not look like a change to save.
    QVERIFY(!saveButton()->isEnabled());
}

// Object names for the field and its label, the text to enter, whether it is accepted, and the
// number the client holds afterwards. Many rows sit on the edge of a range: 255 tokens pass and
// 256 do not, 720 passes for the relaxed time and 721 does not, port 65535 passes and 0 does not.
void TwoFactorTest::numberFields_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("stored");

    // Refused texts leave the loaded value (the column "stored").
    QTest::newRow("tokens 0") << "serverAuthenticatorNumberOfTokensLineEdit" << "serverAuthenticatorNumberOfTokensLabel" << "0" << false << qint64(4);
    QTest::newRow("tokens 300") << "serverAuthenticatorNumberOfTokensLineEdit" << "serverAuthenticatorNumberOfTokensLabel" << "300" << false << qint64(4);
    QTest::newRow("tokens 256") << "serverAuthenticatorNumberOfTokensLineEdit" << "serverAuthenticatorNumberOfTokensLabel" << "256" << false << qint64(4);
    QTest::newRow("tokens 255") << "serverAuthenticatorNumberOfTokensLineEdit" << "serverAuthenticatorNumberOfTokensLabel" << "255" << true << qint64(255);
    QTest::newRow("tokens minus") << "serverAuthenticatorNumberOfTokensLineEdit" << "serverAuthenticatorNumberOfTokensLabel" << "-3" << false << qint64(4);
    QTest::newRow("relaxed 0") << "serverAuthenticatorRelaxedTimeLineEdit" << "serverAuthenticatorRelaxedTimeLabel" << "0" << true << qint64(0);
    // The field counts minutes: 12 * 60 = 720 is the largest value accepted, so 721 is the first
    // one refused.
    QTest::newRow("relaxed beyond 12 hours") << "serverAuthenticatorRelaxedTimeLineEdit" << "serverAuthenticatorRelaxedTimeLabel" << "721" << false << qint64(60);
    QTest::newRow("relaxed 12 hours") << "serverAuthenticatorRelaxedTimeLineEdit" << "serverAuthenticatorRelaxedTimeLabel" << "720" << true << qint64(720);
    QTest::newRow("relaxed empty") << "serverAuthenticatorRelaxedTimeLineEdit" << "serverAuthenticatorRelaxedTimeLabel" << "" << false << qint64(60);
    QTest::newRow("timeout 0") << "serverAuthenticatorTimoutLineEdit" << "serverAuthenticatorTimeoutLabel" << "0" << false << qint64(300);
    // This is 2^31, one more than a signed 32-bit int can hold.
    QTest::newRow("timeout beyond int") << "serverAuthenticatorTimoutLineEdit" << "serverAuthenticatorTimeoutLabel" << "2147483648" << false << qint64(300);
    QTest::newRow("timeout 600") << "serverAuthenticatorTimoutLineEdit" << "serverAuthenticatorTimeoutLabel" << "600" << true << qint64(600);
    QTest::newRow("qr letters") << "serverAuthenticatorTimoutQRLineEdit" << "serverAuthenticatorQRTimeoutLabel" << "12a" << false << qint64(1200);
    QTest::newRow("qr empty") << "serverAuthenticatorTimoutQRLineEdit" << "serverAuthenticatorQRTimeoutLabel" << "" << false << qint64(1200);
    QTest::newRow("qr 1800") << "serverAuthenticatorTimoutQRLineEdit" << "serverAuthenticatorQRTimeoutLabel" << "1800" << true << qint64(1800);
    QTest::newRow("nps port 0") << "npsPortEdit" << "npsPortLabel" << "0" << false << qint64(1812);
    // Cut to 16 bits, 70000 would turn into the valid-looking port 70000 - 65536 = 4464, so the
    // check has to come before any narrowing.
    QTest::newRow("nps port 70000") << "npsPortEdit" << "npsPortLabel" << "70000" << false << qint64(1812);
    QTest::newRow("nps port 65535") << "npsPortEdit" << "npsPortLabel" << "65535" << true << qint64(65535);
    QTest::newRow("nps timeout 70000") << "npsTimeoutEdit" << "npsTimeoutLabel" << "70000" << false << qint64(60);
    QTest::newRow("nps timeout 90") << "npsTimeoutEdit" << "npsTimeoutLabel" << "90" << true << qint64(90);
    // This field follows other rules than the relaxed time above: it refuses 0, which that one
    // accepts, and takes 5000, which is far beyond the other's 720.
    QTest::newRow("nps relaxed 0") << "npsRelaxedTimeLineEdit" << "npsRelaxedTimeLabel" << "0" << false << qint64(30);
    QTest::newRow("nps relaxed 5000") << "npsRelaxedTimeLineEdit" << "npsRelaxedTimeLabel" << "5000" << true << qint64(5000);
}

void TwoFactorTest::numberFields()
{
    QFETCH(QString, edit);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, stored);

    const auto config = ctx()->rdauServerConfig();
    // From a field's object name to a reader of its stored value. The readers run when called, so
    // they see the value after the text was set. at() throws for a name that is not listed, so a
    // row for another field needs an entry here as well.
    const std::map<QString, std::function<qint64()>> fields = {
        {"serverAuthenticatorNumberOfTokensLineEdit", [&]() { return qint64(config->defaultTokenGenerationSize()); }},
        {"serverAuthenticatorRelaxedTimeLineEdit", [&]() { return qint64(config->relaxedMFATime()); }},
        {"serverAuthenticatorTimoutLineEdit", [&]() { return qint64(config->authenticatorTimeout()); }},
        {"serverAuthenticatorTimoutQRLineEdit", [&]() { return qint64(config->qrCodeTimeout()); }},
        {"npsPortEdit", [&]() { return qint64(config->npsPort()); }},
        {"npsTimeoutEdit", [&]() { return qint64(config->npsTimeout()); }},
        {"npsRelaxedTimeLineEdit", [&]() { return qint64(config->npsRelaxedMFATime()); }},
    };

    auto* field = widget<QLineEdit>(qPrintable(edit));
    // setText() does not emit textEdited, so the page has to react to a change of the text however
    // it came about.
    field->setText(text);
    const QString styleSheet = widget<QLabel>(qPrintable(label))->styleSheet();
    QCOMPARE(veltrano::gui::showsErrorColour(styleSheet), !valid);
    if (valid)
        QCOMPARE(styleSheet, QString());
    QCOMPARE(fields.at(edit)(), stored);
    // A refused text stays in the field for the user to correct; it is not replaced by the stored
    // value.
    QCOMPARE(field->text(), text);
    // This works for accepted rows because their numbers all differ from the loaded ones. A row
    // that entered the loaded number would change nothing and leave Save off.
    QCOMPARE(saveButton()->isEnabled(), valid);
}

void TwoFactorTest::saveStaysOffWhileATextIsRefused()
{
    auto* autoRegistration = widget<QCheckBox>("serverAuthenticatorAutoRegistrationCheckBox");
    // A real change first: Save is on before the refusal, so its going off below is the work of
    // the refused text.
    autoRegistration->click();
    QVERIFY(saveButton()->isEnabled());

    // The field and the stored value disagree: Save goes off, and another
    // change elsewhere does not bring it back.
    widget<QLineEdit>("npsPortEdit")->setText(QStringLiteral("70000"));
    QVERIFY(!saveButton()->isEnabled());
    widget<QCheckBox>("serverAuthenticatorForced2FACheckBox")->click();
    QVERIFY(!saveButton()->isEnabled());
    // Now two fields are refused. Correcting the port alone must not bring Save back while the
    // token count still stands at 300.
    widget<QLineEdit>("serverAuthenticatorNumberOfTokensLineEdit")->setText(QStringLiteral("300"));
    widget<QLineEdit>("npsPortEdit")->setText(QStringLiteral("1813"));
    QVERIFY(!saveButton()->isEnabled());

    // Both valid again: Save follows the changes.
    widget<QLineEdit>("serverAuthenticatorNumberOfTokensLineEdit")->setText(QStringLiteral("6"));
    QVERIFY(saveButton()->isEnabled());
    QVERIFY(saveToStandin());
    const auto saved = standin().data().serverconfig;
    QCOMPARE(int(saved.npsPort), 1813);
    QCOMPARE(int(saved.defaultTokenGenerationSize), 6);
    // Clicked while Save was off and saved all the same: a refused field holds back the saving,
    // not the changes made elsewhere.
    QVERIFY(saved.forced2FA);
    QVERIFY(!saved.autoRegistration);

    // A refill writes the stored values back into the fields and clears the
    // refusal.
    widget<QLineEdit>("npsTimeoutEdit")->setText(QStringLiteral("0"));
    // The accepted changes have just been saved, so the refused text is all that sets the page
    // apart from the server.
    QVERIFY(!saveButton()->isEnabled());
    {
        // The refused text is something to lose: Refresh asks first.
        windowtest::ModalWatcher watcher;
        // Given before the refresh, because the question opens while pressRefresh() is running.
        // Yes lets the refresh drop the refused text.
        watcher.answer(QMessageBox::Yes);
        QVERIFY(windowtest::pressRefresh(m_window));
        QCOMPARE(watcher.boxes.size(), 1);
    }
    QCOMPARE(widget<QLineEdit>("npsTimeoutEdit")->text(), QStringLiteral("60"));
    QCOMPARE(widget<QLabel>("npsTimeoutLabel")->styleSheet(), QString());
    // An ordinary change turns Save on again, so no refusal was left behind by the refill.
    widget<QCheckBox>("serverAuthenticatorForced2FACheckBox")->click();
    QVERIFY(saveButton()->isEnabled());
}

void TwoFactorTest::mainSwitchFollowsToTheUsersTab()
{
    auto* box = widget<QGroupBox>("serverAuthenticatorEnabledGroupBox");
    QTabWidget* tabs = widget<QTabWidget>("m_serverTabWidget");
    const int usersTab = tabs->indexOf(widget<QWidget>("serverAuthenticatorUserTab"));
    auto* custom = widget<QWidget>("authenticatorCustomWidget");

    box->setChecked(false);
    QVERIFY(!ctx()->rdauServerConfig()->enabled());
    QVERIFY(!tabs->isTabEnabled(usersTab));
    // An unchecked group box disables the widgets inside it; the users tab lies outside the box
    // and has to be switched separately.
    QVERIFY(!widget<QCheckBox>("serverAuthenticatorForced2FACheckBox")->isEnabled());
    QVERIFY(saveButton()->isEnabled());

    // Back on: the loaded state again, the custom web-app row usable at once.
    box->setChecked(true);
    QVERIFY(ctx()->rdauServerConfig()->enabled());
    QVERIFY(tabs->isTabEnabled(usersTab));
    QVERIFY(custom->isEnabled());
    // Off and on again leaves nothing to save: Save follows the difference from the loaded
    // settings, not the fact that the box was used.
    QVERIFY(!saveButton()->isEnabled());

    widget<QCheckBox>("authenticatorCustomCheckBox")->click();
    // The path can be edited once its check box is on; both the switch and the path have to reach
    // the server.
    QVERIFY(widget<QLineEdit>("authenticatorCustomLineEdit")->isEnabled());
    widget<QLineEdit>("authenticatorCustomLineEdit")->setText(QStringLiteral("/srv/custom-2fa"));
    QVERIFY(saveToStandin());
    QCOMPARE(standin().data().serverconfig.customAppPath, std::string("/srv/custom-2fa"));
    QVERIFY(standin().data().serverconfig.customApp);
}

// The session end unchecks the box without its slot; the next fill sets the
// users tab from the value read, whatever the box showed before.
void TwoFactorTest::usersTabFollowsTheNextServer()
{
    auto* box = widget<QGroupBox>("serverAuthenticatorEnabledGroupBox");
    QTabWidget* tabs = widget<QTabWidget>("m_serverTabWidget");
    const int usersTab = tabs->indexOf(widget<QWidget>("serverAuthenticatorUserTab"));
    QVERIFY(box->isChecked());
    QVERIFY(tabs->isTabEnabled(usersTab));

    // From a server with two-factor on to one with it off.
    QVERIFY(windowtest::disconnectFromMenu(m_window));
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(!box->isChecked());
    // A copy, changed and handed back while no session is open. It is kept for the second half,
    // which sets the flag back in the same data.
    auto data = standin().data();
    data.serverconfig.__set_enabled(false);
    standin().setData(data);
    QVERIFY(connectWindow());
    QVERIFY(!ctx()->rdauServerConfig()->enabled());
    QVERIFY(!box->isChecked());
    // The box was already unchecked when this fill began, so setting it to off again emits no
    // toggled signal. The tab therefore cannot depend on that signal to be disabled.
    QVERIFY(!tabs->isTabEnabled(usersTab));
    QVERIFY(!saveButton()->isEnabled());

    // And back to one with it on.
    QVERIFY(windowtest::disconnectFromMenu(m_window));
    data.serverconfig.__set_enabled(true);
    standin().setData(data);
    QVERIFY(connectWindow());
    QVERIFY(box->isChecked());
    // The opposite direction: the tab disabled by the session before has to come back with this
    // one.
    QVERIFY(tabs->isTabEnabled(usersTab));
    QVERIFY(!saveButton()->isEnabled());
}

// A server without two-factor support: none of the three tabs is shown (the
// "2FA" tab would take edits that go nowhere); the next server with it shows
// them again.
void TwoFactorTest::serverWithoutTwoFactorHidesItsTabs()
{
    QTabWidget* tabs = widget<QTabWidget>("m_serverTabWidget");
    const char* const twoFactorTabs[] = {"serverAuthenticatorTab", "serverAuthenticatorUserTab", "serverNPSTab"};
    auto& main = m_session.service<MainStandin>("qv");

    QVERIFY(windowtest::disconnectFromMenu(m_window));
    // Kept so that the second half can put back a server with support.
    const auto supported = main.versionInfo();
    auto without = supported;
    without.__set_isMFASupported(false);
    // Replaced between two sessions, because the window decides on connecting which tabs it shows.
    main.setVersionInfo(without);
    QVERIFY(connectWindow());
    QVERIFY(!ctx()->isMFASupported());
    for (const char* tab : twoFactorTabs)
        QVERIFY2(!tabs->isTabVisible(tabs->indexOf(widget<QWidget>(tab))), tab);
    QVERIFY(!saveButton()->isEnabled());

    QVERIFY(windowtest::disconnectFromMenu(m_window));
    main.setVersionInfo(supported);
    QVERIFY(connectWindow());
    for (const char* tab : twoFactorTabs)
        QVERIFY2(tabs->isTabVisible(tabs->indexOf(widget<QWidget>(tab))), tab);
}

void TwoFactorTest::secretHiddenUntilShown()
{
    auto* secret = widget<QLineEdit>("npsSecretEdit");
    auto* show = widget<QCheckBox>("npsSecretShowCheckBox");
    // The field holds the real secret even while it shows dots; the check box changes the echo
    // mode, not the text.
    QCOMPARE(secret->text(), QStringLiteral("demo-radius-secret"));
    QCOMPARE(secret->echoMode(), QLineEdit::Password);
    show->click();
    QCOMPARE(secret->echoMode(), QLineEdit::Normal);
    show->click();
    QCOMPARE(secret->echoMode(), QLineEdit::Password);

    secret->setText(QStringLiteral("another secret"));
    QVERIFY(saveToStandin());
    QCOMPARE(standin().data().serverconfig.npsSecret, std::string("another secret"));
}

void TwoFactorTest::sessionEndLeavesNothingOfTheServer()
{
    auto* secret = widget<QLineEdit>("npsSecretEdit");
    auto* show = widget<QCheckBox>("npsSecretShowCheckBox");
    // The secret is readable when the session ends, so the check for Password below proves a
    // change and not just the starting state.
    show->click();
    QCOMPARE(secret->echoMode(), QLineEdit::Normal);
    QCOMPARE(secret->text(), QStringLiteral("demo-radius-secret"));

    QVERIFY(windowtest::disconnectFromMenu(m_window));
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(secret->text().isEmpty());
    // With an undo history left, Ctrl+Z would bring the secret back into the emptied field.
    QVERIFY(!secret->isUndoAvailable());
    QVERIFY(!show->isChecked());
    QCOMPARE(secret->echoMode(), QLineEdit::Password);
    for (const char* name : {"serverAuthenticatorTimoutLineEdit", "serverAuthenticatorRelaxedTimeLineEdit",
                             "serverAuthenticatorTimoutQRLineEdit", "serverAuthenticatorNumberOfTokensLineEdit",
                             "authenticatorCustomLineEdit", "npsHostEdit", "npsPortEdit", "npsTimeoutEdit",
                             "npsRelaxedTimeLineEdit"})
        QVERIFY2(widget<QLineEdit>(name)->text().isEmpty(), name);
    QVERIFY(!widget<QGroupBox>("npsEnabledGroupBox")->isChecked());
    QVERIFY(!widget<QCheckBox>("serverAuthenticatorAutoRegistrationCheckBox")->isChecked());
    QCOMPARE(usersView()->model()->rowCount(), 0);
    QCOMPARE(widget<QListView>("npsUserGroupsList")->model()->rowCount(), 0);

    // The next session fills everything again, the secret behind dots.
    QVERIFY(connectWindow());
    // The same widget as before is filled again, and the box that was ticked in the last session
    // has no effect on this one.
    QCOMPARE(secret->text(), QStringLiteral("demo-radius-secret"));
    QCOMPARE(secret->echoMode(), QLineEdit::Password);
    QVERIFY(widget<QGroupBox>("serverAuthenticatorEnabledGroupBox")->isChecked());
    QCOMPARE(widget<QLineEdit>("npsHostEdit")->text(), QStringLiteral("nps.example.com"));
    QCOMPARE(usersView()->model()->rowCount(), 3);
    QVERIFY(!saveButton()->isEnabled());
}

void TwoFactorTest::addUsersThroughThePicker()
{
    bool seen = false;
    // Typed in lower case and without a domain; the table and the saved data carry the resolved
    // names, such as QUORVANE\Administrator.
    pickInPicker(QStringLiteral("administrator;gast"), &seen);
    widget<QPushButton>("serverAuthenticatorUsersAddButton")->click();
    QVERIFY(seen);
    // The three loaded users plus the two picked ones.
    QCOMPARE(usersView()->model()->rowCount(), 5);
    QCOMPARE(needsSave(QStringLiteral("QUORVANE\\Administrator")), QStringLiteral("Yes"));
    QCOMPARE(needsSave(QStringLiteral("QUORVANE\\alice")), QString());
    // Rows with unsaved changes come last.
    QVERIFY(rowOf(QStringLiteral("QUORVANE\\Administrator")) >= 3);
    QVERIFY(saveButton()->isEnabled());

    // A name that already has a live record adds nothing.
    seen = false;
    pickInPicker(QStringLiteral("administrator"), &seen);
    widget<QPushButton>("serverAuthenticatorUsersAddButton")->click();
    QVERIFY(seen);
    QCOMPARE(usersView()->model()->rowCount(), 5);

    QVERIFY(saveToStandin());
    const auto data = standin().data();
    // Points into the local copy above, which lives to the end of the test.
    const auto* added = savedUser(data, "QUORVANE\\Administrator");
    QVERIFY(added);
    // The server gives a new user its first token set.
    QCOMPARE(int(added->activeTokens.tokens.size()), 4);
    QVERIFY(savedUser(data, "QUORVANE\\Gast"));
    // Reloaded after the save: nothing left to save.
    QCOMPARE(needsSave(QStringLiteral("QUORVANE\\Administrator")), QString());
    QVERIFY(!saveButton()->isEnabled());
}

void TwoFactorTest::renewTokenSetAndSave()
{
    // The tokens are copied out within this statement, while the record savedUser() points to is
    // still there.
    const std::vector<std::string> before = savedUser(standin().data(), "QUORVANE\\alice")->activeTokens.tokens;
    selectUser(QStringLiteral("QUORVANE\\alice"));
    const int rowBefore = rowOf(QStringLiteral("QUORVANE\\alice"));
    bool seen = false;
    whenModal<AuthenticatorUserDialog>(
        [](AuthenticatorUserDialog* editor) {
            // Asking for new tokens changes the editor's state alone; it is OK that passes the
            // change on to the table.
            child<QPushButton>(editor, "tokensRequestPushButton")->click();
            editorButton(editor, QDialogButtonBox::Ok)->click();
        },
        &seen);
    widget<QPushButton>("serverAuthenticatorUsersEditButton")->click();
    QVERIFY(seen);
    QCOMPARE(needsSave(QStringLiteral("QUORVANE\\alice")), QStringLiteral("Yes"));
    QVERIFY(saveButton()->isEnabled());
    // The refill sorts the edited row elsewhere: the selection follows the
    // user, not the row position.
    QVERIFY(rowOf(QStringLiteral("QUORVANE\\alice")) != rowBefore);
    // Column 1 holds the names, so the selected index gives the user directly.
    const QModelIndexList selected = usersView()->selectionModel()->selectedRows(1);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data().toString(), QStringLiteral("QUORVANE\\alice"));
    // Qt keeps the current index and the selection apart, so both have to move with the user.
    QCOMPARE(usersView()->currentIndex().row(), selected.first().row());

    QVERIFY(saveToStandin());
    const auto data = standin().data();
    const auto* alice = savedUser(data, "QUORVANE\\alice");
    QVERIFY(alice);
    QCOMPARE(int(alice->activeTokens.tokens.size()), 4);
    // The count stays at 4, so comparing the contents is what shows that the set is a new one.
    QVERIFY(alice->activeTokens.tokens != before);
    // Renewing the tokens leaves the authenticator the user has already registered in place.
    QCOMPARE(int(alice->authenticators.size()), 1);
    QCOMPARE(needsSave(QStringLiteral("QUORVANE\\alice")), QString());
}

void TwoFactorTest::suspendUserAndSave()
{
    selectUser(QStringLiteral("QUORVANE\\bob"));
    QVERIFY(!ctx()->rdauTemporaryDisabled2FAForUser(QStringLiteral("QUORVANE\\bob")));
    // Cancel adopts nothing of what the editor changed.
    whenModal<AuthenticatorUserDialog>([](AuthenticatorUserDialog* editor) {
        // Two different kinds of change, so that Cancel has both a suspension and a new token set
        // to drop.
        child<QPushButton>(editor, "mfaTempDisablePushButton")->click();
        child<QPushButton>(editor, "tokensRequestPushButton")->click();
        editorButton(editor, QDialogButtonBox::Cancel)->click();
    });
    widget<QPushButton>("serverAuthenticatorUsersEditButton")->click();
    QVERIFY(!ctx()->rdauTemporaryDisabled2FAForUser(QStringLiteral("QUORVANE\\bob")));
    QCOMPARE(needsSave(QStringLiteral("QUORVANE\\bob")), QString());
    QVERIFY(!saveButton()->isEnabled());

    // OK without a change runs no refresh.
    whenModal<AuthenticatorUserDialog>([](AuthenticatorUserDialog* editor) { editorButton(editor, QDialogButtonBox::Ok)->click(); });
    // The row is still selected from the start of the test; Edit works on it in all three rounds.
    widget<QPushButton>("serverAuthenticatorUsersEditButton")->click();
    QVERIFY(!saveButton()->isEnabled());

    whenModal<AuthenticatorUserDialog>([](AuthenticatorUserDialog* editor) {
        // Two steps on the slider mean two hours, 2 * 3600 = 7200 seconds, as the check of the end
        // time below expects.
        child<QSlider>(editor, "mfaTempDisableHorizontalSlider")->setValue(2);
        child<QPushButton>(editor, "mfaTempDisablePushButton")->click();
        editorButton(editor, QDialogButtonBox::Ok)->click();
    });
    // Read before the click, because the editor is opened, used and closed while click() runs. The
    // tolerance of 2 seconds covers the time this takes.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    widget<QPushButton>("serverAuthenticatorUsersEditButton")->click();
    const auto entry = ctx()->rdauTemporaryDisabled2FAForUser(QStringLiteral("QUORVANE\\bob"));
    QVERIFY(entry);
    QCOMPARE(entry->lastUpdated(), qint64(0));
    QVERIFY(qAbs(entry->disabledUntil() - (now + 7200)) <= 2);
    QCOMPARE(needsSave(QStringLiteral("QUORVANE\\bob")), QStringLiteral("Yes"));
    // The row is looked up anew, since the change may have sorted bob to another place.
    const QModelIndex bob = usersView()->model()->index(rowOf(QStringLiteral("QUORVANE\\bob")), 1);
    QCOMPARE(bob.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));

    QVERIFY(saveToStandin());
    bool found = false;
    for (const auto& saved : standin().data().temporaryDisabled2FAForUsers) {
        if (saved.userName == "QUORVANE\\bob") {
            // Without this flag the loop would also pass on a list that does not contain bob at
            // all.
            found = true;
            QCOMPARE(saved.disabledUntil, entry->disabledUntil());
        }
    }
    QVERIFY(found);
}

void TwoFactorTest::qrDataFetchedForUser()
{
    // Values of the test's own, so that finding them in the text below proves they came from the
    // server.
    standin().setQRCodeAddress("rds.example.test", 8443);
    selectUser(QStringLiteral("QUORVANE\\bob"));
    QString shown;
    QString info;
    whenModal<AuthenticatorUserDialog>([&](AuthenticatorUserDialog* editor) {
        // Set up inside the editor's handler, since the QR dialog opens on top of the editor. The
        // click further down returns when this dialog is closed, and then the editor is cancelled.
        // Capturing by reference works because the outer Edit click does not return before both
        // handlers are done.
        whenModal<AuthenticatorQRCodeDialog>([&](AuthenticatorQRCodeDialog* qr) {
            shown = qr->qrWidget()->text();
            info = child<QLabel>(qr, "infoLabel")->text();
            qr->accept();
        });
        child<QPushButton>(editor, "showQRCodePushButton")->click();
        editorButton(editor, QDialogButtonBox::Cancel)->click();
    });
    widget<QPushButton>("serverAuthenticatorUsersEditButton")->click();

    const QStringList lines = shown.split(QLatin1Char('\n'));
    // Four lines that each end in a line feed; the split leaves an empty fifth part behind the
    // last one.
    QCOMPARE(lines.size(), 5);
    // The key "auth:" alone has 5 characters, so a longer line means that a value follows it.
    QVERIFY(lines.at(0).startsWith(QStringLiteral("auth:")) && lines.at(0).size() > 5);
    QCOMPARE(lines.at(1), QStringLiteral("token:1170-8843"));
    QCOMPARE(lines.at(2), QStringLiteral("hostname:rds.example.test"));
    QCOMPARE(lines.at(3), QStringLiteral("port:8443"));
    QVERIFY(info.startsWith(QStringLiteral("QR Code will be valid the next ")));
    QVERIFY(ctx()->isLoggedIn());
    // Showing a code reads data from the server but changes none of the user's settings.
    QVERIFY(!saveButton()->isEnabled());
}

void TwoFactorTest::qrFetchFailureEndsTheSession()
{
    selectUser(QStringLiteral("QUORVANE\\bob"));
    // The call that fetches the QR data is answered as unauthorized, which the client has to treat
    // as the end of the session.
    m_session.server().faults().throwUnauthorized("aca:getQRDataForUser");
    // No QR dialog may come up behind the lost session.
    bool qrShown = false;
    // Looks every 5 ms for a dialog that should not come. If one did open, it would block the
    // click that asked for it, so the watcher notes it and closes it.
    QTimer qrWatch;
    QObject::connect(&qrWatch, &QTimer::timeout, [&qrShown]() {
        if (auto* qr = qobject_cast<AuthenticatorQRCodeDialog*>(QApplication::activeModalWidget())) {
            qrShown = true;
            qr->reject();
        }
    });
    qrWatch.start(5);
    bool editorClosed = false;
    whenModal<AuthenticatorUserDialog>([&](AuthenticatorUserDialog* editor) {
        // Gives the editor a pending change, so that it has to close although there is something
        // to lose.
        child<QPushButton>(editor, "mfaTempDisablePushButton")->click();
        child<QPushButton>(editor, "showQRCodePushButton")->click();
        // Read right after the failed fetch: the lost session must have closed the editor by then,
        // before any button of its own is pressed.
        editorClosed = !editor->isVisible();
        // A way out for the failing case, in which an open editor would keep the Edit click from
        // returning.
        if (editor->isVisible())
            editorButton(editor, QDialogButtonBox::Ok)->click();
    });
    widget<QPushButton>("serverAuthenticatorUsersEditButton")->click();
    qrWatch.stop();
    QVERIFY(!qrShown);
    QVERIFY(editorClosed);
    QVERIFY(!ctx()->isLoggedIn());
    // The window itself has to show the lost session, not just the context.
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Not connected"));
    QVERIFY(!saveButton()->isEnabled());
}

void TwoFactorTest::deleteUser()
{
    // Nothing current: nothing happens.
    usersView()->clearSelection();
    // Clearing the selection leaves the current index where it was, so both are reset to have no
    // user at all.
    usersView()->setCurrentIndex(QModelIndex());
    QVERIFY(!widget<QPushButton>("serverAuthenticatorUsersDeleteButton")->isEnabled());
    // The Delete key is a second way to the same action, and it is not stopped by the disabled
    // button.
    QTest::keyClick(usersView(), Qt::Key_Delete);
    QCOMPARE(usersView()->model()->rowCount(), 3);
    QVERIFY(!saveButton()->isEnabled());

    selectUser(QStringLiteral("QUORVANE\\alice"));
    const int row = rowOf(QStringLiteral("QUORVANE\\alice"));
    widget<QPushButton>("serverAuthenticatorUsersDeleteButton")->click();
    // The user leaves the table at once, before anything is saved.
    QCOMPARE(rowOf(QStringLiteral("QUORVANE\\alice")), -1);
    QCOMPARE(usersView()->model()->rowCount(), 2);
    QVERIFY(saveButton()->isEnabled());
    // Nothing stays selected: the row that took its place is not taken by a
    // second Delete.
    QVERIFY(row >= 0);
    // Both the button and the selection are checked: with the next user selected automatically, a
    // repeated click would remove that one too.
    QVERIFY(!usersView()->selectionModel()->hasSelection());
    QVERIFY(!widget<QPushButton>("serverAuthenticatorUsersDeleteButton")->isEnabled());

    QVERIFY(saveToStandin());
    // The record itself is gone from the saved data, not merely marked or hidden.
    QVERIFY(!savedUser(standin().data(), "QUORVANE\\alice"));
    QCOMPARE(usersView()->model()->rowCount(), 2);
}

void TwoFactorTest::npsUserGroupsAddAndRemove()
{
    // Stored by the server in another letter case than the picker resolves.
    auto data = standin().data();
    data.serverconfig.__set_npsUserGroups({"quorvane\\users", "EXAMPLE\\Domain Users"});
    standin().setData(data);
    // init() has already filled the page from the old data, so a new session is needed to load the
    // changed groups.
    ctx()->disconnectServer();
    QVERIFY(connectWindow());

    auto* list = widget<QListView>("npsUserGroupsList");
    bool seen = false;
    pickInPicker(QStringLiteral("administrator;users;administrators"), &seen);
    widget<QPushButton>("npsUserGroupsAdd")->click();
    QVERIFY(seen);
    // The last one picked first; a name differing only in case is not added.
    const QStringList expected{"QUORVANE\\Administrators", "QUORVANE\\Administrator", "quorvane\\users",
                               "EXAMPLE\\Domain Users"};
    // Each new name goes to the front: Administrator first, then Administrators before it. The
    // existing entry keeps its place and the spelling the server stored.
    QCOMPARE(ctx()->rdauServerConfig()->npsUserGroups(), expected);
    // The view's model and the client's settings are separate lists, and they have to agree in
    // order as well as in content.
    QCOMPARE(qobject_cast<QStringListModel*>(list->model())->stringList(), expected);
    QVERIFY(saveButton()->isEnabled());
    // Adding leaves no entry current, so Remove waits for a choice of the user.
    QVERIFY(!widget<QPushButton>("npsUserGroupsRemove")->isEnabled());

    // Row 1 is QUORVANE\Administrator, the second entry of the expected list; the other three must
    // keep their order.
    list->setCurrentIndex(list->model()->index(1, 0));
    QVERIFY(widget<QPushButton>("npsUserGroupsRemove")->isEnabled());
    widget<QPushButton>("npsUserGroupsRemove")->click();
    const QStringList left{"QUORVANE\\Administrators", "quorvane\\users", "EXAMPLE\\Domain Users"};
    QCOMPARE(ctx()->rdauServerConfig()->npsUserGroups(), left);
    // No neighbour becomes current after the removal, so a second click cannot take out another
    // group unseen.
    QVERIFY(!widget<QPushButton>("npsUserGroupsRemove")->isEnabled());

    QVERIFY(saveToStandin());
    std::vector<std::string> saved = standin().data().serverconfig.npsUserGroups;
    QCOMPARE(int(saved.size()), 3);
    QCOMPARE(saved.at(0), std::string("QUORVANE\\Administrators"));
}

QTEST_MAIN(TwoFactorTest)
#include "tst_twofactor.moc"
