// The user-management page in the window, against the stand-in: the domain,
// users and groups edited through the dialogs and saved with temporary ids
// replaced by the server's, memberships that follow a user name, accounts
// the page protects, the server's refusal, the warning on leaving the page.

#include "QDataDisplay.h"
#include "RejectedInput.h"
#include "PickerClicks.h"
#include "UsersTabRename.h"
#include "ViewClicks.h"
#include "UserDatabaseTestSupport.h"

#include "qvumdomain.h"
#include "qvumgroup.h"
#include "qvumrename.h"
#include "qvumuser.h"
#include "qvumusergroupselection.h"
#include "qvumuserstab.h"
#include "usermanagementpage.h"

#include "ui_qvumdomain.h"
#include "ui_qvumgroup.h"
#include "ui_qvumrename.h"
#include "ui_qvumuser.h"
#include "ui_usergroupselectiondialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <mutex>

using namespace veltrano::gui::qvusermanagement;
using usertest::cachedGroup;
using usertest::cachedUser;
using usertest::child;
using usertest::ctx;
using usertest::whenModal;
using veltrano::gui::qvumUserGroupSelectionDialog;
using veltrano::gui::usermanagement::QvumUsersTab;
using veltrano::gui::usermanagement::UserManagementPage;
using veltrano::thrift::common::QVGroup;
using veltrano::thrift::common::QVUser;
using veltrano::thrift::common::QVUserDatabase;

namespace {

// Every Qt message of the test program, to show that no password is logged.
std::mutex logMutex;
// Appended to under logMutex and never cleared, so the check at the end of editAndSave covers each
// message logged since initTestCase installed the handler.
QString logCapture;
// Null until initTestCase stores the handler it replaced; cleanupTestCase puts that one back.
QtMessageHandler previousHandler = nullptr;

// Qt may call a message handler from several threads, hence the lock. The inner block ends before
// the message is passed on, so the previous handler runs without logMutex held, and messages still
// reach the test's normal output.
void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        std::lock_guard<std::mutex> lock(logMutex);
        logCapture += message + QLatin1Char('\n');
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

// QDialogButtonBox::button() gives null when the box has no OK button. The callers click the
// result unchecked, so a dialog passed here must have one.
QPushButton* okOf(QDialogButtonBox* box)
{
    return box->button(QDialogButtonBox::Ok);
}

// QLineEdit::setText() emits textChanged only when the text differs. A field that already holds
// "VELTRA" would stay silent if given "VELTRA" again; going through "#" first makes the dialog see
// a change in that case too.
void retype(QLineEdit* field, const QString& text)
{
    field->setText(QStringLiteral("#"));
    field->setText(text);
}

// The result points into db.users, so it is good only while db lives and is not altered. A caller
// that keeps the pointer holds the database in a local first, as editAndSave does with karl. Names
// are compared byte for byte: "müller" does not find "Müller".
const QVUser* savedUser(const QVUserDatabase& db, const std::string& name)
{
    for (const QVUser& user : db.users)
        if (user.name == name)
            return &user;
    return nullptr;
}

// The pointer has the same lifetime rule as the one from savedUser: it ends with db.
const QVGroup* savedGroup(const QVUserDatabase& db, const std::string& name)
{
    for (const QVGroup& group : db.groups)
        if (group.name == name)
            return &group;
    return nullptr;
}

// Looks in the saved group's member list, by exact bytes. A null group counts as having no
// members, so a positive check also proves that the group was saved.
bool hasMember(const QVGroup* group, const std::string& name)
{
    return group && std::find(group->groupUsers.begin(), group->groupUsers.end(), name) != group->groupUsers.end();
}

// The same question asked of the page's cache. A missing group answers false here too, so a
// negated check does not show by itself that the group still exists.
bool hasMember(const usertest::QQVGroupPtr& group, const QString& name)
{
    return group && group->groupUsers().count(name) > 0;
}

// The settings key behind the check box in the leaving warning: true keeps the warning on, false
// turns it off. warningOnLeaving reads it back to see what the page stored.
const QString kShowUsersWarning = QStringLiteral("showUsersWarning");

} // namespace

// All tests share one session and one window. QtTest runs the slots in the order they are
// declared, with init() before each test and each data row, so a test may edit or delete the
// sample users and groups without restoring them. New tests can count on the users anna, gast and
// müller and the groups Administrators, Users and "Vertrieb Łódź".
class PageTest : public QObject
{
    Q_OBJECT

