// The user and group picker over the stand-in's directory: locations, the
// check of typed names and how its answer is shown, when OK may be pressed,
// the merge of an advanced search, and the end of the session.

#include "PickerTestSupport.h"
#include "ui_usergrouppassworddialog.h"
#include "ui_usergroupselectiondialog.h"
#include "ui_usergroupselectionadvanceddialog.h"
#include "usergrouppassworddialog.h"
#include "usergroupselectionadvanceddialog.h"
#include "usergroupselectiondialog.h"

#include <QAccessible>
#include <QApplication>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QTest>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <memory>

using namespace pickertest;
using veltrano::gui::UserGroupPasswordDialog;

namespace {

// The reply of a name check carrying `answers` as they stand.
std::string checkUserNameReply(const std::vector<veltrano::thrift::common::UserGroupInfoResolve>& answers)
{
    // The writer and this function share the buffer, so the bytes can be taken out once the
    // message is complete.
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol writer(buffer);
    writer.writeMessageBegin("checkUserName", apache::thrift::protocol::T_REPLY, 0);
    writer.writeStructBegin("result");
    // Thrift puts a call's return value in field 0 of the result struct, where the client looks
    // for it.
    writer.writeFieldBegin("success", apache::thrift::protocol::T_LIST, 0);
    // The element count goes ahead of the elements and must equal the number written by the loop;
    // an empty list is valid and stands for no answers.
    writer.writeListBegin(apache::thrift::protocol::T_STRUCT, static_cast<uint32_t>(answers.size()));
    for (const auto& answer : answers)
        answer.write(&writer);
    writer.writeListEnd();
    writer.writeFieldEnd();
    // Marks the end of the fields; without it the reader would take the following bytes for
    // another field.
    writer.writeFieldStop();
    writer.writeStructEnd();
    writer.writeMessageEnd();
    return buffer->getBufferAsString();
}

} // namespace
using veltrano::gui::UserGroupSelectionAdvancedDialogBase;
using veltrano::gui::UserGroupSelectionDialog;

class TestPicker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void objectTypeAndLocations_data();
    void objectTypeAndLocations();
    void checkShowsAnswer_data();
    void checkShowsAnswer();
    void emptyCheckKeepsOk();
    void okChecksAgainBeforeAccepting();
    void keyboardGoesOnAfterCheck_data();
    void keyboardGoesOnAfterCheck();
    void locationBoxIsNamedForWhatItChooses();
    void advancedMergesSelection_data();
    void advancedMergesSelection();
    void sessionEndClosesPicker_data();
    void sessionEndClosesPicker();
    void sessionEndedByLocationsNeverOpens();

private:
    // Returns the names as the server received them: the third argument of the latest check in the
    // journal. Call it after a check has been made.
    QStringList lastChecked() const
    {
        return texts(fixture_->server().journal().last("gw:checkUserName").arguments[2]);
    }
    // Created in initTestCase() and released in cleanupTestCase(), so it outlives the picker of
    // each test.
    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture_;
};

// The order matters: settings are redirected before the context first uses them, and the message
// log is in place before the context can write anything to it.
void TestPicker::initTestCase()
{
    isolateSettings();
    MessageLog::install();
    QVERIFY(ctx()->init());
    fixture_ = std::make_unique<quorvane::testsupport::StandinFixture>();
}

// Qt Test calls this before each test function and again for each data row.
void TestPicker::init()
{
    fixture_->server().reset();
    // The session normally lasts from test to test; the tests that end it leave the context logged
    // off, and this connects it again.
    if (!ctx()->isLoggedIn())
        QVERIFY(connectAndLogon(*fixture_));
    // Cleared after the logon, so that the calls counted and read by a test are its own.
    fixture_->server().journal().clear();
}

void TestPicker::cleanupTestCase()
{
    ctx()->disconnectServer();
    fixture_.reset();
    ctx()->shutdown();
}

void TestPicker::objectTypeAndLocations_data()
{
    QTest::addColumn<int>("objectType");
    QTest::addColumn<QString>("typeText");

    QTest::newRow("users") << 1 << QStringLiteral("Users");
    QTest::newRow("groups") << 2 << QStringLiteral("Groups");
    QTest::newRow("both") << 3 << QStringLiteral("Users and Groups");
    // An object type without a text leaves the title as "Select " with its trailing blank.
    QTest::newRow("unknown") << 0 << QString();
}

