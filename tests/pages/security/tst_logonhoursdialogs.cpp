// The logon-hours editor, the summary of a rule and the table of the
// effective-hours check, run on their own.

#include "logonhoursdialog.h"
#include "security_types.h"
#include "logonhoursinfodialog.h"
#include "FontTestSupport.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

using veltrano::data::security::QLogonHours;
using veltrano::data::security::QLogonHoursPtr;
using veltrano::gui::security::LogonHoursDialog;
using veltrano::gui::security::LogonHoursInfoDialog;
using veltrano::gui::security::LogonHoursInfoModel;

namespace {

// days: a letter per weekday from Monday, "x" enabled, "-" not; the same
// hours for every day.
QLogonHoursPtr rule(const QString& name, bool group, quint8 type, const QString& days = QStringLiteral("-------"),
                    QTime from = QTime(8, 0), QTime to = QTime(17, 0), bool disconnect = false)
{
    // The type is a plain number, not an enumerator, so that tests can also build rules of types
    // the console does not know, such as 0, 7 or 9.
    QLogonHoursPtr r(new QLogonHours);
    r->setName(name);
    r->setIsGroup(group);
    r->setLogonType(type);
    r->setDisconnectAfterHours(disconnect);
    for (int day = 0; day < QLogonHours::DaysPerWeek; ++day) {
        // `days` must have a letter for each weekday: "x-x-x--" enables Monday, Wednesday and
        // Friday. A shorter text would be read past its end.
        r->setDayEnabled(QLogonHours::Weekday(day), days.at(day) == QLatin1Char('x'));
        // Disabled days get the hours too, so ticking such a day in the editor puts a valid range
        // in use unless a test overwrites it.
        r->setDayFromTime(QLogonHours::Weekday(day), from);
        r->setDayToTime(QLogonHours::Weekday(day), to);
    }
    return r;
}

// The type is part of the match, and a missing widget ends the program, so callers need no null
// check.
template <typename T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// The button box creates its OK button itself, so it is asked for by its role instead of by an
// object name.
QPushButton* okButton(QDialog& dialog)
{
    return child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok);
}

} // namespace

