// The Logon Hours tab against the stand-in: rules added through the picker
// (new ones with working hours preset, existing and deleted ones edited),
// edited, deleted, the effective hours the server merges from the unsaved
// rules, and the rules saved.

#include "SecurityTestSupport.h"
#include "PickerClicks.h"
#include "ShownTextBounds.h"
#include "SideBySideBound.h"
#include "Watchdog.h"

#include "logonhoursdialog.h"
#include "logonhoursinfodialog.h"
#include "mytableview.h"
#include "usergroupselectiondialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTextEdit>
#include <QTimeEdit>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace securitytest;
using veltrano::data::security::QLogonHours;
using veltrano::data::security::QLogonHoursPtr;
using veltrano::gui::MyTableView;
using veltrano::gui::UserGroupSelectionDialog;
using veltrano::gui::security::LogonHoursDialog;
using veltrano::gui::security::LogonHoursInfoDialog;
namespace sec = veltrano::thrift::security;

namespace {

// Picks the typed name in the next user and group picker.
void pick(const QString& typed)
{
    whenModal<UserGroupSelectionDialog>([typed](UserGroupSelectionDialog* picker) {
        windowtest::pickTyped(picker, typed);
        if (picker->isVisible())
            picker->reject();
    });
}

// Runs `step` on the next logon-hours dialog, then presses OK (or Cancel).
void answerRule(std::function<void(LogonHoursDialog*)> step, bool ok = true)
{
    whenModal<LogonHoursDialog>([step, ok](LogonHoursDialog* dialog) {
        step(dialog);
        child<QDialogButtonBox>(dialog, "buttonBox")
            ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
            ->click();
        if (dialog->isVisible())
            dialog->reject();
    });
}

QLogonHoursPtr ruleNamed(const QList<QLogonHoursPtr>& rules, const QString& name)
{
    for (const auto& rule : rules) {
        if (rule->name() == name)
            return rule;
    }
    return QLogonHoursPtr();
}

// The server's answer to a check of a user, as it comes on the wire: the
// user's groups and the resulting rule, named `name`; and `padding` in a
// field the console does not know, which it reads past.
std::string checkReply(const std::vector<std::string>& groups, const std::string& name, const std::string& padding)
{
    sec::LogonHoursCheckResults results;
    results.__set_checkOK(true);
    sec::LogonHours rule;
    rule.__set_name(name);
    rule.__set_logonType(QLogonHours::AlwaysDenied);
    results.__set_resultingLogonHours(rule);
    results.__set_userGroups(groups);
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol writer(buffer);
    writer.writeMessageBegin("checkLogonHoursForUser", apache::thrift::protocol::T_REPLY, 0);
    writer.writeStructBegin("result");
    writer.writeFieldBegin("success", apache::thrift::protocol::T_STRUCT, 0);
    results.write(&writer);
    writer.writeFieldEnd();
    writer.writeFieldBegin("padding", apache::thrift::protocol::T_STRING, 99);
    writer.writeString(padding);
    writer.writeFieldEnd();
    writer.writeFieldStop();
    writer.writeStructEnd();
    writer.writeMessageEnd();
    return buffer->getBufferAsString();
}

const sec::LogonHours* storedRule(const std::vector<sec::LogonHours>& rules, const std::string& name)
{
    for (const auto& rule : rules) {
        if (rule.name == name)
            return &rule;
    }
    return nullptr;
}

} // namespace

class SecurityLogonHoursTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Session> s;

    MyTableView* view() { return s->widget<MyTableView>("bastorinLogonHoursListView"); }
    QPushButton* saveButton() { return s->widget<QPushButton>("saveButton"); }
    QStringList rows()
    {
        QStringList names;
        for (int row = 0; row < view()->model()->rowCount(); ++row)
            names << view()->model()->index(row, 0).data().toString() + QLatin1Char('=')
                    + view()->model()->index(row, 1).data().toString();
        return names;
    }
    void select(const QString& name)
    {
        for (int row = 0; row < view()->model()->rowCount(); ++row) {
            if (view()->model()->index(row, 0).data().toString() == name) {
                view()->selectRow(row);
                return;
            }
        }
        QFAIL(qPrintable(name));
    }