void TestPicker::objectTypeAndLocations()
{
    QFETCH(int, objectType);
    QFETCH(QString, typeText);

    UserGroupSelectionDialog picker(objectType, true);
    picker.init();
    QCOMPARE(picker.windowTitle(), QStringLiteral("Select ") + typeText);
    QCOMPARE(picker.form()->objectTypeEdit->text(), typeText);
    // OK is off with its reason, in the red line and its tool tip.
    QVERIFY(!picker.form()->oKButton->isEnabled());
    const auto* reason = picker.findChild<QLabel*>(QStringLiteral("refusalLabel"));
    // The picker has not been shown, so isVisible() would be false for any child. isHidden() tells
    // whether the label itself was hidden.
    QVERIFY(reason && !reason->isHidden());
    QCOMPARE(reason->text(), QStringLiteral("Type one or more names and press \"Check Name\"."));
    QCOMPARE(picker.form()->oKButton->toolTip(), reason->text());

    // The local domain is offered by its NetBIOS name, the others by DNS name.
    const QComboBox* box = picker.form()->locationComboBox;
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QStringLiteral("QUORVANE"));
    QCOMPARE(box->itemData(0).toString(), QStringLiteral("QUORVANE"));
    QCOMPARE(box->itemText(1), QStringLiteral("example.org"));
    QCOMPARE(box->itemData(1).toString(), QStringLiteral("example.org"));
    QCOMPARE(box->currentIndex(), 0);
}

// The column "shown" uses the notation of marked(): _name_ is underlined as resolved, !name! is
// red as not found. With multiple selection a semicolon follows each name; with single selection
// there is none.
void TestPicker::checkShowsAnswer_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("okEnabled");
    // The server answers only the names at these positions.
    QTest::addColumn<bool>("shortAnswer");
    // Zero-based positions in "sent", read when shortAnswer is true; the other rows leave the list
    // empty.
    QTest::addColumn<QList<int>>("answered");

    // Splitting at the semicolons gives " administrator ", " example\domain users" and two empty
    // parts. The empty ones are dropped and the rest trimmed, so two names are sent.
    QTest::newRow("trimmed, empty parts dropped")
        << true << QStringLiteral(" administrator ; example\\domain users;;")
        << QStringList{QStringLiteral("administrator"), QStringLiteral("example\\domain users")}
        << QStringLiteral("_QUORVANE\\Administrator_;_EXAMPLE\\Domain Users_;") << true << false << QList<int>();
    // Parts are dropped before they are trimmed: both parts here are a single blank, so they are
    // kept and become two empty names, which do not resolve.
    QTest::newRow("blank parts are empty names")
        << true << QStringLiteral(" ; ") << QStringList{QString(), QString()} << QStringLiteral(";;") << false << false
        << QList<int>();
    QTest::newRow("one unresolved stays as typed")
        << true << QStringLiteral("administrator;nobody")
        << QStringList{QStringLiteral("administrator"), QStringLiteral("nobody")}
        << QStringLiteral("_QUORVANE\\Administrator_;!nobody!;") << false << false << QList<int>();
    // Both names are sent but just the first is written back, so OK is on although "nobody" was
    // not found.
    QTest::newRow("single selection writes back the first")
        << false << QStringLiteral("gast;nobody") << QStringList{QStringLiteral("gast"), QStringLiteral("nobody")}
        << QStringLiteral("_QUORVANE\\Gast_") << true << false << QList<int>();
    // The entity has no closing semicolon, because that would split the name in two.
    QTest::newRow("typed markup stays text")
        << true << QStringLiteral("<i>a</i> &lt") << QStringList{QStringLiteral("<i>a</i> &lt")}
        << QStringLiteral("!<i>a</i> &lt!;") << false << false << QList<int>();
    // Text passed through HTML would collapse the two blanks into one and change the name.
    QTest::newRow("blanks inside a name kept")
        << true << QStringLiteral("x  y") << QStringList{QStringLiteral("x  y")} << QStringLiteral("!x  y!;") << false
        << false << QList<int>();
    // Resolves to the group that checkShowsAnswer() adds to the directory.
    QTest::newRow("resolved markup stays text")
        << true << QStringLiteral("r&d <lab>") << QStringList{QStringLiteral("r&d <lab>")}
        << QStringLiteral("_EXAMPLE\\R&D <Lab>_;") << true << false << QList<int>();
    // An answer short of the names sent says which names it left out.
    QTest::newRow("no answer for two names")
        << true << QStringLiteral("nobody;nemo") << QStringList{QStringLiteral("nobody"), QStringLiteral("nemo")}
        << QStringLiteral("!nobody!;!nemo!;") << false << true << QList<int>{};
    // The one answer belongs to the second name. Matching answers to names by position would
    // underline "nobody" and lose "administrator".
    QTest::newRow("answer for the second name only")
        << true << QStringLiteral("nobody;administrator")
        << QStringList{QStringLiteral("nobody"), QStringLiteral("administrator")}
        << QStringLiteral("!nobody!;_QUORVANE\\Administrator_;") << false << true << QList<int>{1};
    QTest::newRow("single selection, no answer")
        << false << QStringLiteral("nemo") << QStringList{QStringLiteral("nemo")} << QStringLiteral("!nemo!") << false
        << true << QList<int>{};
}