// The slots cover the summary text, the editor and the table of effective hours in turn, and share
// no state. The editor gets a pointer to the caller's rule and writes to it on OK, so most tests
// compare that rule, or its thrift form, before and after.
class LogonHoursDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void summaries_data()
    {
        QTest::addColumn<QLogonHoursPtr>("rule");
        QTest::addColumn<QString>("summary");
        // The expected texts are compared to the character, tags and punctuation included. The two
        // fixed types need one sentence and list no days.
        QTest::newRow("user always") << rule("QUORVANE\\bob", false, QLogonHours::AlwaysAllowed)
                                     << "User <b>QUORVANE\\bob</b> is always allowed to logon!";
        QTest::newRow("group never") << rule("Sales", true, QLogonHours::AlwaysDenied)
                                     << "Group members of group <b>Sales</b> are <b>NOT</b> allowed to logon!";
        // Days are joined by a comma, the last two by "and". Groups are spoken of as "Users" in
        // the closing sentence, while a single user is named there.
        QTest::newRow("three days")
            << rule("Sales", true, QLogonHours::CustomHours, "x-x-x--", QTime(7, 0), QTime(18, 30), true)
            << "Group members of group <b>Sales</b> are allowed to logon on:<br><br>"
               "<b>Monday</b> between <b>07:00</b> and <b>18:30</b>,<br>"
               "<b>Wednesday</b> between <b>07:00</b> and <b>18:30</b> and<br>"
               "<b>Friday</b> between <b>07:00</b> and <b>18:30</b>.<br><br>"
               "<b>Users</b> will be <b>disconnected</b> after Logon Hours have passed.";
        // The seconds are cut, not rounded: 23:59:59 is shown as 23:59. A start at 00:00 is an
        // ordinary time and is printed like any other.
        QTest::newRow("weekend, midnight edges")
            << rule("carol", false, QLogonHours::CustomHours, "-----xx", QTime(0, 0), QTime(23, 59, 59))
            << "User <b>carol</b> is allowed to logon on:<br><br>"
               "<b>Saturday</b> between <b>00:00</b> and <b>23:59</b> and<br>"
               "<b>Sunday</b> between <b>00:00</b> and <b>23:59</b><br><br>"
               "<b>carol</b> stays connected, but <b>cannot reconnect</b>.";
        // With all seven days on, "and" still comes only before the last one. Hours and minutes
        // have two digits each: 06:05.
        QTest::newRow("whole week")
            << rule("dave", false, QLogonHours::CustomHours, "xxxxxxx", QTime(6, 5), QTime(22, 0), true)
            << "User <b>dave</b> is allowed to logon on:<br><br>"
               "<b>Monday</b> between <b>06:05</b> and <b>22:00</b>,<br>"
               "<b>Tuesday</b> between <b>06:05</b> and <b>22:00</b>,<br>"
               "<b>Wednesday</b> between <b>06:05</b> and <b>22:00</b>,<br>"
               "<b>Thursday</b> between <b>06:05</b> and <b>22:00</b>,<br>"
               "<b>Friday</b> between <b>06:05</b> and <b>22:00</b>,<br>"
               "<b>Saturday</b> between <b>06:05</b> and <b>22:00</b> and<br>"
               "<b>Sunday</b> between <b>06:05</b> and <b>22:00</b><br><br>"
               "<b>dave</b> will be <b>disconnected</b> after Logon Hours have passed.";
        // Custom hours without an enabled day amount to no logon at all, and the text says so
        // instead of leaving an empty list.
        QTest::newRow("no day") << rule("Support", true, QLogonHours::CustomHours)
                                << "Group members of group <b>Support</b> are allowed to logon on:<br><br>"
                                   "<b>never</b>, all days disabled<br><br>"
                                   "<b>Users</b> stay connected, but <b>cannot reconnect</b>.";
        // A single day takes neither comma nor "and", and being the last letter it also checks the
        // end of the week.
        QTest::newRow("only sunday") << rule("erin", false, QLogonHours::CustomHours, "------x")
                                     << "User <b>erin</b> is allowed to logon on:<br><br>"
                                        "<b>Sunday</b> between <b>08:00</b> and <b>17:00</b><br><br>"
                                        "<b>erin</b> stays connected, but <b>cannot reconnect</b>.";
        // The summary is rich text, so markup in a name must come out as entities: < as &lt; and &
        // as &amp;.
        QTest::newRow("name escaped") << rule("<img src=x>&Co", false, QLogonHours::AlwaysDenied)
                                      << "User <b>&lt;img src=x&gt;&amp;Co</b> is <b>NOT</b> allowed to logon!";
        // A type this console does not know lists no hours it cannot read.
        QTest::newRow("unknown type, user")
            << rule("frank", false, 7, "xxxxxxx", QTime(0, 0), QTime(23, 59))
            << "The logon hours of user <b>frank</b> are of a type unknown to this console (7): it cannot tell when "
               "the user is allowed to logon.";
        QTest::newRow("unknown type, group")
            << rule("Night", true, 0)
            << "The logon hours of group <b>Night</b> are of a type unknown to this console (0): it cannot tell "
               "when its members are allowed to logon.";
    }

    void summaries()
    {
        // From here on `rule` is the fetched value and hides the helper function of that name.
        QFETCH(QLogonHoursPtr, rule);
        QFETCH(QString, summary);
        // The text comes from a static function, so no dialog has to be built for it.
        QCOMPARE(LogonHoursInfoDialog::describeLogonHours(rule), summary);
    }

    // ---- the editor -----------------------------------------------------------------

    // Only the hours in use are checked: the enabled days of allowed hours.
    void hoursInUseMustEndAfterTheyStart_data()
    {
        // Only Sunday varies. `valid` stands for several things at once in the test: OK is on, no
        // error is shown, no field is marked, and the click stores the times.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("sundayEnabled");
        QTest::addColumn<QTime>("from");
        QTest::addColumn<QTime>("to");
        QTest::addColumn<bool>("valid");
        const int custom = QLogonHours::CustomHours;
        // The end has to be later than the start, not just equal to it: 07:00 to 07:00 is refused,
        // 07:00 to 07:01 is the shortest range that passes.
        QTest::newRow("same minute") << custom << true << QTime(7, 0) << QTime(7, 0) << false;
        QTest::newRow("one minute") << custom << true << QTime(7, 0) << QTime(7, 1) << true;
        // An end of 00:00 is the start of the same day, not its end, so 07:00 to 00:00 runs
        // backwards.
        QTest::newRow("until midnight") << custom << true << QTime(7, 0) << QTime(0, 0) << false;
        QTest::newRow("backwards") << custom << true << QTime(18, 0) << QTime(7, 0) << false;
        // Its rows are greyed: their hours are not in use.
        QTest::newRow("unknown type") << 9 << true << QTime(0, 0) << QTime(0, 0) << true;
        QTest::newRow("disabled day") << custom << false << QTime(18, 0) << QTime(7, 0) << true;
        // The cast is needed because the column holds an int, and the test data must have exactly
        // the type of its column.
        QTest::newRow("always allow") << int(QLogonHours::AlwaysAllowed) << true << QTime(0, 0) << QTime(0, 0)
                                      << true;
        QTest::newRow("always block") << int(QLogonHours::AlwaysDenied) << true << QTime(0, 0) << QTime(0, 0)
                                      << true;
    }

    void hoursInUseMustEndAfterTheyStart()
    {
        QFETCH(int, type);
        QFETCH(bool, sundayEnabled);
        QFETCH(QTime, from);
        QFETCH(QTime, to);
        QFETCH(bool, valid);
        // As the server stores it: the days not in use at 00:00 to 00:00.
        QLogonHours edited = *rule("Sales", true, quint8(type), "xxxxx--", QTime(7, 0), QTime(18, 0));
        // Saturday is disabled and holds a range that would be refused if it were in use. The
        // checks on Saturday below depend on that.
        edited.setDayFromTime(QLogonHours::Saturday, QTime(0, 0));
        edited.setDayToTime(QLogonHours::Saturday, QTime(0, 0));
        edited.setSundayEnabled(sundayEnabled);
        LogonHoursDialog dialog(&edited);
        auto* error = child<QLabel>(&dialog, "errorLabel");
        // Before the edit every day in use runs from 07:00 to 18:00, so whatever error follows
        // comes from the Sunday times set next.
        QVERIFY(error->isHidden());
        QVERIFY(okButton(dialog)->isEnabled());

        child<QTimeEdit>(&dialog, "customTimeSundayFromTimeEdit")->setTime(from);
        child<QTimeEdit>(&dialog, "customTimeSundayToTimeEdit")->setTime(to);
        // The mark of a bad range is a style sheet on its end field; an empty one means no mark.
        QCOMPARE(child<QTimeEdit>(&dialog, "customTimeSundayToTimeEdit")->styleSheet().isEmpty(), valid);
        QVERIFY(child<QTimeEdit>(&dialog, "customTimeSaturdayToTimeEdit")->styleSheet().isEmpty());
        // OK is refused with the reason in the dialog, never silently.
        QCOMPARE(okButton(dialog)->isEnabled(), valid);
        QCOMPARE(error->isHidden(), valid);
        // The reason names the day at fault and leaves out Saturday, whose empty range is not in
        // use.
        if (!valid)
            QVERIFY2(error->text().contains(QLatin1String("Sunday")) && !error->text().contains(QLatin1String("Saturday")),
                     qPrintable(error->text()));
        // In the invalid rows the button is disabled and the click does nothing, so the result
        // stays at Rejected, where a dialog starts.
        okButton(dialog)->click();
        QCOMPARE(dialog.result(), valid ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // The valid rows include a disabled Sunday and types without hours: a time that is not in
        // use is not checked, but it is still stored.
        QCOMPARE(edited.sundayToTime(), valid ? to : QTime(18, 0)); // nothing written while invalid
        QCOMPARE(edited.saturdayToTime(), QTime(0, 0));
    }

    // Ticking a stored unused day puts its 00:00 to 00:00 in use; switching
    // to a type without hours takes it out again.
    void dayInUseFollowsTickAndType()
    {
        // Gives Monday to Thursday 00:00 to 15:30 once the loop has run, and leaves Friday to
        // Sunday disabled at 00:00 to 00:00.
        QLogonHours edited = *rule("carol", false, QLogonHours::CustomHours, "xxxx---", QTime(0, 0), QTime(0, 0));
        for (int day = 0; day < 4; ++day)
            edited.setDayToTime(QLogonHours::Weekday(day), QTime(15, 30));
        LogonHoursDialog dialog(&edited);
        QVERIFY(okButton(dialog)->isEnabled());
        // The tick alone makes the range count: Friday's 00:00 to 00:00 has not changed but is now
        // in use, and its end is not after its start.
        child<QCheckBox>(&dialog, "customTimeFridayCheckBox")->setChecked(true);
        QVERIFY(!okButton(dialog)->isEnabled());
        QVERIFY(child<QLabel>(&dialog, "errorLabel")->text().contains(QLatin1String("Friday")));
        child<QRadioButton>(&dialog, "denyRadioButton")->click();
        QVERIFY(okButton(dialog)->isEnabled());
        QVERIFY(child<QLabel>(&dialog, "errorLabel")->isHidden());
        // The tick and the times were kept while logon was blocked, so going back to custom hours
        // brings the same error back.
        child<QRadioButton>(&dialog, "customTimeRadioButton")->click();
        QVERIFY(!okButton(dialog)->isEnabled());
        // The start stays at 00:00, so an end at noon is enough to make the day valid.
        child<QTimeEdit>(&dialog, "customTimeFridayToTimeEdit")->setTime(QTime(12, 0));
        QVERIFY(okButton(dialog)->isEnabled());
        okButton(dialog)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(edited.fridayEnabled());
        QCOMPARE(edited.fridayToTime(), QTime(12, 0));
    }

    // A time the edit cannot show (the server's -5) and times left as they
    // were go back to the server as it stored them.
    void okKeepsUntouchedStoredTimes()
    {
        // The rule is built as a thrift record because a QTime cannot hold -5; fromThrift() then
        // reads it as a load would.
        veltrano::thrift::security::LogonHours stored = QLogonHours::toThrift(rule("bob", false, QLogonHours::AlwaysAllowed));
        stored.sundayFromTime = -5;
        stored.sundayToTime = 0;
        const QLogonHoursPtr edited = QLogonHours::fromThrift(stored);
        LogonHoursDialog dialog(edited.data());
        // Only the type is changed; the times are not touched.
        child<QRadioButton>(&dialog, "denyRadioButton")->click();
        okButton(dialog)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        stored.logonType = QLogonHours::AlwaysDenied;
        // The expected record differs from the stored one in its type alone, so a time rewritten
        // by the editor, such as -5 turned into 0, would show here.
        QCOMPARE(QLogonHours::toThrift(edited), stored);
    }

    // Days in use whose stored hours the check would refuse (one the edit
    // cannot show, end of day as 86400, hours running backwards) keep OK on
    // while left as they came and go back as stored; once a day is ticked,
    // put in use by choosing allowed hours, or has a time changed, it is
    // checked as shown.
    void storedHoursInUsePassUntouched_data()
    {
        // `touch` is the object name of the one widget to use, and its ending tells the test how
        // to use it. An empty text means that nothing is touched.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("touch");
        QTest::addColumn<bool>("okOn");
        const int custom = QLogonHours::CustomHours;
        QTest::newRow("untouched") << custom << "" << true;
        // A change elsewhere in the dialog does not count as touching a day, so the odd hours
        // still pass.
        QTest::newRow("disconnect toggled") << custom << "disconnectSessionCheckBox" << true;
        QTest::newRow("unshown end, start changed") << custom << "customTimeMondayFromTimeEdit" << false;
        // The end moves from 07:00 to 07:01 while the start is 18:00, so the day is now checked
        // and still runs backwards.
        QTest::newRow("backwards, end changed") << custom << "customTimeTuesdayToTimeEdit" << false;
        QTest::newRow("stored unused day ticked") << custom << "customTimeWednesdayCheckBox" << false;
        // The stored type uses no hours, so the odd ranges do not count at first. Choosing allowed
        // hours puts them in use, and they are then checked like newly entered ones.
        QTest::newRow("allowed hours chosen") << int(QLogonHours::AlwaysDenied) << "customTimeRadioButton" << false;
        QTest::newRow("blocked chosen") << custom << "denyRadioButton" << true;
    }

    void storedHoursInUsePassUntouched()
    {
        QFETCH(int, type);
        QFETCH(QString, touch);
        QFETCH(bool, okOn);
        veltrano::thrift::security::LogonHours stored =
            QLogonHours::toThrift(rule("dave", false, quint8(type), "xx-xxxx"));
        // Times travel as seconds since midnight: 8 * 3600 is 08:00. The last second of a day is
        // 86399, so 86400 is a value that no QTime can hold.
        stored.mondayFromTime = 8 * 3600;
        stored.mondayToTime = 86400;
        stored.tuesdayFromTime = 18 * 3600;
        stored.tuesdayToTime = 7 * 3600;
        // Wednesday is the one disabled day ("xx-xxxx"), and its empty range matters only once it
        // is ticked.
        stored.wednesdayFromTime = 0;
        stored.wednesdayToTime = 0;
        const QLogonHoursPtr edited = QLogonHours::fromThrift(stored);
        LogonHoursDialog dialog(edited.data());
        // For the blocked rule OK must be on before the touch; otherwise the refusal afterwards
        // would prove nothing.
        if (type != QLogonHours::CustomHours)
            QVERIFY(okButton(dialog)->isEnabled());
        if (touch.endsWith(QLatin1String("TimeEdit"))) {
            auto* edit = child<QTimeEdit>(&dialog, qPrintable(touch));
            // One minute more is sure to be a real change, which the edit reports; setting the
            // same time again would not be.
            edit->setTime(edit->time().addSecs(60));
        } else if (touch.endsWith(QLatin1String("RadioButton"))) {
            child<QRadioButton>(&dialog, qPrintable(touch))->click();
        } else if (!touch.isEmpty()) {
            child<QCheckBox>(&dialog, qPrintable(touch))->toggle();
        }
        QCOMPARE(okButton(dialog)->isEnabled(), okOn);
        QCOMPARE(child<QLabel>(&dialog, "errorLabel")->isHidden(), okOn);
        okButton(dialog)->click();
        QCOMPARE(dialog.result(), okOn ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // Untouched, the whole record goes back as it came, with 86400 and the backwards Tuesday
        // included.
        if (touch.isEmpty())
            QCOMPARE(QLogonHours::toThrift(edited), stored);
    }

    // A type the editor does not know checks no button and greys the hours;
    // OK keeps it as the server stores it unless a type is picked.
    void unknownTypeKeptUnlessPicked_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<int>("type");
        // 0 and 255 are the two ends of an unsigned byte, and neither is a type the editor has a
        // button for.
        QTest::newRow("0 untouched") << 0 << "" << 0;
        QTest::newRow("255 untouched") << 255 << "" << 255;
        QTest::newRow("0, allow picked") << 0 << "allowRadioButton" << int(QLogonHours::AlwaysAllowed);
        QTest::newRow("255, custom picked") << 255 << "customTimeRadioButton" << int(QLogonHours::CustomHours);
    }

    void unknownTypeKeptUnlessPicked()
    {
        QFETCH(int, stored);
        QFETCH(QString, picked);
        QFETCH(int, type);
        veltrano::thrift::security::LogonHours wire = QLogonHours::toThrift(rule("bob", false, 1, "x------"));
        // The field is a signed byte on the wire, so 255 is stored as -1. Read into the unsigned
        // type of the rule it is 255 again, and it must go back as -1.
        wire.logonType = static_cast<int8_t>(stored);
        const QLogonHoursPtr edited = QLogonHours::fromThrift(wire);
        LogonHoursDialog dialog(edited.data());
        // A button checked by default would replace the unknown type on the next OK.
        for (const char* button : {"allowRadioButton", "denyRadioButton", "customTimeRadioButton"})
            QVERIFY2(!child<QRadioButton>(&dialog, button)->isChecked(), button);
        QVERIFY(!child<QWidget>(&dialog, "customTimeWidget")->isEnabled());
        // The editor says that the stored type stays until one is chosen.
        auto* note = child<QLabel>(&dialog, "unknownTypeLabel");
        QVERIFY(note->isVisibleTo(&dialog));
        // The note shows the signed value: for 255 it has to contain "(-1)", for 0 "(0)".
        QVERIFY(note->text().contains(QStringLiteral("(%1)").arg(int(static_cast<qint8>(stored)))));
        if (!picked.isEmpty()) {
            child<QRadioButton>(&dialog, qPrintable(picked))->click();
            QVERIFY(!note->isVisibleTo(&dialog));
        }
        // Another setting is changed so that OK has something to write; the unknown type has to
        // survive that as well.
        child<QCheckBox>(&dialog, "disconnectSessionCheckBox")->setChecked(true);
        okButton(dialog)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // In the untouched rows this is the stored type again, in the others that of the button
        // picked. All other fields are compared as they were sent.
        wire.logonType = static_cast<int8_t>(type);
        wire.disconnectAfterHours = true;
        QCOMPARE(QLogonHours::toThrift(edited), wire);
    }

    void okWritesTheChoiceAndKeepsTheName()
    {
        // The name has letters outside ASCII and angle brackets: the heading must escape them for
        // display, while the stored name must come back unescaped.
        QLogonHours edited = *rule("EXAMPLE\\B\u00fcro <K\u00f6ln>", true, 9, "xxxxx--", QTime(7, 0), QTime(18, 0));
        edited.setLastUpdated(1234);
        LogonHoursDialog dialog(&edited);
        const QString heading = child<QLabel>(&dialog, "label")->text();
        QCOMPARE(heading, QStringLiteral("Logon Hours for group <b>EXAMPLE\\B\u00fcro &lt;K\u00f6ln&gt;</b>"));
        // The stored type is unknown and its hours are greyed, so custom hours are chosen first.
        // Saturday already holds 07:00 to 18:00 and is valid as soon as it is ticked.
        child<QRadioButton>(&dialog, "customTimeRadioButton")->click();
        child<QCheckBox>(&dialog, "customTimeSaturdayCheckBox")->setChecked(true);
        child<QCheckBox>(&dialog, "disconnectSessionCheckBox")->setChecked(true);
        okButton(dialog)->click();
        QCOMPARE(edited.logonType(), quint8(QLogonHours::CustomHours));
        QVERIFY(edited.saturdayEnabled() && !edited.sundayEnabled());
        QVERIFY(edited.disconnectAfterHours());
        QCOMPARE(edited.name(), QStringLiteral("EXAMPLE\\B\u00fcro <K\u00f6ln>"));
        // The editor keeps this value as it was, along with the name.
        QCOMPARE(edited.lastUpdated(), qint64(1234));

        // Blocking keeps the weekday settings as they stand.
        LogonHoursDialog deny(&edited);
        // The second editor opens on what the first one stored, so the hours are enabled without a
        // click.
        QVERIFY(child<QWidget>(&deny, "customTimeWidget")->isEnabled());
        child<QRadioButton>(&deny, "denyRadioButton")->click();
        QVERIFY(!child<QWidget>(&deny, "customTimeWidget")->isEnabled());
        okButton(deny)->click();
        QCOMPARE(edited.logonType(), quint8(QLogonHours::AlwaysDenied));
        // The days stay in the rule although blocking makes no use of them, so a later switch back
        // finds them again.
        QVERIFY(edited.saturdayEnabled());

        // The time zone is the server's; no offset is made up.
        const QString note = child<QLabel>(&deny, "timezoneInfoLabel")->text();
        QVERIFY(note.contains(QLatin1String("timezone of the server")));
        QVERIFY(!note.contains(QLatin1String("UTC")));
    }

    // The editor opens with the keyboard on the stored choice, its focus
    // mark shown: Space there and Enter store the rule as it was loaded,
    // never "Always allow logon" in place of a blocked or custom rule.
    void keyboardStartsOnTheStoredChoice_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("stored"); // the type after Space and Enter
        QTest::newRow("blocked group") << int(QLogonHours::AlwaysDenied) << "denyRadioButton"
                                       << int(QLogonHours::AlwaysDenied);
        QTest::newRow("custom hours") << int(QLogonHours::CustomHours) << "customTimeRadioButton"
                                      << int(QLogonHours::CustomHours);
        QTest::newRow("always allowed") << int(QLogonHours::AlwaysAllowed) << "allowRadioButton"
                                        << int(QLogonHours::AlwaysAllowed);
        // No button stands for the type: the first one has the focus.
        QTest::newRow("unknown type") << 9 << "allowRadioButton" << int(QLogonHours::AlwaysAllowed);
    }

    void keyboardStartsOnTheStoredChoice()
    {
        QFETCH(int, type);
        QFETCH(QString, focus);
        QFETCH(int, stored);
        QLogonHours edited =
            *rule(QStringLiteral("LAB\\B\u00fcro Z\u00fcrich"), true, quint8(type), "xxxxx--", QTime(7, 0), QTime(18, 0));
        LogonHoursDialog dialog(&edited);
        dialog.show();
        // Only an active window has a focus widget, so the test has to wait here; focusWidget()
        // would otherwise return null.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QWidget* start = QApplication::focusWidget();
        QVERIFY(start);
        QCOMPARE(start->objectName(), focus);
        // The style draws the focus mark: the focus came as by keyboard.
        QStyleOptionButton option;
        option.initFrom(start);
        // initFrom() takes the second flag from the window, where Qt records that the focus was
        // last moved by keyboard. Focus set in code without a keyboard reason would lack it, and
        // the user might not see where Space will act.
        QVERIFY(option.state & QStyle::State_HasFocus);
        QVERIFY(option.state & QStyle::State_KeyboardFocusChange);

        // Space on a radio button that is already checked leaves it checked. Return is not used by
        // the button and goes on to the dialog, which presses its default button.
        QTest::keyClick(start, Qt::Key_Space);
        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(int(edited.logonType()), stored);
    }

    // On a 1024 x 768 screen (less what a window frame and a panel take)
    // the dialog asks for no more room than there is, and opens with its
    // buttons inside, at the point sizes a desktop uses.
    void fitsASmallScreen_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("9 pt") << 9;
        QTest::newRow("12 pt") << 12;
    }

    void fitsASmallScreen()
    {
        QFETCH(int, pointSize);
        // Declared before the dialog, so that the dialog is built and laid out with this font
        // size.
        const fonttest::PointSizeScope font(pointSize);
        QLogonHours edited = *rule("bob", false, QLogonHours::CustomHours, "xxxxxxx");
        LogonHoursDialog dialog(&edited);
        // Leaves 1008 x 728 pixels for the dialog itself.
        const QSize room(1024 - 16, 768 - 40);
        dialog.show();
        // The size is final only once the window is on screen. Being exposed is enough here, since
        // no key is sent.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString size = QStringLiteral("%1 x %2").arg(dialog.width()).arg(dialog.height());
        QVERIFY2(dialog.width() <= room.width() && dialog.height() <= room.height(), qPrintable(size));
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (!button->isVisible())
                continue;
            // A button's position is relative to its parent, so it is mapped into the dialog's
            // coordinates before the two rectangles are compared.
            const QRect at(button->mapTo(&dialog, QPoint(0, 0)), button->size());
            QVERIFY2(dialog.rect().contains(at), qPrintable(button->text() + QStringLiteral(" in ") + size));
        }
    }

    // Tab moves from time field to time field (one stop each), Shift+Tab
    // back; the arrows move between a time's hours and minutes and change
    // them, without leaving it.
    void tabLeavesATimeArrowsStayInIt()
    {
        // Custom hours with all days on keep the time fields enabled; disabled ones would be
        // skipped by Tab.
        QLogonHours edited = *rule("bob", false, QLogonHours::CustomHours, "xxxxxxx");
        LogonHoursDialog dialog(&edited);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* mondayFrom = child<QTimeEdit>(&dialog, "customTimeMondayFromTimeEdit");
        auto* mondayTo = child<QTimeEdit>(&dialog, "customTimeMondayToTimeEdit");
        // The reason matters: on focus by Tab the edit starts at its first section, the hours,
        // which the steps below count on.
        mondayFrom->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), mondayFrom);
        QCOMPARE(mondayFrom->currentSection(), QDateTimeEdit::HourSection);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // A plain QTimeEdit uses Tab to go from its hours to its minutes first, and would still
        // have the focus here.
        QCOMPARE(QApplication::focusWidget(), mondayTo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), mondayFrom);

        // Within: Right moves on from the hours, Up changes the part it is
        // in; the focus stays.
        for (int key = 0; key < 3; ++key)
            QTest::keyClick(mondayFrom, Qt::Key_Right);
        // Three steps to the right lead out of the two-digit hours, and the edit must keep the
        // focus meanwhile.
        QVERIFY(mondayFrom->currentSection() != QDateTimeEdit::HourSection);
        QCOMPARE(QApplication::focusWidget(), mondayFrom);
        QTest::keyClick(mondayFrom, Qt::Key_Up);
        QVERIFY(mondayFrom->time() != QTime(8, 0));
        // The time is no longer 08:00 but the hour is still 8, so Up changed the minutes.
        QCOMPARE(mondayFrom->time().hour(), 8);
        QCOMPARE(QApplication::focusWidget(), mondayFrom);
        // From a later part too, one Tab leaves.
        QTest::keyClick(mondayFrom, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), mondayTo);

        // The whole dialog: one stop per time, tick and button.
        int stops = 0;
        QWidget* start = QApplication::focusWidget();
        // Tabs until the focus is back where it began and counts the stops. The limit of 100 ends
        // the loop if the focus never returns there.
        do {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ++stops;
        } while (QApplication::focusWidget() != start && stops < 100);
        const int times = dialog.findChildren<QTimeEdit*>().size();
        // With two edits per weekday there are 14 times, so the limit is 34. If hours and minutes
        // were separate stops, the times alone would take 28 and the seven day ticks would bring
        // it to 35.
        QVERIFY2(stops < times + 20, qPrintable(QString::number(stops)));
    }

    void cancelWritesNothing()
    {
        QLogonHours edited = *rule("bob", false, QLogonHours::AlwaysAllowed);
        // A copy of the value, to compare the rule with after the dialog has worked on the
        // original.
        const QLogonHours before = edited;
        LogonHoursDialog dialog(&edited);
        // The choice stays inside the dialog until OK, so Cancel has nothing to undo in the rule.
        child<QRadioButton>(&dialog, "denyRadioButton")->click();
        child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(edited == before);
    }

    // ---- the effective hours ----------------------------------------------------------

    void checkTableShowsResultUserAndGroups()
    {
        const QLogonHoursPtr result = rule("QUORVANE\\alice", false, QLogonHours::CustomHours, "xxxxx--");
        QLogonHoursPtr removed = rule("QUORVANE\\Support", true, QLogonHours::AlwaysDenied);
        // A rule with -1 here counts as removed: it is still in the list, but its group's row must
        // say that none is defined.
        removed->setLastUpdated(-1);
        // Alice has no rule of her own in this list; her hours come in only as the result.
        const QList<QLogonHoursPtr> rules{rule("QUORVANE\\Sales", true, QLogonHours::AlwaysAllowed), removed};
        LogonHoursInfoDialog dialog("QUORVANE\\alice", {"QUORVANE\\Sales", "QUORVANE\\Support", "quorvane\\sales"},
                                    result, rules);
        LogonHoursInfoModel* model = dialog.model();
        // Watches the model for breaks of the item model rules while the view uses it, and reports
        // them as failures of this test.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Row 0 is the result, row 1 the user, and the three groups follow in the order given.
        QCOMPARE(model->rowCount(), 5);
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("User: QUORVANE\\alice"));
        QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("Group: QUORVANE\\Sales"));

        // The dialog opens on the result; each row shows its own rule.
        auto* info = child<QLabel>(&dialog, "InfoLabel");
        // No row has been selected yet: the dialog itself starts on the result.
        QVERIFY(info->text().startsWith(QLatin1String("User <b>QUORVANE\\alice</b> is allowed to logon on:")));
        auto* view = child<QTableView>(&dialog, "elementsListView");
        const QStringList expected{"No LogonHours defined for user / group!",
                                   "Group members of group <b>QUORVANE\\Sales</b> are always allowed to logon!",
                                   "No LogonHours defined for user / group!",  // removed in the console
                                   "No LogonHours defined for user / group!"}; // names compare exactly
        // Row 0 was checked above, so the loop starts at 1 and the expected texts are one index
        // behind.
        for (int row = 1; row < 5; ++row) {
            view->selectRow(row);
            QCOMPARE(info->text(), expected.at(row - 1));
        }

        // A failed check: no result and no groups.
        LogonHoursInfoDialog failed("erin", {}, QLogonHoursPtr(), rules);
        // The result and user rows are there even without a result or groups. The null result must
        // be shown as no rule, not read.
        QCOMPARE(failed.model()->rowCount(), 2);
        QCOMPARE(child<QLabel>(&failed, "InfoLabel")->text(), QStringLiteral("No LogonHours defined for user / group!"));
    }
};

// The tests above that send keys wait for an active window, so they need a platform on which
// windows can become active.
QTEST_MAIN(LogonHoursDialogsTest)
#include "tst_logonhoursdialogs.moc"
