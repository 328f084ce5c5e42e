// The dialogs of the user database on their own, over the stand-in's sample
// database as the context caches it: the name rule of the user, group and
// rename dialogs, the password fields, the domain names, the group members,
// the pickers over the cache and the user search.

#include "UserDatabaseTestSupport.h"
#include "PickerClicks.h"

#include "accountnames.h"
#include "qvumdomain.h"
#include "qvumgroup.h"
#include "qvumrename.h"
#include "qvumuser.h"
#include "qvumusergroupselection.h"
#include "qvumuserpassword.h"
#include "qvumuserselection.h"
#include "usermanagement/QInvalidAccountNameChars.h"

#include "ui_qvumdomain.h"
#include "ui_qvumgroup.h"
#include "ui_qvumrename.h"
#include "ui_qvumuser.h"
#include "ui_qvumuserpassword.h"
#include "ui_qvumuserselection.h"
#include "ui_usergroupselectiondialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

using namespace veltrano::gui::qvusermanagement;
using usertest::cachedGroup;
using usertest::cachedUser;
using usertest::ctx;
using veltrano::gui::qvumUserGroupSelectionAdvancedDialog;
using veltrano::gui::qvumUserGroupSelectionDialog;
using veltrano::user::QUserGroupInfo;
using veltrano::user::management::QQVDomain;
using veltrano::user::management::QQVGroup;
using veltrano::user::management::QQVUser;

namespace {

// QDialogButtonBox::button() gives null when the box has no such button, and the tests use the
// result unchecked, so each form passed here must have an OK button in its box.
QPushButton* okOf(QDialogButtonBox* box)
{
    return box->button(QDialogButtonBox::Ok);
}

// Types `text` as the field's new content (a change, also for an empty text).
void retype(QLineEdit* field, const QString& text)
{
    // QLineEdit reports a change only when the text differs from what it holds. Without this step
    // an empty text put into an empty field would signal nothing, and the dialog would not check
    // it.
    field->setText(QStringLiteral("#"));
    field->setText(text);
}

// Flattens search results to "user:anna" or "group:Users", so that one list comparison covers the
// kind, the name and the order of the entries.
QStringList names(const QList<QUserGroupInfo>& found)
{
    QStringList result;
    for (const QUserGroupInfo& info : found)
        result << (info.group() ? QStringLiteral("group:") : QStringLiteral("user:")) + info.name();
    return result;
}

} // namespace

// The tests build each dialog directly on the stack and drive it through form(), without a user at
// the screen. One session serves the whole program; init() renews the connection before each test
// and each data row, so changes a row makes to the cache do not reach the next one.
class DialogsTest : public QObject
{
    Q_OBJECT

    usertest::Session m_session;

private slots:
    // When this fails, Qt Test runs none of the tests, so they can take a started session for
    // granted.
    void initTestCase()
    {
        QVERIFY(m_session.start());
    }
    void cleanupTestCase() { m_session.stop(); }
    // Every test starts from the sample database; gast is marked deleted
    // in the console (awaiting Save).
    void init()
    {
        // This also undoes what a row did to the cached domain, such as the DNS name that
        // pickerResolves() empties.
        QVERIFY(m_session.connect());
        // The lookup returns an empty pointer for an unknown name; the check ends init() before
        // the next line would dereference it.
        QVERIFY(cachedUser(QStringLiteral("gast")));
        // Only the cached object gets the mark; nothing is sent to the server. It separates the
        // lookups that skip such a user (name rule, member table, name resolving) from the
        // searches, which still list it.
        cachedUser(QStringLiteral("gast"))->setLastUpdated(-1);
    }