// Types the text, presses Check Name and compares the names sent, the marked text, the state of OK
// and the reason given. It then checks the displayed text a second time to show that it survives
// unchanged.
void TestPicker::checkShowsAnswer()
{
    QFETCH(bool, multi);
    QFETCH(QString, typed);
    QFETCH(QStringList, sent);
    QFETCH(QString, shown);
    QFETCH(bool, okEnabled);
    QFETCH(bool, shortAnswer);
    QFETCH(QList<int>, answered);

    // Works on a copy: the added group takes effect when the directory is handed back with
    // setDirectory().
    auto directory = gateway(*fixture_).directory();
    auto accounts = directory.accounts();
    veltrano::thrift::common::UserGroupInfo lab;
    lab.__set_group(true);
    lab.__set_name("R&D <Lab>");
    lab.__set_netBiosDomain("EXAMPLE");
    accounts.push_back(lab);
    directory.setAccounts(accounts);
    gateway(*fixture_).setDirectory(directory);

    UserGroupSelectionDialog picker(3, multi);
    picker.init();
    picker.show();
    picker.form()->objectTextEdit->setPlainText(typed);
    // The short reply is made from the directory's own answers with some left out, so the
    // remaining ones are just what a full reply would hold. It has to be planted before the button
    // is pressed.
    if (shortAnswer) {
        std::vector<std::string> names;
        for (const QString& name : sent)
            names.push_back(name.toStdString());
        const auto all = directory.resolve(names);
        std::vector<veltrano::thrift::common::UserGroupInfoResolve> kept;
        // at() throws if a row names a position beyond the resolved names.
        for (int position : answered)
            kept.push_back(all.at(size_t(position)));
        fixture_->server().faults().rawReply("gw:checkUserName", checkUserNameReply(kept));
    }
    QTest::mouseClick(picker.form()->checkName, Qt::LeftButton);

    QCOMPARE(lastChecked(), sent);
    QCOMPARE(marked(picker.form()->objectTextEdit), shown);
    QCOMPARE(picker.form()->oKButton->isEnabled(), okEnabled);
    // There is one entry for each name sent, also for names that were not resolved or not
    // answered.
    QCOMPARE(picker.selectedUserGroups().size(), sent.size());
    // A refused check names what was not found; a good one leaves no reason.
    const auto* reason = picker.findChild<QLabel*>(QStringLiteral("refusalLabel"));
    // isVisible() is meaningful here because the picker has been shown.
    QCOMPARE(reason->isVisible(), !okEnabled);
    QCOMPARE(picker.form()->oKButton->toolTip().isEmpty(), okEnabled);
    if (!okEnabled)
        QVERIFY(reason->text().startsWith(QStringLiteral("Not found (in red): ")));
    // The loop does nothing for rows with a full answer. For two names with {1} answered, position
    // 0 must appear in the reason and position 1 is passed over.
    for (int i = 0; shortAnswer && i < sent.size(); ++i) {
        if (!answered.contains(i))
            QVERIFY2(reason->text().contains(sent.at(i)), qPrintable(reason->text()));
    }

    // What is shown is what the next check sends, character for character.
    const QString plain = picker.form()->objectTextEdit->toPlainText();
    // Repeats the picker's splitting by hand: "QUORVANE\Administrator;nobody;" gives two names,
    // the last separator adding none.
    QStringList again;
    for (const QString& part : plain.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        again << part.trimmed();
    // For ";;" no name is left to send, so the second check is skipped.
    if (!again.isEmpty()) {
        QTest::mouseClick(picker.form()->checkName, Qt::LeftButton);
        QCOMPARE(lastChecked(), again);
        QCOMPARE(picker.form()->objectTextEdit->toPlainText(), plain);
    }
}

// A check without names must leave OK as it was. The loop starts once from a name that is found
// and once from one that is not, so both states of the button are covered.
void TestPicker::emptyCheckKeepsOk()
{
    UserGroupSelectionDialog picker(3, true);
    picker.init();
    auto* edit = picker.form()->objectTextEdit;
    auto* ok = picker.form()->oKButton;

    for (const QString& typed : {QStringLiteral("administrator"), QStringLiteral("nobody")}) {
        edit->setPlainText(typed);
        picker.form()->checkName->click();
        // Taken before the text changes, to compare with the state after the empty check.
        const bool before = ok->isEnabled();
        edit->setPlainText(QStringLiteral(";;"));
        picker.form()->checkName->click();
        QCOMPARE(ok->isEnabled(), before);
        QCOMPARE(lastChecked(), QStringList()); // asked all the same
        QCOMPARE(edit->toPlainText(), QString());
    }
}

// OK must not rely on an earlier check, because the text may have been edited since. Pressing it
// sends the names again and accepts when they resolve.
void TestPicker::okChecksAgainBeforeAccepting()
{
    UserGroupSelectionDialog picker(1, true);
    picker.init();
    picker.show();
    auto* edit = picker.form()->objectTextEdit;
    edit->setPlainText(QStringLiteral("administrator"));
    picker.form()->checkName->click();
    QVERIFY(picker.form()->oKButton->isEnabled());

    // Edited after a good check: OK checks the new text and stays open.
    edit->setPlainText(edit->toPlainText() + QStringLiteral("nobody"));
    // The checked text already ends in a semicolon, so the appended word becomes a second name:
    // "QUORVANE\Administrator;nobody".
    QTest::mouseClick(picker.form()->oKButton, Qt::LeftButton);
    QVERIFY(picker.isVisible());
    // A dialog that has not finished also reports Rejected, as that is the initial value 0; the
    // visibility tested just before shows that it is still open.
    QCOMPARE(picker.result(), int(QDialog::Rejected));
    QVERIFY(!picker.form()->oKButton->isEnabled());

    edit->setPlainText(QStringLiteral("QUORVANE\\Administrator;users"));
    // The refused check switched OK off, so a good check is needed before it can be pressed again.
    picker.form()->checkName->click();
    QTest::mouseClick(picker.form()->oKButton, Qt::LeftButton);
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    const auto picked = picker.selectedUserGroups();
    QCOMPARE(picked.size(), 2);
    QCOMPARE(picked.at(0).name2resolve(), QStringLiteral("QUORVANE\\Administrator"));
    QCOMPARE(picked.at(0).nameResolved(), QStringLiteral("QUORVANE\\Administrator"));
    QCOMPARE(int(picked.at(0).type()), 1);
    // The name typed as "users" comes back with its domain and in the directory's spelling.
    QCOMPARE(picked.at(1).nameResolved(), QStringLiteral("QUORVANE\\Users"));
    QCOMPARE(int(picked.at(1).type()), 2);
}

void TestPicker::keyboardGoesOnAfterCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("focused"); // after Check Name
    QTest::newRow("every name found") << "administrator" << "oKButton";
    QTest::newRow("a name not found") << "nobody" << "objectTextEdit";
}