    usertest::Session m_session;
    // Found among the window's children, which own it; the test must not delete it.
    UserManagementPage* m_page = nullptr;

    // Searches the window by object name at each call, so the name must match the one set in the
    // form, and T must be the widget's class or a base of it.
    template <typename T>
    T* widget(const char* name)
    {
        return child<T>(m_session.window(), name);
    }
    QPushButton* saveButton() { return widget<QPushButton>("saveButton"); }
    QTableView* usersView() { return widget<QTableView>("usersView"); }
    QTableView* groupsView() { return widget<QTableView>("groupsView"); }
    SideBar* sideBar() { return widget<SideBar>("m_sideBar"); }
    // The page left as the administrator leaves it: its side-bar entry, then
    // the first page's.
    void leaveUsersPage()
    {
        // Coming back first matters when calls follow each other: the previous one ended on the
        // first page, and selecting that page again would leave nothing and raise no warning.
        sideBar()->selectActionAt(veltrano::gui::MainWindow::UsersPage);
        sideBar()->selectActionAt(0);
    }

    // The name is read from column 1 and compared exactly. The row belongs to the view's own
    // model, so selectRow() can take it as it is. The result -1 also serves as proof that an entry
    // is hidden, as for "gast", which is still in the cache after its deletion.
    static int rowOf(QTableView* view, const QString& name)
    {
        QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 1).data().toString() == name)
                return row;
        return -1;
    }
    // A failed QVERIFY2 returns from this helper only. The failure is recorded, but the calling
    // test runs on with whatever was selected before.
    void select(QTableView* view, const QString& name)
    {
        const int row = rowOf(view, name);
        QVERIFY2(row >= 0, qPrintable(name));
        view->selectRow(row);
    }

    // Adds a user through the Add button and the user dialog.
    void addUser(const QString& name, const QString& password)
    {
        // Stays false if the dialog never opens. Without this flag the steps in the handler could
        // be skipped unnoticed.
        bool seen = false;
        // The handler has to be in place before the click below, because the dialog is modal: by
        // the time click() returns, it has been filled in and closed.
        whenModal<qvumUser>(
            [name, password](qvumUser* dialog) {
                auto* form = dialog->form();
                retype(form->qvumUserNameLineEdit, name);
                form->qvumUserDescriptionLineEdit->setText(QStringLiteral("neu"));
                form->qvumUserPasswordLineEdit->setText(password);
                form->qvumUserPassword2LineEdit->setText(password);
                okOf(form->qvumUserButtonBox)->click();
            },
            &seen);
        widget<QPushButton>("usersAddButton")->click();
        QVERIFY(seen);
        // The user is in the cache as soon as the dialog closes, before any save.
        QVERIFY(cachedUser(name));
    }

    // Retypes both names even when they stay the same, so that a call may differ from the one
    // before in the reset box alone. It checks only that the dialog appeared; the callers check
    // the effect.
    void editDomain(const QString& netBios, const QString& dns, bool reset)
    {
        bool seen = false;
        whenModal<qvumDomain>(
            [=](qvumDomain* dialog) {
                auto* form = dialog->form();
                retype(form->qvumDomainNetBIOS, netBios);
                retype(form->qvumDomainDNS, dns);
                form->qvumDomainResetAllCheckBox->setChecked(reset);
                okOf(form->qvumDomainButtonBox)->click();
            },
            &seen);
        widget<QPushButton>("domainCreateNewPushButton")->click();
        QVERIFY(seen);
    }

    // True only if the save brought up no message box, the session is still logged in and the Save
    // button has gone off again. The watcher must exist before the click to see the boxes the
    // click raises. A test that expects a refusal clicks Save itself instead.
    bool save()
    {
        windowtest::ModalWatcher watcher;
        saveButton()->click();
        return watcher.boxes.isEmpty() && ctx()->isLoggedIn() && !saveButton()->isEnabled();
    }