    void accountNames_data()
    {
        QTest::addColumn<QString>("typed");
        // The wording is that of the user dialog. accountNames() derives the group dialog's text
        // from it and checks the rename dialog only for showing an error at all.
        QTest::addColumn<QString>("userMessage"); // empty: the name is taken

        QTest::newRow("new name") << "carl" << "";
        QTest::newRow("blanks around a new name") << "  carl " << "";
        // The name is free again as soon as the user is marked, before any Save.
        QTest::newRow("name of a user marked deleted") << "gast" << "";
        QTest::newRow("full stop inside") << "c.arl" << "";
        QTest::newRow("existing user, trailing blank") << "anna " << "User with the name anna already exists!";
        // The message quotes the name as typed (after trimming), not as stored: "ANNA", although
        // the cache holds "anna".
        QTest::newRow("existing user, other letter case") << "ANNA" << "User with the name ANNA already exists!";
        // Comparing only ASCII letters without case would let this one through, because Ü and ü
        // would still differ.
        QTest::newRow("non-ASCII user, other letter case") << "MÜLLER" << "User with the name MÜLLER already exists!";
        // Users and groups share one set of names, so a group blocks a new user too. The message
        // tells the kind of the account found, not the kind being created.
        QTest::newRow("existing group") << " users" << "Group with the name users already exists!";
        QTest::newRow("empty") << "" << "Username cannot be empty!";
        QTest::newRow("blanks only") << "   " << "Username cannot be empty!";
        QTest::newRow("trailing full stop") << "carl." << "Username cannot end with '.' !";
        // Trimming comes first: "carl. " becomes "carl.", and only then is the last character
        // looked at.
        QTest::newRow("trailing full stop before a blank") << "carl. " << "Username cannot end with '.' !";
        // A paste the field's limit cuts between the halves of a character,
        // which would go to the server as '?'.
        QTest::newRow("character cut in half by the limit")
            << QString(255, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") << "Username contains a forbidden char!";
        // The rows come from the same list the program uses, so a character added there is tested
        // without a change here. It sits inside the name, as in "ca/rl", where neither trimming
        // nor the rule on the last character can touch it.
        for (const QChar c : veltrano::user::management::invalidAccountNameChars) {
            const QString name = QStringLiteral("ca") + c + QStringLiteral("rl");
            QTest::newRow(qPrintable(QStringLiteral("forbidden ") + c)) << name << "Username contains a forbidden char!";
        }
    }

    // One rule in the three dialogs that name an account: checked on the name
    // as stored (trimmed), empty and forbidden characters refused.
    void accountNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, userMessage);
        // Here "taken" means that the dialog accepts the name, not that the name is in use: true
        // for "carl", whose message is empty, false for "ANNA".
        const bool taken = userMessage.isEmpty();

        // The dialog gets a pointer to this object and writes to it on OK, so the object is
        // declared first and thereby outlives the dialog. The group below follows the same order.
        QQVUser user;
        qvumUser userDialog(&user, true);
        auto* userForm = userDialog.form();
        // Two equal, non-empty passwords satisfy the other condition for OK, which leaves the name
        // alone to decide whether the button is enabled.
        userForm->qvumUserPasswordLineEdit->setText(QStringLiteral("pw"));
        userForm->qvumUserPassword2LineEdit->setText(QStringLiteral("pw"));
        retype(userForm->qvumUserNameLineEdit, typed);
        QCOMPARE(okOf(userForm->qvumUserButtonBox)->isEnabled(), taken);
        // The dialog is never shown, so isVisible() would be false for every label. isHidden()
        // tells whether the label itself was hidden.
        QCOMPARE(userForm->qvumUserNameErrorLabel->isHidden(), taken);
        if (!taken)
            QCOMPARE(userForm->qvumUserNameErrorLabel->text(), userMessage);

        QQVGroup group;
        qvumGroup groupDialog(&group, true);
        auto* groupForm = groupDialog.form();
        retype(groupForm->qvumGroupNameLineEdit, typed);
        QCOMPARE(okOf(groupForm->qvumGroupButtonBox)->isEnabled(), taken);
        if (!taken) {
            QString groupMessage = userMessage;
            // Turns "Username cannot be empty!" into "Groupname cannot be empty!". Texts such as
            // "User with the name anna already exists!" do not contain "Username" and stay the
            // same in both dialogs.
            groupMessage.replace(QStringLiteral("Username"), QStringLiteral("Groupname"));
            QCOMPARE(groupForm->qvumGroupNameErrorLabel->text(), groupMessage);
        }

        // Its error texts have a wording of their own, so they are compared in
        // renameOpensQuietAndRefusesTheCurrentName() and not here.
        qvumRename renameDialog(QStringLiteral("anna"));
        retype(renameDialog.form()->qvumRenameNewName, typed);
        QCOMPARE(okOf(renameDialog.form()->qvumRenameButtonBox)->isEnabled(), taken);
        QCOMPARE(renameDialog.form()->qvumRenameNameErrorLabel->isHidden(), taken);