// Check Name pressed from the keyboard moves on: to OK when every name was
// found (Return then takes the names, checked once more as OK does), back to
// the names when one was not.
void TestPicker::keyboardGoesOnAfterCheck()
{
    QFETCH(QString, typed);
    QFETCH(QString, focused);
    UserGroupSelectionDialog picker(3, true);
    picker.init();
    picker.show();
    picker.activateWindow();
    // Keyboard focus is reported for the active window, so the focus checks below have to wait for
    // it.
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    QTest::keyClicks(picker.form()->objectTextEdit, typed);
    picker.form()->checkName->setFocus();
    // Space presses the focused button, which exercises the keyboard path that a mouse click would
    // bypass.
    QTest::keyClick(picker.form()->checkName, Qt::Key_Space);
    QCOMPARE(fixture_->server().journal().calls("gw:checkUserName").size(), size_t(1));
    // focusWidget() is null when nothing has the focus, and the next line dereferences it.
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    // With a name not found the focus is back in the text and there is nothing to accept, so that
    // row ends here.
    if (focused != QLatin1String("oKButton"))
        return;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QVERIFY(!picker.isVisible());
    // One call from Check Name and one from OK; init() emptied the journal, so no earlier check is
    // counted.
    QCOMPARE(fixture_->server().journal().calls("gw:checkUserName").size(), size_t(2));
}