private slots:
    void initTestCase()
    {
        s = std::make_unique<Session>();
        QVERIFY(s->window());
        QVERIFY(s->connect());
        QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinLogonHours));
    }

    void cleanupTestCase() { s.reset(); }

    void init()
    {
        s->fixture().server().reset();
        s->reload();
        QVERIFY(!saveButton()->isEnabled());
    }

    void addNewAndExistingRules()
    {
        QCOMPARE(rows(), QStringList({"EXAMPLE\\B\u00fcro K\u00f6ln=custom", "QUORVANE\\Administrators=allowed",
                                      "QUORVANE\\bob=denied", "QUORVANE\\carol=custom", "QUORVANE\\Sales=custom",
                                      "QUORVANE\\Support=custom"}));

        // An account without a rule: always allowed, working hours preset.
        pick(QStringLiteral("Users"));
        answerRule([](LogonHoursDialog* dialog) {
            QVERIFY(child<QRadioButton>(dialog, "allowRadioButton")->isChecked());
            QVERIFY(child<QCheckBox>(dialog, "customTimeFridayCheckBox")->isChecked());
            QVERIFY(!child<QCheckBox>(dialog, "customTimeSaturdayCheckBox")->isChecked());
            QCOMPARE(child<QTimeEdit>(dialog, "customTimeMondayFromTimeEdit")->time(), QTime(7, 0));
            QCOMPARE(child<QTimeEdit>(dialog, "customTimeSundayToTimeEdit")->time(), QTime(18, 0));
            child<QRadioButton>(dialog, "customTimeRadioButton")->click();
        });
        s->widget<QPushButton>("bastorinLogonHoursAddPushButton")->click();
        QVERIFY(rows().contains(QStringLiteral("QUORVANE\\Users=custom")));
        QCOMPARE(ruleNamed(s->config()->logonHours(), QStringLiteral("QUORVANE\\Users"))->lastUpdated(), qint64(0));
        QVERIFY(saveButton()->isEnabled());

        // An account with a rule, OK untouched: nothing is marked.
        const QLogonHoursPtr administrators =
            ruleNamed(s->config()->logonHours(), QStringLiteral("QUORVANE\\Administrators"));
        const qint64 storedMarker = administrators->lastUpdated();
        pick(QStringLiteral("Administrators"));
        answerRule([](LogonHoursDialog*) {});
        s->widget<QPushButton>("bastorinLogonHoursAddPushButton")->click();
        QCOMPARE(administrators->lastUpdated(), storedMarker);

        // An account with a rule: that rule is edited, no second one appears.
        pick(QStringLiteral("Administrators"));
        answerRule([](LogonHoursDialog* dialog) {
            QVERIFY(child<QRadioButton>(dialog, "allowRadioButton")->isChecked());
            child<QRadioButton>(dialog, "denyRadioButton")->click();
        });
        s->widget<QPushButton>("bastorinLogonHoursAddPushButton")->click();
        QCOMPARE(rows().filter(QStringLiteral("Administrators")), QStringList({"QUORVANE\\Administrators=denied"}));
        QCOMPARE(s->config()->logonHours().size(), 7);

        s->widget<QGroupBox>("bastorinLogonHoursEnableGroupBox")->setChecked(false);
        saveButton()->click();
        QVERIFY(!saveButton()->isEnabled());
        const auto stored = s->standin().config();
        QVERIFY(!stored.logonHoursEnabled);
        const sec::LogonHours* users = storedRule(stored.logonHours, "QUORVANE\\Users");
        QVERIFY(users);
        QVERIFY(users->isGroup);
        QCOMPARE(int(users->logonType), 3);
        QVERIFY(users->mondayEnabled && users->fridayEnabled && !users->saturdayEnabled);
        QCOMPARE(users->mondayFromTime, 7 * 3600);
        QCOMPARE(users->mondayToTime, 18 * 3600);
        QCOMPARE(int(storedRule(stored.logonHours, "QUORVANE\\Administrators")->logonType), 2);
    }

    void deletedRuleComesBackOnlyOnOk()
    {
        select(QStringLiteral("EXAMPLE\\B\u00fcro K\u00f6ln"));
        QVERIFY(s->widget<QLabel>("bastorinLogonHoursInfoLabel")->text().contains(QLatin1String("07:30")));
        s->widget<QPushButton>("bastorinLogonHoursRemovePushButton")->click();
        QVERIFY(!rows().contains(QStringLiteral("EXAMPLE\\B\u00fcro K\u00f6ln=custom")));
        // Nothing stays selected: Edit and Remove go off.
        QVERIFY(!view()->selectionModel()->hasSelection());
        QVERIFY(!s->widget<QPushButton>("bastorinLogonHoursEditPushButton")->isEnabled());
        QVERIFY(!s->widget<QPushButton>("bastorinLogonHoursRemovePushButton")->isEnabled());
        const QLogonHoursPtr removed = ruleNamed(s->config()->logonHours(), QStringLiteral("EXAMPLE\\B\u00fcro K\u00f6ln"));
        QCOMPARE(removed->lastUpdated(), qint64(-1));

        pick(QStringLiteral("B\u00fcro K\u00f6ln"));
        answerRule([](LogonHoursDialog*) {}, false);
        s->widget<QPushButton>("bastorinLogonHoursAddPushButton")->click();
        QCOMPARE(removed->lastUpdated(), qint64(-1));

        pick(QStringLiteral("B\u00fcro K\u00f6ln"));
        answerRule([](LogonHoursDialog* dialog) {
            // The deleted rule opens, not the defaults.
            QCOMPARE(child<QTimeEdit>(dialog, "customTimeMondayFromTimeEdit")->time(), QTime(7, 30));
        });
        s->widget<QPushButton>("bastorinLogonHoursAddPushButton")->click();
        QCOMPARE(removed->lastUpdated(), qint64(0));
        QVERIFY(rows().contains(QStringLiteral("EXAMPLE\\B\u00fcro K\u00f6ln=custom")));
        QCOMPARE(s->config()->logonHours().size(), 6);
    }

    void editChangesOnlyWhatTheDialogChanged()
    {
        select(QStringLiteral("QUORVANE\\Sales"));
        answerRule([](LogonHoursDialog*) {});
        s->widget<QPushButton>("bastorinLogonHoursEditPushButton")->click();
        QVERIFY(!s->ctx()->isSecurityConfigModified());
        QVERIFY(!saveButton()->isEnabled());

        select(QStringLiteral("QUORVANE\\carol"));
        answerRule([](LogonHoursDialog* dialog) { child<QRadioButton>(dialog, "denyRadioButton")->click(); });
        emit view()->doubleClicked(view()->currentIndex());
        QVERIFY(rows().contains(QStringLiteral("QUORVANE\\carol=denied")));
        QCOMPARE(ruleNamed(s->config()->logonHours(), QStringLiteral("QUORVANE\\carol"))->lastUpdated(), qint64(0));
        QVERIFY(saveButton()->isEnabled());
    }

    // The rules as the server stores them (unused days at 00:00 to 00:00)
    // are edited and saved; the days not in use go back unchanged, and so
    // does a type the editor does not know. The summary beside the table
    // shows the edited rule at once.
    void editStoredRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("storedType"); // -1: as seeded
        QTest::addColumn<QString>("change");
        QTest::newRow("always allow to always block") << "QUORVANE\\Administrators" << -1 << "block";
        QTest::newRow("monday of custom hours") << "QUORVANE\\Sales" << -1 << "monday";
        QTest::newRow("only disconnect after hours") << "QUORVANE\\carol" << -1 << "disconnect";
        QTest::newRow("unknown type, only disconnect") << "QUORVANE\\carol" << 0 << "disconnect";
    }

    void editStoredRule()
    {
        QFETCH(QString, name);
        QFETCH(int, storedType);
        QFETCH(QString, change);
        if (storedType >= 0) {
            auto stored = s->standin().config();
            for (auto& rule : stored.logonHours) {
                if (rule.name == name.toStdString())
                    rule.logonType = static_cast<int8_t>(storedType);
            }
            s->standin().setConfig(stored);
            s->reload();
        }
        const sec::LogonHours before = *storedRule(s->standin().config().logonHours, name.toStdString());
        select(name);
        auto* summary = s->widget<QLabel>("bastorinLogonHoursInfoLabel");
        const QString summaryBefore = summary->text();
        bool okEnabled = false;
        answerRule([&](LogonHoursDialog* dialog) {
            if (change == QLatin1String("block"))
                child<QRadioButton>(dialog, "denyRadioButton")->click();
            else if (change == QLatin1String("monday"))
                child<QTimeEdit>(dialog, "customTimeMondayFromTimeEdit")->setTime(QTime(9, 15));
            else
                child<QCheckBox>(dialog, "disconnectSessionCheckBox")->toggle();
            okEnabled = child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled();
        });
        s->widget<QPushButton>("bastorinLogonHoursEditPushButton")->click();
        QVERIFY(okEnabled);
        QVERIFY(saveButton()->isEnabled());
        QCOMPARE(summary->text(),
                 LogonHoursInfoDialog::describeLogonHours(ruleNamed(s->config()->logonHours(), name)));
        // A rule of a type this console does not know says so, whatever
        // else it holds; a known one shows the change.
        if (storedType >= 0)
            QVERIFY(summary->text().contains(QStringLiteral("unknown to this console (%1)").arg(storedType)));
        else
            QVERIFY(summary->text() != summaryBefore);
        saveButton()->click();
        QTRY_VERIFY(!saveButton()->isEnabled());

        sec::LogonHours expected = before;
        if (change == QLatin1String("block"))
            expected.logonType = QLogonHours::AlwaysDenied;
        else if (change == QLatin1String("monday"))
            expected.mondayFromTime = 9 * 3600 + 15 * 60;
        else
            expected.disconnectAfterHours = !before.disconnectAfterHours;
        sec::LogonHours after = *storedRule(s->standin().config().logonHours, name.toStdString());
        after.lastUpdated = expected.lastUpdated; // the server stamps the save
        QCOMPARE(after, expected);
    }

    void checkUserMergesTheUnsavedRules()
    {
        // The group rule of the user is changed but not saved.
        select(QStringLiteral("EXAMPLE\\B\u00fcro K\u00f6ln"));
        answerRule([](LogonHoursDialog* dialog) { child<QRadioButton>(dialog, "denyRadioButton")->click(); });
        s->widget<QPushButton>("bastorinLogonHoursEditPushButton")->click();

        pick(QStringLiteral("j\u00fcrgen.wei\u00df"));
        QStringList shown;
        QString summary;
        whenModal<LogonHoursInfoDialog>([&](LogonHoursInfoDialog* dialog) {
            for (int row = 0; row < dialog->model()->rowCount(); ++row)
                shown << dialog->model()->index(row, 0).data().toString();
            summary = child<QLabel>(dialog, "InfoLabel")->text();
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Close)->click();
        });
        s->widget<QPushButton>("bastorinLogonHoursShowLogonHoursPushButton")->click();
        QCOMPARE(shown, QStringList({"Resulting LogonHours", "User: EXAMPLE\\j\u00fcrgen.wei\u00df",
                                     "Group: EXAMPLE\\Domain Users", "Group: EXAMPLE\\B\u00fcro K\u00f6ln",
                                     "Group: EXAMPLE\\Remote Desktop Users"}));
        QCOMPARE(summary, QStringLiteral("User <b>EXAMPLE\\j\u00fcrgen.wei\u00df</b> is <b>NOT</b> allowed to logon!"));
        // Nothing was written by the check.
        QCOMPARE(int(storedRule(s->standin().config().logonHours, "EXAMPLE\\B\u00fcro K\u00f6ln")->logonType), 3);
    }

    // The answer names the user's groups and the resulting rule: names of
    // four million characters show by their start in the dialog's cells and
    // summary, and the dialog opens within a bound side by side with an
    // answer of short names as long on the wire (three such groups took
    // 135 s).
    void checkResultOfLongNames()
    {
        const std::string longName = std::string("EXAMPLE\\") + std::string(4 * 1024 * 1024, 'g');
        const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size().expandedTo(QSize(1024, 768));
        const auto check = [&](const std::string& name, QStringList* found, int* rows) {
            const std::string padding(4 * (longName.size() - name.size()), 'p');
            s->fixture().server().faults().rawReply("sec:checkLogonHoursForUser",
                                                    checkReply({name, name + "2", name + "3"}, name, padding));
            pick(QStringLiteral("j\u00fcrgen.wei\u00df"));
            whenModal<LogonHoursInfoDialog>([found, rows, room](LogonHoursInfoDialog* dialog) {
                QCoreApplication::processEvents();
                *found = shownbounds::overlong(dialog, room);
                *rows = dialog->model()->rowCount();
                child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Close)->click();
            });
            const auto took = sidebyside::threadTimed(
                [&] { s->widget<QPushButton>("bastorinLogonHoursShowLogonHoursPushButton")->click(); });
            return took;
        };
        QStringList found;
        int rows = 0;
        const auto shortTime = check("EXAMPLE\\Sales", &found, &rows);
        // The result, the user and three groups.
        QCOMPARE(rows, 5);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
        const sidebyside::Allowance allowance{4, std::chrono::milliseconds(1000)};
        std::chrono::milliseconds longTime;
        {
            const watchdog::Watchdog bound(watchdog::ThreadTime{sidebyside::bound(shortTime, allowance)},
                                           std::chrono::minutes(5), "the check's answer of long names");
            longTime = check(longName, &found, &rows);
        }
        QCOMPARE(rows, 5);
        std::printf("a check's answer: short names %lld ms, names of 4 M characters %lld ms\n",
                    static_cast<long long>(shortTime.count()), static_cast<long long>(longTime.count()));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
        QVERIFY(longTime <= sidebyside::bound(shortTime, allowance));
        QVERIFY(s->ctx()->isLoggedIn());
    }

    // A check the server could not make (an account it does not know) says
    // so and shows no result.
    void failedCheckShowsNoResult()
    {
        s->standin().setDirectory({});
        pick(QStringLiteral("j\u00fcrgen.wei\u00df"));
        bool warned = false;
        QString text;
        whenModal<QMessageBox>(
            [&text](QMessageBox* box) {
                text = box->text();
                box->accept();
            },
            &warned);
        s->widget<QPushButton>("bastorinLogonHoursShowLogonHoursPushButton")->click();
        QVERIFY(warned);
        QVERIFY2(text.contains(QStringLiteral("could not check")), qPrintable(text));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(s->ctx()->isLoggedIn());
    }

    // A load while the window is on screen and the tab hidden: the tab shows
    // the newest rules once it is opened, sorted.
    void hiddenTabShowsTheNewestRules()
    {
        QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinDenyList));
        s->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(s->window()));
        QVERIFY(!view()->isVisible());

        sec::ServerConfig stored = s->standin().config();
        sec::LogonHours added = stored.logonHours.front();
        added.name = "EXAMPLE\\Accounting";
        stored.logonHours.push_back(added);
        s->standin().setConfig(stored);
        s->reload();
        QCOMPARE(s->config()->logonHours().size(), 7);

        QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinLogonHours));
        QVERIFY(view()->isVisible());
        QCOMPARE(view()->model()->rowCount(), 7);
        QVERIFY(rows().first().startsWith(QStringLiteral("EXAMPLE\\Accounting=")));
        s->window()->hide();
    }

    // A fill left waiting for the hidden tab when the session ends, then a
    // Connect in the same window: the tab still shows the rules of the new
    // session when it is first opened.
    void hiddenTabFillsAfterAReconnect()
    {
        QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinDenyList));
        s->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(s->window()));
        QVERIFY(!view()->isVisible());
        s->reload();
        QVERIFY(windowtest::disconnectFromMenu(s->window()));
        QVERIFY(s->connect());
        const int stored = int(s->standin().config().logonHours.size());
        QVERIFY(stored > 0);

        QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinLogonHours));
        QVERIFY(view()->isVisible());
        QCOMPARE(view()->model()->rowCount(), stored);
        s->window()->hide();
    }
};

QTEST_MAIN(SecurityLogonHoursTest)
#include "tst_securitylogonhours.moc"