        if (taken) {
            // What is stored is what was checked.
            okOf(userForm->qvumUserButtonBox)->click();
            // click() runs the button's slots before it returns, and accepting sets the result
            // even though exec() was never called, so dialog and user can be read at once.
            QCOMPARE(userDialog.result(), int(QDialog::Accepted));
            QCOMPARE(user.name(), typed.trimmed());
            okOf(groupForm->qvumGroupButtonBox)->click();
            QCOMPARE(group.name(), typed.trimmed());
            okOf(renameDialog.form()->qvumRenameButtonBox)->click();
            QCOMPARE(renameDialog.newName(), typed.trimmed());
        }
    }

    // The label opens with a prompt and changes to a refusal with the first edit. Emptying the
    // field afterwards gives "No name!", not the prompt again.
    void renameOpensQuietAndRefusesTheCurrentName()
    {
        qvumRename dialog(QStringLiteral("anna"));
        auto* form = dialog.form();
        QCOMPARE(form->qvumRenameOriginalName->text(), QStringLiteral("anna"));
        QVERIFY(!form->qvumRenameOriginalName->isEnabled());
        QVERIFY(!okOf(form->qvumRenameButtonBox)->isEnabled());
        QCOMPARE(form->qvumRenameNameErrorLabel->text(), QStringLiteral("Type the new name."));
        // The account's own name counts as in use whatever its letter case, so a rename cannot
        // change "anna" to "Anna".
        retype(form->qvumRenameNewName, QStringLiteral("Anna"));
        QCOMPARE(form->qvumRenameNameErrorLabel->text(), QStringLiteral("Found user with same name!"));
        // A clash with a group is refused with the same text as a clash with a user.
        retype(form->qvumRenameNewName, QStringLiteral("Administrators"));
        QCOMPARE(form->qvumRenameNameErrorLabel->text(), QStringLiteral("Found user with same name!"));
        retype(form->qvumRenameNewName, QString());
        QCOMPARE(form->qvumRenameNameErrorLabel->text(), QStringLiteral("No name!"));
        okOf(form->qvumRenameButtonBox)->click(); // disabled: nothing happens
        QCOMPARE(dialog.newName(), QString());
    }

    void passwordFields_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("valid");
        QTest::newRow("equal") << "Geh3im!" << "Geh3im!" << true;
        // Unlike account names, passwords are not trimmed: the blanks at both ends must arrive in
        // the stored password.
        QTest::newRow("blanks belong to it") << " pass wort " << " pass wort " << true;
        QTest::newRow("letter case differs") << "geheim" << "GEHEIM" << false;
        QTest::newRow("trailing blank differs") << "geheim" << "geheim " << false;
        QTest::newRow("confirmation missing") << "geheim" << "" << false;
        // The two fields are equal here, so equality alone must not enable OK.
        QTest::newRow("both empty") << "" << "" << false;
    }

    // Both password dialogs: hidden echo, OK only for the same non-empty
    // text, the password stored as typed, and nothing left in the fields
    // once the dialog is closed, accepted or not.
    void passwordFields()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, valid);

        {
            qvumUserPassword dialog;
            auto* form = dialog.form();
            QCOMPARE(form->qvumUserPasswordLineEdit->echoMode(), QLineEdit::Password);
            QCOMPARE(form->qvumUserPassword2LineEdit->echoMode(), QLineEdit::Password);
            // Both fields are still empty and nothing has changed yet: the dialog has to run its
            // check when it opens, not only on the first edit.
            QVERIFY(!okOf(form->qvumUserPasswordButtonBox)->isEnabled());
            retype(form->qvumUserPasswordLineEdit, first);
            retype(form->qvumUserPassword2LineEdit, second);
            QCOMPARE(okOf(form->qvumUserPasswordButtonBox)->isEnabled(), valid);
            QCOMPARE(form->qvumUserPasswordErrorLabel->isHidden(), valid);
            if (valid)
                okOf(form->qvumUserPasswordButtonBox)->click();
            else
                form->qvumUserPasswordButtonBox->button(QDialogButtonBox::Cancel)->click();
            QCOMPARE(dialog.result(), int(valid ? QDialog::Accepted : QDialog::Rejected));
            // The fields are already empty at this point, so password() has to return a copy kept
            // by the dialog. After Cancel that copy is empty too.
            QCOMPARE(dialog.password(), valid ? first : QString());
            QVERIFY(form->qvumUserPasswordLineEdit->text().isEmpty());
            QVERIFY(form->qvumUserPassword2LineEdit->text().isEmpty());
            // An empty text is not enough: what an edit removes stays in the field's undo history,
            // and Undo would bring the password back.
            QVERIFY(!form->qvumUserPasswordLineEdit->isUndoAvailable());
        }
        {
            QQVUser user;
            qvumUser dialog(&user, true);
            auto* form = dialog.form();
            QCOMPARE(form->qvumUserPasswordLineEdit->echoMode(), QLineEdit::Password);
            QCOMPARE(form->qvumUserPassword2LineEdit->echoMode(), QLineEdit::Password);
            // A valid, unused name, so that OK depends on the two passwords only.
            retype(form->qvumUserNameLineEdit, QStringLiteral("carl"));
            retype(form->qvumUserPasswordLineEdit, first);
            retype(form->qvumUserPassword2LineEdit, second);
            QCOMPARE(okOf(form->qvumUserButtonBox)->isEnabled(), valid);
            if (valid)
                okOf(form->qvumUserButtonBox)->click();
            else
                dialog.reject();
            // After a rejected dialog the user object must not hold even the first of two
            // differing passwords, and passwordSet() must stay false.
            QCOMPARE(user.password(), valid ? first : QString());
            QCOMPARE(user.passwordSet(), valid);
            QVERIFY(form->qvumUserPasswordLineEdit->text().isEmpty());
            QVERIFY(form->qvumUserPassword2LineEdit->text().isEmpty());
        }
    }

    void existingUserKeepsNameAndPassword()
    {
        const auto anna = cachedUser(QStringLiteral("anna"));
        // The dialog works on a copy, which keeps the cached user untouched and leaves an original
        // to compare with afterwards.
        QQVUser copy(*anna);
        qvumUser dialog(&copy, false);
        auto* form = dialog.form();
        QVERIFY(!form->qvumUserNameLineEdit->isEnabled());
        QVERIFY(form->qvumUserPasswordLineEdit->isHidden());
        // The hidden password fields are empty, which would keep OK off for a new user; for an
        // existing one they must not count.
        QVERIFY(okOf(form->qvumUserButtonBox)->isEnabled());
        okOf(form->qvumUserButtonBox)->click();
        QVERIFY(copy == *anna); // nothing changed, nothing to adopt
        QVERIFY(!copy.passwordSet());
    }

    // A new user's dialog says from the start why OK is off, and the reasons
    // come and go in room kept for them: no field moves under the pointer.
    void userDialogFieldsStayInPlace()
    {
        QQVUser user;
        qvumUser dialog(&user, true);
        auto* form = dialog.form();
        dialog.show();
        // The layout gives the fields their final places only once the window is shown; rectangles
        // taken earlier would prove nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!okOf(form->qvumUserButtonBox)->isEnabled());
        QCOMPARE(form->qvumUserNameErrorLabel->text(), QStringLiteral("Username cannot be empty!"));
        QVERIFY(form->qvumUserNameErrorLabel->isVisible());
        // The password is missing as well at this point, so the test asks only that the tooltip
        // contains the reason about the name.
        QVERIFY(okOf(form->qvumUserButtonBox)->toolTip().contains(QLatin1String("Username cannot be empty!")));

        const QList<QWidget*> fields = {form->qvumUserDescriptionLineEdit, form->qvumUserPasswordLineEdit,
                                        form->qvumUserPassword2LineEdit, form->qvumUserDisabledCheckBox,
                                        okOf(form->qvumUserButtonBox)};
        // Whole rectangles are compared, so a field that changes its size fails the test just like
        // one that moves.
        const auto places = [&]() { return windowtest::placesIn(&dialog, fields); };
        const QList<QRect> before = places();
        retype(form->qvumUserNameLineEdit, QStringLiteral("carl"));
        QVERIFY(!form->qvumUserNameErrorLabel->isVisible());
        QCOMPARE(places(), before);
        retype(form->qvumUserPasswordLineEdit, QStringLiteral("pw"));
        retype(form->qvumUserPassword2LineEdit, QStringLiteral("pw"));
        QVERIFY(okOf(form->qvumUserButtonBox)->isEnabled());
        QCOMPARE(places(), before);
        // Brings the name's error line back while the passwords are valid, so that its appearing
        // is tested as well as its vanishing.
        retype(form->qvumUserNameLineEdit, QStringLiteral("ca/rl"));
        QVERIFY(form->qvumUserNameErrorLabel->isVisible());
        QCOMPARE(places(), before);
    }

    // The fields are wide enough for a name, a description and a password
    // when the dialog opens, also with its error lines shown.
    void userDialogFieldsHaveRoom()
    {
        QQVUser user;
        qvumUser dialog(&user, true);
        auto* form = dialog.form();
        // The name is in use, which makes the dialog show its error line before the widths are
        // measured.
        retype(form->qvumUserNameLineEdit, QStringLiteral("anna"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Each field needs at least 240 pixels; a failure prints the object name and the actual
        // width of the field.
        for (QLineEdit* field : {form->qvumUserNameLineEdit, form->qvumUserDescriptionLineEdit,
                                 form->qvumUserPasswordLineEdit, form->qvumUserPassword2LineEdit})
            QVERIFY2(field->width() >= 240, qPrintable(field->objectName() + QLatin1Char(' ') + QString::number(field->width())));
    }

    void domainNames_data()
    {
        QTest::addColumn<QString>("netBios");
        QTest::addColumn<QString>("dns");
        QTest::addColumn<QString>("message"); // empty: OK enabled

        const QString netBiosMessage = QStringLiteral("Not allowed characters for the NetBIOS name are '\\/:*?\"<>|.'");
        const QString dnsMessage = QStringLiteral("Not a valid DNS name!");
        QTest::newRow("valid") << "QUORVANE" << "quorvane.example" << "";
        QTest::newRow("one label") << "MYDOM" << "local" << "";
        // A blank is allowed in the NetBIOS name but not in the DNS name, see the row "blank"
        // below.
        QTest::newRow("blank in NetBIOS") << "MY DOM" << "local" << "";
        QTest::newRow("NetBIOS empty") << "" << "x.example" << "Enter the NetBIOS domain name.";
        QTest::newRow("hyphen inside a label") << "Q" << "my-host.ex-ample" << "";
        // One row for each of the ten characters the message lists, for example "A/", always with
        // a valid DNS name so that only the NetBIOS rule can fail.
        for (const QChar c : QStringLiteral("\\/:*?\"<>.|"))
            QTest::newRow(qPrintable(QStringLiteral("NetBIOS with ") + c)) << QStringLiteral("A") + c << "x.example"
                                                                         << netBiosMessage;
        QTest::newRow("label starts with hyphen") << "Q" << "-a.example" << dnsMessage;
        QTest::newRow("label ends with hyphen") << "Q" << "a-.example" << dnsMessage;
        // Splitting at the full stops gives "a", "" and "example": an empty label is refused. The
        // next two rows have the empty label at the start and at the end, so a closing full stop
        // is not accepted either.
        QTest::newRow("two full stops") << "Q" << "a..example" << dnsMessage;
        QTest::newRow("leading full stop") << "Q" << ".example" << dnsMessage;
        QTest::newRow("trailing full stop") << "Q" << "example." << dnsMessage;
        QTest::newRow("underscore") << "Q" << "a_b.example" << dnsMessage;
        QTest::newRow("blank") << "Q" << "a b.example" << dnsMessage;
        // The label has room for one reason only, and the NetBIOS name is checked before the DNS
        // name.
        QTest::newRow("both wrong: NetBIOS first") << "A.B" << "-x" << netBiosMessage;
        QTest::newRow("DNS empty") << "Q" << "" << "Enter the DNS domain name.";
    }

    void domainNames()
    {
        QFETCH(QString, netBios);
        QFETCH(QString, dns);
        QFETCH(QString, message);

        QQVDomain domain;
        // Set beforehand so that the clearing shows: a reset must be chosen anew each time the
        // dialog opens and cannot be left over from an earlier use.
        domain.setResetAllData(true);
        qvumDomain dialog(&domain);
        auto* form = dialog.form();
        QVERIFY(!domain.resetAllData()); // cleared on opening
        // No names yet: OK is off, saying why.
        QVERIFY(!okOf(form->qvumDomainButtonBox)->isEnabled());
        QCOMPARE(form->qvumDomainErrorLabel->text(), QStringLiteral("Enter the NetBIOS domain name."));
        retype(form->qvumDomainNetBIOS, netBios);
        retype(form->qvumDomainDNS, dns);
        const bool valid = message.isEmpty();
        QCOMPARE(okOf(form->qvumDomainButtonBox)->isEnabled(), valid);
        QCOMPARE(form->qvumDomainErrorLabel->text(), message);
        // isVisibleTo() tells whether the label would be seen if the dialog were shown, which it
        // is not here.
        QCOMPARE(form->qvumDomainErrorLabel->isVisibleTo(&dialog), !valid);
        if (valid) {
            form->qvumDomainResetAllCheckBox->setChecked(true);
            okOf(form->qvumDomainButtonBox)->click();
            QCOMPARE(domain.netBiosName(), netBios);
            QCOMPARE(domain.dnsName(), dns);
            QVERIFY(domain.resetAllData());
        }
    }

    // Members are listed as the lookup finds them (ignoring letter case) and
    // leave the same way; added ones come from the picker as stored names.
    void groupMembers()
    {
        QQVGroup group;
        group.setGid(1100);
        group.setName(QStringLiteral("Vertrieb"));
        group.setGroupUsers({QStringLiteral("ANNA"), QStringLiteral("gast"), QStringLiteral("nobody")});
        // Any value other than 0 would do: removing a member must set it to 0, and that has to be
        // noticeable below.
        group.setLastUpdated(1000);
        qvumGroup dialog(&group, false);
        auto* form = dialog.form();
        QTableView* table = form->userGroupTableView;
        QVERIFY(!form->qvumGroupNameLineEdit->isEnabled());
        QVERIFY(okOf(form->qvumGroupButtonBox)->isEnabled());
        // gast is marked deleted and nobody has no user: neither is listed.
        QCOMPARE(table->model()->rowCount(), 1);
        // The table shows the name as the cache stores it, although the group's own list says
        // "ANNA".
        QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("anna"));

        QVERIFY(!form->qvumGroupUsersRemovePushButton->isEnabled());
        table->selectRow(0);
        QVERIFY(form->qvumGroupUsersRemovePushButton->isEnabled());
        form->qvumGroupUsersRemovePushButton->click();
        // Removing the row "anna" has to take out the entry "ANNA". The two members that are not
        // listed must survive, since the user never saw them.
        QCOMPARE(group.groupUsers(), (std::set<QString>{QStringLiteral("gast"), QStringLiteral("nobody")}));
        QCOMPARE(group.lastUpdated(), qint64(0));
        QCOMPARE(table->model()->rowCount(), 0);

        bool picked = false;
        // This has to be set up before the click on Add, which returns only when the modal picker
        // has closed. Rejecting a picker that is still open, for instance over an unresolved name,
        // keeps the test from hanging.
        usertest::whenModal<qvumUserGroupSelectionDialog>(
            [](qvumUserGroupSelectionDialog* picker) {
                windowtest::pickTyped(picker, QStringLiteral("quorvane\\ANNA;MÜLLER@Quorvane"));
                if (picker->isVisible())
                    picker->reject();
            },
            &picked);
        form->qvumGroupUsersAddPushButton->click();
        QVERIFY(picked);
        // The members are added as "anna" and "müller", without the domain and in the stored
        // letter case, whatever was typed. Of the four only two have a row, as gast and nobody
        // remain unlisted.
        QCOMPARE(group.groupUsers(), (std::set<QString>{QStringLiteral("anna"), QStringLiteral("gast"),
                                                         QStringLiteral("müller"), QStringLiteral("nobody")}));
        QCOMPARE(table->model()->rowCount(), 2);
    }

    void pickerResolves_data()
    {
        QTest::addColumn<bool>("domainComplete");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("resolved");

        QTest::newRow("bare name, other case") << true << "ANNA" << "QUORVANE\\anna";
        QTest::newRow("NetBIOS-qualified") << true << "quorvane\\Anna" << "QUORVANE\\anna";
        QTest::newRow("at NetBIOS name") << true << "müller@Quorvane" << "QUORVANE\\müller";
        // The user exists, but the qualifier names a different domain, so there must be no
        // fallback to the bare name.
        QTest::newRow("other domain") << true << "OTHER\\anna" << "";
        // After the @ only the NetBIOS name is recognised, not the domain's DNS name.
        QTest::newRow("at DNS name") << true << "anna@quorvane.example" << "";
        QTest::newRow("two backslashes") << true << "A\\B\\anna" << "";
        QTest::newRow("a group") << true << "Users" << "";
        QTest::newRow("user marked deleted") << true << "gast" << "";
        // Without a DNS name there is nothing complete to compare with: the qualifier is ignored,
        // and "OTHER\anna" resolves like "anna".
        QTest::newRow("incomplete domain, any qualifier") << false << "OTHER\\anna" << "QUORVANE\\anna";
        QTest::newRow("incomplete domain, at name") << false << "anna@x" << "QUORVANE\\anna";
    }

    void pickerResolves()
    {
        QFETCH(bool, domainComplete);
        QFETCH(QString, typed);
        QFETCH(QString, resolved);
        // Empties the DNS name on the cached domain itself, which is what makes the domain
        // incomplete for the picker.
        if (!domainComplete)
            ctx()->qvumDomain()->setDnsName(QString());
        qvumUserGroupSelectionDialog picker(1, true);
        const auto answers = picker.resolveNames({typed});
        // A name that cannot be resolved still gets its answer, holding the typed text and an
        // empty resolved name.
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().name2resolve(), typed);
        QCOMPARE(answers.first().nameResolved(), resolved);
        // An incomplete domain is not offered for selection, although names still resolve with its
        // NetBIOS name.
        QCOMPARE(picker.getDomains().size(), domainComplete ? 1 : 0);
    }

    void pickerSearch()
    {
        qvumUserGroupSelectionAdvancedDialog search(QStringLiteral("quorvane.example"), 3, true);
        const QStringList all{QStringLiteral("user:anna"),           QStringLiteral("user:müller"),
                              QStringLiteral("user:gast"),           QStringLiteral("group:Administrators"),
                              QStringLiteral("group:Users"),         QStringLiteral("group:Vertrieb Łódź")};
        // Users first, then groups; users marked deleted are listed too.
        QCOMPARE(names(search.searchUserGroups({}, {}, {}, QString(), Contains, 3)), all);
        // The filter ignores letter case: "NA" matches the end of "anna" and of no other user.
        QCOMPARE(names(search.searchUserGroups({}, {}, {}, QStringLiteral("NA"), EndsWith, 1)),
                 QStringList{QStringLiteral("user:anna")});
        QCOMPARE(names(search.searchUserGroups({}, {}, {}, QStringLiteral("USERS"), Exactly, 3)),
                 QStringList{QStringLiteral("group:Users")});
        // The filter has five characters and "anna" four; a filter longer than the name must not
        // match on the part they share.
        QCOMPARE(names(search.searchUserGroups({}, {}, {}, QStringLiteral("xanna"), EndsWith, 1)), QStringList());
        // 9 is not a known way of matching. It must find nothing, even with the empty filter that
        // matches everything under Contains.
        QCOMPARE(names(search.searchUserGroups({}, {}, {}, QString(), 9, 3)), QStringList());
        const auto found = search.searchUserGroups({}, {}, {}, QStringLiteral("gast"), Exactly, 1);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().netBiosDomain(), QStringLiteral("QUORVANE"));
        QVERIFY(found.first().userDisabled());
    }

    void userSearch()
    {
        qvumUserSelection dialog;
        auto* form = dialog.form();
        QTableView* table = form->qvumUserSelectionTableView;
        // The table is filled on opening, before any search has run.
        QCOMPARE(table->model()->rowCount(), 3); // gast, marked deleted, included
        QVERIFY(!form->qvumUserSelectionOKButton->isEnabled());

        // The search mode serves directly as the index, so the entries of the combo box must stay
        // in the order of the mode values.
        form->qvumUserSelectionSearchComboBox->setCurrentIndex(Exactly);
        form->qvumUserSelectionSearchFilterLineEdit->setText(QStringLiteral("ANNA"));
        form->qvumUserSelectionSearchButton->click();
        QCOMPARE(table->model()->rowCount(), 1);

        form->qvumUserSelectionOKButton->click(); // no current row: stays open
        QCOMPARE(dialog.selectedUid(), 0);
        // Rejected is also the result of a dialog that has not been closed yet, so this shows only
        // that nothing was accepted; the uid 0 above stands for no choice.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        table->selectRow(0);
        QVERIFY(form->qvumUserSelectionOKButton->isEnabled());
        form->qvumUserSelectionOKButton->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // 1001 is the uid of anna in the sample database, the only row the search left.
        QCOMPARE(dialog.selectedUid(), 1001);
    }
};

// Supplies main() with the application object the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