// A screen reader hears the location box by what it chooses (its label)
// and by its entry (its name).
void TestPicker::locationBoxIsNamedForWhatItChooses()
{
    UserGroupSelectionDialog picker(3, true);
    picker.init();
    picker.show();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(picker.form()->locationComboBox);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::ComboBox);
    // Gives the interfaces that label the box. The size is tested first because first() needs a
    // non-empty list.
    const auto labels = iface->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    // The colon is removed so that the label may end with one.
    QCOMPARE(labels.first().first->text(QAccessible::Name).remove(QLatin1Char(':')), QStringLiteral("From this location"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("QUORVANE"));
    picker.form()->locationComboBox->setCurrentIndex(1);
    // The same interface is asked again, so its name has to follow the current entry instead of
    // keeping the first.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("example.org"));
}

void TestPicker::advancedMergesSelection_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QStringList>("sent");

    // The name already in the text stays in front, followed by the two rows picked in the search.
    QTest::newRow("multiple selection appends")
        << true
        << QStringList{QStringLiteral("gast"), QStringLiteral("QUORVANE\\Administrator"),
                       QStringLiteral("QUORVANE\\Administrators")};
    QTest::newRow("single selection replaces") << false << QStringList{QStringLiteral("QUORVANE\\Administrator")};
}