private slots:
    void initTestCase()
    {
        // Installed before the session starts, so that messages logged while starting and
        // connecting are captured as well.
        previousHandler = qInstallMessageHandler(captureMessage);
        QVERIFY(m_session.start());
        m_page = m_session.window()->findChild<UserManagementPage*>();
        QVERIFY(m_page);
        QVERIFY(m_session.showPageOnce(veltrano::gui::MainWindow::UsersPage));
    }
    void cleanupTestCase()
    {
        // The session stops while the capture is still installed; only then does the earlier
        // handler come back.
        m_session.stop();
        qInstallMessageHandler(previousHandler);
    }
    void init()
    {
        // Connecting loads the database afresh. The disabled Save button then shows that no edit
        // of the previous test is still pending.
        QVERIFY(m_session.connect());
        QVERIFY(!saveButton()->isEnabled());
    }

    void fillShowsTheDatabase()
    {
        QCOMPARE(widget<QLabel>("domainInfoNetBiosNameText")->text(), QStringLiteral("QUORVANE"));
        QCOMPARE(widget<QLabel>("domainInfoDNSNameText")->text(), QStringLiteral("quorvane.example"));
        // Index 1 holds the list and index 0 the page asking for the domain first, as the second
        // half of this test shows.
        QCOMPARE(widget<QStackedWidget>("usersStackedWidget")->currentIndex(), 1);
        QCOMPARE(usersView()->model()->rowCount(), 3);
        QCOMPARE(groupsView()->model()->rowCount(), 3);

        // Without a complete domain the lists wait for it.
        ctx()->qvumDomain()->setDnsName(QString());
        // The DNS name was emptied directly in the cache, without the dialog, so the window has to
        // be told to show the domain again.
        m_session.window()->qvumUpdateDomain();
        QCOMPARE(widget<QStackedWidget>("usersStackedWidget")->currentIndex(), 0);
        QCOMPARE(widget<QStackedWidget>("groupsStackedWidget")->currentIndex(), 0);
        QCOMPARE(widget<QLabel>("domainInfoDNSNameText")->text(), QStringLiteral("not configured"));
        widget<QPushButton>("groupsSetupDomainFirstPushButton")->click();
        QCOMPARE(widget<QTabWidget>("userManagementTab")->currentWidget()->objectName(), QStringLiteral("domainTab"));
    }

    // The whole road: domain, a user with a password, a group, membership,
    // rename, deletions, and the save with the server's ids.
    void editAndSave()
    {
        // The blank and the "ö" make the comparison with the stored password below also show that
        // the text arrives unaltered: toStdString() gives UTF-8, where "ö" takes two bytes.
        const QString password = QStringLiteral("Pass wört 1");
        editDomain(QStringLiteral("VELTRA"), QStringLiteral("veltra.example"), false);
        QCOMPARE(widget<QLabel>("domainInfoNetBiosNameText")->text(), QStringLiteral("VELTRA"));
        QVERIFY(saveButton()->isEnabled());

        addUser(QStringLiteral("carl"), password);
        // Until the save a new user carries a negative, temporary id. The group added further down
        // gets -1001 as well, so users and groups are numbered separately.
        QCOMPARE(cachedUser(QStringLiteral("carl"))->uid(), -1001);
        QVERIFY(cachedUser(QStringLiteral("carl"))->passwordSet());
        QVERIFY(rowOf(usersView(), QStringLiteral("carl")) >= 0);
        // Nobody chose a group in the dialog: a new user joins "Users" by itself.
        QVERIFY(hasMember(cachedGroup(QStringLiteral("Users")), QStringLiteral("carl")));

        // carl joins "Vertrieb Łódź" through the group dialog's picker.
        select(groupsView(), QStringLiteral("Vertrieb Łódź"));
        bool picked = false;
        // Two modal dialogs are nested here. The picker's handler is set up inside the group
        // dialog's, before the Add click that opens the picker; that click returns once the picker
        // is closed, and only then is the group confirmed.
        whenModal<qvumGroup>([&picked](qvumGroup* dialog) {
            whenModal<qvumUserGroupSelectionDialog>(
                [](qvumUserGroupSelectionDialog* picker) {
                    // Typed with a capital although the user is "carl": the picker finds the name
                    // regardless of case, and the group receives the user's own spelling.
                    windowtest::pickTyped(picker, QStringLiteral("Carl"));
                    // A picker left open would keep the Add click from returning. Rejecting it
                    // lets the test go on and fail at the membership check instead of hanging.
                    if (picker->isVisible())
                        picker->reject();
                },
                &picked);
            dialog->form()->qvumGroupUsersAddPushButton->click();
            okOf(dialog->form()->qvumGroupButtonBox)->click();
        });
        widget<QPushButton>("groupsEditButton")->click();
        QVERIFY(picked);
        QVERIFY(hasMember(cachedGroup(QStringLiteral("Vertrieb Łódź")), QStringLiteral("carl")));

        whenModal<qvumGroup>([](qvumGroup* dialog) {
            retype(dialog->form()->qvumGroupNameLineEdit, QStringLiteral("Support"));
            okOf(dialog->form()->qvumGroupButtonBox)->click();
        });
        widget<QPushButton>("groupsAddButton")->click();
        QVERIFY(cachedGroup(QStringLiteral("Support")));
        QCOMPARE(cachedGroup(QStringLiteral("Support"))->gid(), -1001);

        // Renamed through the rename dialog's result: the groups follow.
        select(usersView(), QStringLiteral("carl"));
        whenModal<qvumRename>([](qvumRename* dialog) {
            // The blanks around the name are dropped: the user is looked up as "karl" below.
            retype(dialog->form()->qvumRenameNewName, QStringLiteral(" karl "));
            okOf(dialog->form()->qvumRenameButtonBox)->click();
        });
        // Rename has no button of its own: the users tab runs it.
        UsersTabRename::start(m_session.window()->findChild<QvumUsersTab*>());
        QVERIFY(!cachedUser(QStringLiteral("carl")));
        // The same temporary id as before shows that this is still the same user under another
        // name, not a new one.
        QCOMPARE(cachedUser(QStringLiteral("karl"))->uid(), -1001);
        for (const char* group : {"Users", "Vertrieb Łódź"}) {
            QVERIFY(hasMember(cachedGroup(QString::fromUtf8(group)), QStringLiteral("karl")));
            QVERIFY(!hasMember(cachedGroup(QString::fromUtf8(group)), QStringLiteral("carl")));
        }

        // A user added since the load leaves the cache and its groups at
        // once; a loaded one is marked and hidden until Save.
        addUser(QStringLiteral("temp"), password);
        select(usersView(), QStringLiteral("temp"));
        widget<QPushButton>("usersDeleteButton")->click();
        QVERIFY(!cachedUser(QStringLiteral("temp")));
        QVERIFY(!hasMember(cachedGroup(QStringLiteral("Users")), QStringLiteral("temp")));
        select(usersView(), QStringLiteral("gast"));
        widget<QPushButton>("usersDeleteButton")->click();
        // lastUpdated() carries the state of an entry: above 0 as loaded, 0 edited, -1 marked for
        // deletion. A marked entry stays in the cache, since the save still has to tell the server
        // about it, while the view leaves it out.
        QCOMPARE(cachedUser(QStringLiteral("gast"))->lastUpdated(), qint64(-1));
        QCOMPARE(rowOf(usersView(), QStringLiteral("gast")), -1);

        QVERIFY(save());
        // Kept in a local because karl points into it and is used until the ids are compared after
        // the reload.
        const QVUserDatabase db = m_session.standin().userDatabase();
        QCOMPARE(db.domain.netBiosName, std::string("VELTRA"));
        QCOMPARE(db.domain.dnsName, std::string("veltra.example"));
        QVERIFY(!savedUser(db, "gast"));
        QVERIFY(!savedUser(db, "temp"));
        const QVUser* karl = savedUser(db, "karl");
        QVERIFY(karl);
        // The temporary -1001 would fail here, as would an id from the range already in use; the
        // same goes for the group's id below.
        QVERIFY(karl->uid > 1003);
        QCOMPARE(m_session.standin().storedPassword("karl"), password.toStdString());
        QVERIFY(savedGroup(db, "Support"));
        QVERIFY(savedGroup(db, "Support")->gid > 1100);
        QVERIFY(hasMember(savedGroup(db, "Users"), "karl"));
        QVERIFY(hasMember(savedGroup(db, "Vertrieb Łódź"), "karl"));

        // Reloaded: the server's ids, nothing pending.
        QCOMPARE(cachedUser(QStringLiteral("karl"))->uid(), karl->uid);
        QVERIFY(!ctx()->isUserDatabaseModified());
        QVERIFY(rowOf(usersView(), QStringLiteral("karl")) >= 0);

        // logMutex is not recursive and captureMessage takes it too, so nothing on this thread may
        // log a Qt message while the lock is held.
        std::lock_guard<std::mutex> lock(logMutex);
        QVERIFY(!logCapture.contains(password));
    }

    // A user deleted and added again under its name is a new user: it gets
    // the default group, not the memberships of the one deleted.
    void reAddedUserStartsAfresh()
    {
        // Makes sure the membership exists beforehand; otherwise its absence later would prove
        // nothing.
        QVERIFY(hasMember(cachedGroup(QStringLiteral("Vertrieb Łódź")), QStringLiteral("müller")));
        select(usersView(), QStringLiteral("müller"));
        widget<QPushButton>("usersDeleteButton")->click();
        // The new name differs from the deleted one only in its first letter, so the checks below
        // can tell the two users apart by spelling.
        addUser(QStringLiteral("Müller"), QStringLiteral("neu"));
        QVERIFY(!hasMember(cachedGroup(QStringLiteral("Vertrieb Łódź")), QStringLiteral("müller")));
        QVERIFY(hasMember(cachedGroup(QStringLiteral("Users")), QStringLiteral("Müller")));

        QVERIFY(save());
        const QVUserDatabase db = m_session.standin().userDatabase();
        const QVUser* user = savedUser(db, "Müller");
        QVERIFY(user);
        QVERIFY(user->uid != 1002);
        // Compares the whole list: "Users" must be the only group, so an old membership that came
        // back would show.
        QCOMPARE(user->groups, std::vector<std::string>{"Users"});
        QVERIFY(!savedUser(db, "müller"));
    }

    // A deleted user leaves every group in the same save: the groups the
    // console sends no longer name it (the server would keep the name).
    void deletedUserLeavesItsGroups()
    {
        QVERIFY(hasMember(cachedGroup(QStringLiteral("Administrators")), QStringLiteral("anna")));
        select(usersView(), QStringLiteral("anna"));
        widget<QPushButton>("usersDeleteButton")->click();
        QVERIFY(!hasMember(cachedGroup(QStringLiteral("Administrators")), QStringLiteral("anna")));
        QVERIFY(!hasMember(cachedGroup(QStringLiteral("Users")), QStringLiteral("anna")));
        // Only the deleted user's name goes; other members of the same group stay.
        QVERIFY(hasMember(cachedGroup(QStringLiteral("Users")), QStringLiteral("gast")));

        // Emptied so that last() below can only return the call made by this save.
        m_session.server().journal().clear();
        QVERIFY(save());
        const auto sent = m_session.server().journal().last("qv:saveUserDatabase");
        // In the recorded call, arguments[2][3] holds the groups; within a group, [3] is the name
        // and [5] the list of members.
        const auto& groups = sent.arguments[2][3].items;
        // With an empty list the loop would check nothing and the test would pass.
        QVERIFY(!groups.empty());
        for (const auto& group : groups) {
            std::vector<std::string> members;
            for (const auto& member : group[5].items)
                members.push_back(member.text);
            QVERIFY2(std::find(members.begin(), members.end(), "anna") == members.end(), group[3].text.c_str());
            // The comparison includes the order: with anna taken out, the others keep their
            // places.
            if (group[3].text == "Users")
                QCOMPARE(members, (std::vector<std::string>{"gast", "müller"}));
        }
        QVERIFY(!savedUser(m_session.standin().userDatabase(), "anna"));
    }

    // Edit, Delete and Reset Password act on a selected user only.
    void userButtonsNeedASelection()
    {
        // Each button is checked in three states: before a selection, with one, and after it is
        // cleared. The last shows that the buttons follow the selection both ways.
        const char* buttons[] = {"usersEditButton", "usersDeleteButton", "usersResetPasswordButton"};
        for (const char* name : buttons)
            QVERIFY2(!widget<QPushButton>(name)->isEnabled(), name);
        select(usersView(), QStringLiteral("anna"));
        for (const char* name : buttons)
            QVERIFY2(widget<QPushButton>(name)->isEnabled(), name);
        usersView()->clearSelection();
        for (const char* name : buttons)
            QVERIFY2(!widget<QPushButton>(name)->isEnabled(), name);
    }

    // After a delete nothing is highlighted and Edit and Delete are off: the
    // row that moved up into the deleted one's place is not taken by a
    // second Delete.
    void selectionAfterDeleteAgreesWithTheButtons_data()
    {
        // The columns hold object names, so one test body serves both the users and the groups.
        // The "last user" row covers the case where no row follows to move up into the gap.
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("deleteButton");
        QTest::addColumn<QString>("editButton");
        QTest::newRow("user") << "usersView" << "anna" << "usersDeleteButton" << "usersEditButton";
        QTest::newRow("last user") << "usersView" << "müller" << "usersDeleteButton" << "usersEditButton";
        QTest::newRow("group") << "groupsView" << "Vertrieb Łódź" << "groupsDeleteButton" << "groupsEditButton";
    }
    void selectionAfterDeleteAgreesWithTheButtons()
    {
        QFETCH(QString, view);
        QFETCH(QString, name);
        QFETCH(QString, deleteButton);
        QFETCH(QString, editButton);
        auto* table = widget<QTableView>(qPrintable(view));
        const int rows = table->model()->rowCount();
        const int row = rowOf(table, name);
        select(table, name);
        widget<QPushButton>(qPrintable(deleteButton))->click();
        // One row fewer at once, before any save: 3 rows become 2.
        QCOMPARE(table->model()->rowCount(), rows - 1);
        QCOMPARE(rowOf(table, name), -1);

        // Qt keeps the selection and the current index apart: a view can have a current row with
        // nothing highlighted. Both must be gone.
        const QModelIndexList highlighted = table->selectionModel()->selectedRows();
        QVERIFY(row >= 0);
        QVERIFY(highlighted.isEmpty());
        QVERIFY(!table->currentIndex().isValid());
        QVERIFY(!widget<QPushButton>(qPrintable(editButton))->isEnabled());
        QVERIFY(!widget<QPushButton>(qPrintable(deleteButton))->isEnabled());
    }

    // A NetBIOS name with a blank, as the server stores it, leaves the domain
    // editable: OK takes another DNS name and keeps the NetBIOS name.
    void storedNetBiosNameWithABlank()
    {
        // The database is exchanged between two connections, so that the next one loads the
        // changed name.
        m_session.disconnect();
        auto database = m_session.standin().userDatabase();
        database.domain.__set_netBiosName("MY DOM");
        m_session.standin().setUserDatabase(database);
        // Connected without the reset to the sample data (the next test's
        // connection brings it back).
        QVERIFY(m_session.windowtest::WindowSession::connect());
        QCOMPARE(widget<QLabel>("domainInfoNetBiosNameText")->text(), QStringLiteral("MY DOM"));

        // The handler only records what it sees, and the checks follow once the dialog is closed.
        // A failing QVERIFY inside the lambda would return from it early and leave the dialog
        // open.
        bool okOnOpening = false;
        bool closed = false;
        bool seen = false;
        whenModal<qvumDomain>(
            [&](qvumDomain* dialog) {
                auto* form = dialog->form();
                // Read before anything is typed: the stored name with its blank must not by itself
                // turn OK off.
                okOnOpening = okOf(form->qvumDomainButtonBox)->isEnabled();
                retype(form->qvumDomainDNS, QStringLiteral("mydom.example"));
                okOf(form->qvumDomainButtonBox)->click();
                closed = !dialog->isVisible();
                if (!closed)
                    dialog->reject();
            },
            &seen);
        widget<QPushButton>("domainCreateNewPushButton")->click();
        QVERIFY(seen);
        QVERIFY(okOnOpening);
        QVERIFY(closed);
        QVERIFY(save());
        const auto stored = m_session.standin().userDatabase();
        QCOMPARE(stored.domain.netBiosName, std::string("MY DOM"));
        QCOMPARE(stored.domain.dnsName, std::string("mydom.example"));
    }

    // The ended session's domain, users and groups leave the page.
    void sessionEndClearsThePage()
    {
        // Something is selected in both views first, because without a selection the buttons
        // checked at the end would be off anyway.
        select(usersView(), QStringLiteral("anna"));
        select(groupsView(), QStringLiteral("Vertrieb Łódź"));
        QVERIFY(windowtest::disconnectFromMenu(m_session.window()));
        QVERIFY(!ctx()->isLoggedIn());
        QCOMPARE(usersView()->model()->rowCount(), 0);
        QCOMPARE(groupsView()->model()->rowCount(), 0);
        // Empty, not "not configured": that text belongs to a session whose domain is incomplete.
        QVERIFY(widget<QLabel>("domainInfoNetBiosNameText")->text().isEmpty());
        QVERIFY(widget<QLabel>("domainInfoDNSNameText")->text().isEmpty());
        for (const char* name : {"usersEditButton", "usersDeleteButton", "usersResetPasswordButton",
                                 "groupsEditButton", "groupsDeleteButton"})
            QVERIFY2(!widget<QPushButton>(name)->isEnabled(), name);
    }

    // The server's reason stands in the box as plain text, by its start
    // with its note when it is long.
    void serverRefusalShowsItsReason_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::newRow("short") << QStringLiteral("Der Name 'anna' ist gesperrt.");
        // 30 characters of sentence and 400000 of filling give 400030, which takes the branch for
        // long texts below.
        QTest::newRow("long") << (QStringLiteral("Der Name 'anna' ist gesperrt. ") + QString(400000, QLatin1Char('x')));
    }

    void serverRefusalShowsItsReason()
    {
        QFETCH(QString, reason);
        // Set up before the save, so that the server answers it with an exception carrying this
        // reason.
        m_session.fixture().server().faults().throwDeclared("qv:saveUserDatabase", 2, reason.toStdString());
        select(usersView(), QStringLiteral("anna"));
        whenModal<qvumUser>([](qvumUser* dialog) {
            dialog->form()->qvumUserDescriptionLineEdit->setText(QStringLiteral("geändert"));
            okOf(dialog->form()->qvumUserButtonBox)->click();
        });
        widget<QPushButton>("usersEditButton")->click();
        QCOMPARE(cachedUser(QStringLiteral("anna"))->lastUpdated(), qint64(0));

        windowtest::ModalWatcher watcher; // "reload?" answered No
        saveButton()->click();
        // Exactly one box: the reason and the question about reloading stand together in it.
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes.first().title, QStringLiteral("Error while saving config!"));
        const QString text = watcher.boxes.first().text;
        QVERIFY2(text.contains(QStringLiteral("Der Name 'anna' ist gesperrt.")), qPrintable(text.left(200)));
        QVERIFY2(text.contains(QStringLiteral("Would you like to reload the config from the server?")),
                 qPrintable(text.left(200)));
        if (reason.size() > veltrano::data::kLongestCellText) {
            // The 600 leaves room for the wording around the shortened reason. If the reason went
            // in whole, the text would have over 400000 characters.
            QVERIFY2(text.size() < veltrano::data::kLongestCellText + 600, qPrintable(QString::number(text.size())));
            // %L1 writes the number with the default locale's separators, for example 400,030 in
            // English, so the expected text has to be built the same way.
            QVERIFY2(text.contains(QStringLiteral("This text has %L1 characters").arg(reason.size())),
                     qPrintable(text.right(200)));
        } else {
            QVERIFY(text.contains(reason));
        }
        // The session and the edit stay.
        QVERIFY(ctx()->isLoggedIn());
        // Answering No keeps the changed description in the cache, so Save stays enabled and can
        // be tried again.
        QCOMPARE(cachedUser(QStringLiteral("anna"))->description(), QStringLiteral("geändert"));
        QVERIFY(saveButton()->isEnabled());
    }

    void protectedAccountsAndUnchangedEdits()
    {
        select(groupsView(), QStringLiteral("Users"));
        QVERIFY(!widget<QPushButton>("groupsDeleteButton")->isEnabled());
        QVERIFY(widget<QPushButton>("groupsEditButton")->isEnabled());
        // The greyed button says why, also to the keyboard beside it.
        const QString why = QStringLiteral("Built-in groups (id below 1000) cannot be deleted.");
        QCOMPARE(m_session.window()->rejectedInput().disabledReason(widget<QPushButton>("groupsDeleteButton")), why);
        QCOMPARE(widget<QPushButton>("groupsDeleteButton")->accessibleDescription(), why);
        // Deletion can be asked for by button, context menu and Delete key. The menu entry must be
        // disabled like the button, and the key below must do nothing.
        windowtest::requestContextMenu(groupsView(), QPoint(2, 2));
        QAction* remove = nullptr;
        for (QAction* action : m_page->groupMenu()->actions()) {
            if (action->text() == QLatin1String("Delete"))
                remove = action;
        }
        QVERIFY(remove);
        QVERIFY(!remove->isEnabled());
        m_page->groupMenu()->hide();
        QTest::keyClick(groupsView(), Qt::Key_Delete);
        // Still above 0: the key has not marked the group with -1.
        QVERIFY(cachedGroup(QStringLiteral("Users"))->lastUpdated() > 0);

        select(groupsView(), QStringLiteral("Vertrieb Łódź"));
        QVERIFY(widget<QPushButton>("groupsDeleteButton")->isEnabled());
        // The explanation must go once a group that can be deleted is selected, not linger from
        // the one before.
        QCOMPARE(m_session.window()->rejectedInput().disabledReason(widget<QPushButton>("groupsDeleteButton")), QString());
        QCOMPARE(widget<QPushButton>("groupsDeleteButton")->toolTip(), QString());

        // OK without a change marks nothing.
        select(usersView(), QStringLiteral("anna"));
        const qint64 loaded = cachedUser(QStringLiteral("anna"))->lastUpdated();
        whenModal<qvumUser>([](qvumUser* dialog) { okOf(dialog->form()->qvumUserButtonBox)->click(); });
        widget<QPushButton>("usersEditButton")->click();
        QCOMPARE(cachedUser(QStringLiteral("anna"))->lastUpdated(), loaded);
        QVERIFY(!saveButton()->isEnabled());
    }

    // "Reset all" on a domain already edited still reaches the server, and
    // the lists no longer show the users and groups the reset dropped.
    void resetAllUsersAndGroups()
    {
        editDomain(QStringLiteral("VELTRA"), QStringLiteral("veltra.example"), false);
        // Same names as in the line above, so only the reset box differs. It has to count even
        // though the domain is already marked as edited.
        editDomain(QStringLiteral("VELTRA"), QStringLiteral("veltra.example"), true);
        QVERIFY(ctx()->qvumUsers().isEmpty());
        QVERIFY(ctx()->qvumGroups().isEmpty());
        QCOMPARE(usersView()->model()->rowCount(), 0);
        QCOMPARE(groupsView()->model()->rowCount(), 0);

        QVERIFY(save());
        QVERIFY(m_session.standin().lastResetAllData());
        QVERIFY(m_session.standin().userDatabase().users.empty());
    }

    // Taking a new user out again does not bring back a group deleted
    // meanwhile that listed it.
    void deletedGroupStaysDeleted()
    {
        addUser(QStringLiteral("temp"), QStringLiteral("pw"));
        // Put straight into the cached group, without the group dialog, so that the group lists a
        // user who is about to be removed.
        cachedGroup(QStringLiteral("Vertrieb Łódź"))->addGroupUser(QStringLiteral("temp"));
        select(groupsView(), QStringLiteral("Vertrieb Łódź"));
        widget<QPushButton>("groupsDeleteButton")->click();
        select(usersView(), QStringLiteral("temp"));
        widget<QPushButton>("usersDeleteButton")->click();
        // Removing temp takes its name out of the groups. If that marked this group as edited, the
        // value would be 0 instead of -1, and the group would reappear and survive the save.
        QCOMPARE(cachedGroup(QStringLiteral("Vertrieb Łódź"))->lastUpdated(), qint64(-1));
        QCOMPARE(rowOf(groupsView(), QStringLiteral("Vertrieb Łódź")), -1);

        QVERIFY(save());
        QVERIFY(!savedGroup(m_session.standin().userDatabase(), "Vertrieb Łódź"));
    }

    void warningOnLeaving()
    {
        QSettings settings(QSettings::UserScope, QStringLiteral("Veltrano"), QStringLiteral("Quorvane"));
        // A value left by an earlier run could suppress the box, so the key is removed here and
        // again at the end.
        settings.remove(kShowUsersWarning);

        sideBar()->selectActionAt(veltrano::gui::MainWindow::UsersPage);
        QCOMPARE(widget<QStackedWidget>("m_stackedWidget")->currentWidget()->objectName(),
                 QStringLiteral("m_userManagement"));
        {
            windowtest::ModalWatcher watcher; // nothing changed: no box
            leaveUsersPage();
            QVERIFY(watcher.boxes.isEmpty());
        }

        // Marks anna as edited without the dialog; that is enough for the page to have something
        // to warn about. The mark stays for all the departures below.
        cachedUser(QStringLiteral("anna"))->setLastUpdated(0);
        // Ticked and unticked in one box: the warning stays on.
        QString text;
        whenModal<QMessageBox>([&text](QMessageBox* box) {
            text = box->text();
            box->checkBox()->setChecked(true);
            box->checkBox()->setChecked(false);
            box->button(QMessageBox::Ok)->click();
        });
        leaveUsersPage();
        QCOMPARE(text, QStringLiteral("Changes to the user database needs to be saved, before changes take effect!"));
        // A missing key would read as false here, so true also proves that the page has stored the
        // value.
        QCOMPARE(settings.value(kShowUsersWarning).toBool(), true);

        bool seen = false;
        whenModal<QMessageBox>(
            [](QMessageBox* box) {
                QCOMPARE(box->checkBox()->text(), QStringLiteral("Dont show this warning again"));
                box->checkBox()->setChecked(true);
                box->button(QMessageBox::Ok)->click();
            },
            &seen);
        leaveUsersPage();
        QVERIFY(seen);
        QCOMPARE(settings.value(kShowUsersWarning).toBool(), false);
        {
            // anna is still marked as edited, so the box stays away only because of the stored
            // false.
            windowtest::ModalWatcher watcher;
            leaveUsersPage();
            QVERIFY(watcher.boxes.isEmpty());
        }
        settings.remove(kShowUsersWarning);
    }
};

// Supplies main() with the application object and runs PageTest. The moc output is included below
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(PageTest)
#include "tst_page.moc"