// Covers the whole way through three dialogs: the picker opens the search, the search asks for
// credentials, and the chosen rows return to the picker, which checks them.
void TestPicker::advancedMergesSelection()
{
    QFETCH(bool, multi);
    QFETCH(QStringList, sent);
    const QString secret = QStringLiteral("S3cret-Directory-pw");

    UserGroupSelectionDialog picker(3, multi);
    picker.init();
    picker.form()->objectTextEdit->setPlainText(QStringLiteral("gast"));

    bool missed = false;
    QString credentialsTitle;
    QString location;
    // Starts at a value no model returns, so a callback that never ran cannot pass for an empty
    // result.
    int rows = -1;
    // Armed before the button is pressed, because the click does not return until the modal search
    // has closed; the step runs from a timer inside that dialog's event loop.
    onModal<UserGroupSelectionAdvancedDialogBase>(
        [&](UserGroupSelectionAdvancedDialogBase* search) {
            location = search->form()->locationComboBox->currentText();
            search->form()->searchOptionComboBox->setCurrentIndex(1);
            search->form()->searchFilterLineEdit->setText(QStringLiteral("admin"));
            // The stand-in's directory wants credentials: the search asks for them.
            onModal<UserGroupPasswordDialog>(
                [&](UserGroupPasswordDialog* credentials) {
                    credentialsTitle = credentials->windowTitle();
                    credentials->form()->userLineEdit->setText(QStringLiteral("reader"));
                    credentials->form()->passwordLineEdit->setText(secret);
                    QTest::mouseClick(credentials->form()->okButton, Qt::LeftButton);
                },
                &missed);
            // Returns after the credentials have been entered and the search repeated, so the rows
            // can be read straight away.
            QTest::mouseClick(search->form()->searchButton, Qt::LeftButton);

            auto* view = search->form()->userGroupTableView;
            rows = view->model()->rowCount();
            // Select adds to the selection without clearing it, so the second row below joins the
            // first one.
            view->selectionModel()->select(view->model()->index(0, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            if (multi)
                view->selectionModel()->select(view->model()->index(1, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
            QTest::mouseClick(search->form()->oKButton, Qt::LeftButton);
        },
        &missed);
    QTest::mouseClick(picker.form()->advancedButton, Qt::LeftButton);

    // Tested first: if a dialog did not appear in time, the values collected in the callbacks mean
    // nothing.
    QVERIFY(!missed);
    QCOMPARE(location, QStringLiteral("QUORVANE"));
    QCOMPARE(rows, 2);
    QCOMPARE(credentialsTitle, QStringLiteral("User credentials for  QUORVANE"));
    // The merged names were checked without pressing Check Name, which is also why OK is already
    // on.
    QCOMPARE(lastChecked(), sent);
    QVERIFY(picker.form()->oKButton->isEnabled());
    QVERIFY(picker.findChildren<UserGroupSelectionAdvancedDialogBase*>().isEmpty());

    const auto searches = fixture_->server().journal().calls("gw:getUserGroupsInfo");
    // The first search goes out without a user name and is turned away; the second repeats it with
    // the credentials from the dialog.
    QCOMPARE(searches.size(), size_t(2));
    QCOMPARE(text(searches[0].arguments[3]), QString());
    QCOMPARE(text(searches[1].arguments[2]), QStringLiteral("QUORVANE"));
    QCOMPARE(text(searches[1].arguments[3]), QStringLiteral("reader"));
    QCOMPARE(text(searches[1].arguments[4]), secret);
    QCOMPARE(text(searches[1].arguments[5]), QStringLiteral("admin"));
    // Matches the search option set to index 1 in the dialog; the 3 below is the object type the
    // picker was built with.
    QCOMPARE(searches[1].arguments[6].number, int64_t(1));
    QCOMPARE(searches[1].arguments[7].number, int64_t(3));

    // The log holds the messages since initTestCase(), so the password may not turn up in any of
    // them, whichever component wrote it.
    for (const QString& message : MessageLog::messages())
        QVERIFY2(!message.contains(secret), qPrintable(message));
}

void TestPicker::sessionEndClosesPicker_data()
{
    QTest::addColumn<bool>("inSearch");

    QTest::newRow("check on OK fails") << false;
    QTest::newRow("search fails") << true;
}

// Ends the session by an unauthorized answer, either to the check made by OK or to a search one
// dialog deeper. In both cases exec() has to return by itself with Rejected, without the test
// closing anything.
void TestPicker::sessionEndClosesPicker()
{
    QFETCH(bool, inSearch);
    auto& faults = fixture_->server().faults();
    // With no credentials required the search goes straight to the server; otherwise a password
    // dialog would open that no step here answers.
    gateway(*fixture_).setDirectory([] {
        quorvane::standin::DirectorySample open;
        open.setCredentialsRequired(false);
        return open;
    }());

    UserGroupSelectionDialog picker(3, true);
    picker.init();
    picker.form()->objectTextEdit->setPlainText(QStringLiteral("administrator"));
    picker.form()->checkName->click();
    QVERIFY(picker.form()->oKButton->isEnabled());

    bool missed = false;
    bool searchClosed = false;
    // exec() blocks, so the step is armed first and acts once the picker is on top.
    onModal<UserGroupSelectionDialog>(
        [&](UserGroupSelectionDialog* shown) {
            if (!inSearch) {
                // Planted after the first check succeeded, so that the failure hits the check made
                // by OK.
                faults.throwUnauthorized("gw:checkUserName");
                QTest::mouseClick(shown->form()->oKButton, Qt::LeftButton);
                return;
            }
            onModal<UserGroupSelectionAdvancedDialogBase>(
                [&](UserGroupSelectionAdvancedDialogBase* search) {
                    faults.throwUnauthorized("gw:getUserGroupsInfo");
                    QTest::mouseClick(search->form()->searchButton, Qt::LeftButton);
                    // Read at once, while the search dialog still exists: it must already be
                    // closed when the click returns.
                    searchClosed = !search->isVisible();
                },
                &missed);
            QTest::mouseClick(shown->form()->advancedButton, Qt::LeftButton);
        },
        &missed);
    const int result = picker.exec();

    QVERIFY(!missed);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!picker.isVisible());
    QVERIFY(!ctx()->isLoggedIn());
    // In the row without a search the flag keeps its initial false, which equals inSearch.
    QCOMPARE(searchClosed, inSearch);
}

// The look-up of the locations is the picker's first call; when it ends the
// session the picker does not open at all.
void TestPicker::sessionEndedByLocationsNeverOpens()
{
    // Planted before init(), which makes the look-up.
    fixture_->server().faults().throwUnauthorized("gw:getDomainsInfo");
    UserGroupSelectionDialog picker(3, true);
    picker.init();
    QVERIFY(!ctx()->isLoggedIn());
    bool shown = false;
    // Would fire inside the event loop of exec() if the picker opened, note that it was visible
    // and close it so that the test does not hang.
    QTimer::singleShot(0, &picker, [&]() {
        shown = picker.isVisible();
        picker.reject();
    });
    QCOMPARE(picker.exec(), int(QDialog::Rejected));
    // When exec() returns without running an event loop the timer is still pending. This lets it
    // fire, so that "shown" has really been sampled before it is tested.
    QCoreApplication::processEvents();
    QVERIFY(!shown);
    QVERIFY(!picker.isVisible());
}

QTEST_MAIN(TestPicker)
#include "tst_picker.moc"
