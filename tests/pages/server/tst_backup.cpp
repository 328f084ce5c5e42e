// The Backup, KDC Proxy and Logging tabs of the server page against the
// stand-in: the backup switches, days shown and stored as seconds with the
// limits of the field, the number of backups kept, the manual backup's answer
// and failure, the backup list, the KDC proxy status, and the bits of the
// network-event mask. Each change enables Save and a save reaches the server.

#include "WindowTestSupport.h"

#include "main/MainStandin.h"

#include "statuscolours.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <memory>

using quorvane::standin::MainStandin;
using veltrano::gui::MainWindow;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {


// Records the text of the next message box and closes it.
void recordNextBox(QString* text)
{
    // The handler must be set before the click that opens the box: a modal box keeps the click
    // from returning until something closes it. The caller's string is written from inside that
    // click, so it has to live until then.
    windowtest::onNextDialog([text](QDialog* d) {
        if (auto* box = qobject_cast<QMessageBox*>(d))
            *text = box->text();
        // Accepted outside the check, so that a dialog of another kind is closed too and cannot
        // hold the test. The text then stays as it was, and the caller's comparison shows it.
        d->accept();
    });
}

} // namespace

class BackupTest : public QObject
{
    Q_OBJECT

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    MainStandin& mainService() { return m_session.service<MainStandin>("qv"); }

    template <typename T>
    T* widget(const char* name)
    {
        return m_session.widget<T>(name);
    }
    QPushButton* saveButton() { return widget<QPushButton>("saveButton"); }
    QLineEdit* intervalField() { return widget<QLineEdit>("serverAdvancedBackupAutomaticIntervalLineEdit"); }
    QLineEdit* numberField() { return widget<QLineEdit>("serverAdvancedBackupAutomaticNumberLineEdit"); }


    // Loads the stand-in's configuration after a change to it.
    template <typename Change>
    void loadChanged(Change change)
    {
        auto data = mainService().allData();
        change(data);
        mainService().setAllData(data);
        // A QVERIFY that fails here returns from this helper only. The calling test goes on with
        // the failure recorded, so its later comparisons may fail as well.
        QVERIFY(windowtest::reload(m_window));
    }

    // Saves and returns the configuration the stand-in stored.
    veltrano::thrift::ServerConfig save()
    {
        // Counting before and after the click tells a new save from an earlier one in the same
        // test. A disabled button ignores click(), so a save that arrives also proves that Save
        // was on.
        const int saves = mainService().saveAllDataCount();
        saveButton()->click();
        // QVERIFY returns without a value and cannot be used in a function that returns one, hence
        // the warning. The caller then gets the configuration stored before, and its comparison
        // fails wherever the expected value is a new one.
        if (mainService().saveAllDataCount() != saves + 1)
            qWarning("no save reached the stand-in");
        return mainService().allData().serverConfig;
    }

    windowtest::WindowSession m_session;
    // Owned by the session: set once it has started and not to be used after cleanupTestCase()
    // stops it.
    MainWindow* m_window = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_window = m_session.window();
        QVERIFY(m_session.connect());
        QVERIFY(ctx()->isBackupSupported() && ctx()->isKDCProxySupported());
    }

    void cleanupTestCase()
    {
        m_session.stop();
    }

    void init()
    {
        m_session.server().reset();
        if (!ctx()->isLoggedIn())
            QVERIFY(m_session.connect());
        QVERIFY(windowtest::reload(m_window));
        QVERIFY(ctx()->isLoggedIn());
    }

    void fillShowsWholeDays_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("shown");
        // The field shows seconds divided by 86400 without the rest: 604800 gives 7, and 100000, a
        // little over 1.15 days, gives 1. 2147472000 is exactly 24855 days, the most whole days an
        // int of seconds can hold.
        QTest::newRow("a week") << 604800 << "7";
        QTest::newRow("rounded down") << 100000 << "1";
        QTest::newRow("under a day") << 3600 << "0";
        QTest::newRow("none") << 0 << "0";
        QTest::newRow("largest") << 2147472000 << "24855";
    }

    void fillShowsWholeDays()
    {
        QFETCH(int, seconds);
        QFETCH(QString, shown);
        loadChanged([seconds](auto& data) { data.serverConfig.__set_automaticBackupInterval(seconds); });
        QCOMPARE(intervalField()->text(), shown);
        QCOMPARE(numberField()->text(), QStringLiteral("7"));
        QCOMPARE(widget<QLabel>("serverAdvancedBackupOverviewLabel")->text(),
                 QStringLiteral("Found <b>2</b> upgrade-backup(s), <b>3</b> automatic-backups and <b>1</b> "
                                "manual-backup(s)."));
        // Showing a rounded number is no change. 100000 seconds read as 1 day, which typed would
        // be 86400, yet loading them must not turn Save on.
        QVERIFY(!saveButton()->isEnabled());
    }

    void intervalInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored"); // -1: refused, the loaded 3 days kept
        QTest::newRow("two weeks") << "14" << 14 * 86400;
        QTest::newRow("one day") << "1" << 86400;
        // 24855 * 86400 is 2147472000 and still below the int limit of 2147483647; one day more
        // would be 2147558400, which is why 24856 is refused.
        QTest::newRow("largest that fits") << "24855" << 24855 * 86400;
        // 0 days is accepted and stored as 0 seconds.
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("too large") << "24856" << -1;
        // Twenty digits do not fit in 64 bits either, so this row covers a number that cannot even
        // be read, where 24856 is read but gives too many seconds.
        QTest::newRow("far too large") << "99999999999999999999" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("negative") << "-3" << -1;
        QTest::newRow("not a number") << "7d" << -1;
    }

    void intervalInput()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        auto* label = widget<QLabel>("serverAdvancedBackupAutomaticIntervalLabel");
        QCOMPARE(intervalField()->text(), QStringLiteral("3"));
        // setText does not ask a validator, so texts such as "-3" and "7d" get into the field, and
        // its own check has to refuse them.
        intervalField()->setText(typed);
        if (stored < 0) {
            // A refused text changes nothing but the display: the configuration keeps the loaded 3
            // days, 259200 seconds, while the field keeps the text and the label turns to the
            // error colour so that the user can correct it.
            QCOMPARE(ctx()->serverConfig()->automaticBackupInterval(), 3 * 86400);
            QVERIFY(veltrano::gui::showsErrorColour(label->styleSheet()));
            QCOMPARE(intervalField()->text(), typed);
            QVERIFY(!saveButton()->isEnabled());
            return;
        }
        QCOMPARE(ctx()->serverConfig()->automaticBackupInterval(), stored);
        QVERIFY(label->styleSheet().isEmpty());
        QVERIFY(saveButton()->isEnabled());
        QCOMPARE(save().automaticBackupInterval, stored);
        QCOMPARE(intervalField()->text(), typed);
    }

    // A stored interval under a day shows as 0, and 0 typed back is what
    // was loaded: nothing to save; 0 is stored as 0 seconds.
    void intervalUnderADayTypedBack()
    {
        loadChanged([](auto& data) { data.serverConfig.__set_automaticBackupInterval(0); });
        QCOMPARE(intervalField()->text(), QStringLiteral("0"));
        intervalField()->setText("2");
        QVERIFY(saveButton()->isEnabled());
        intervalField()->setText("0");
        QVERIFY(widget<QLabel>("serverAdvancedBackupAutomaticIntervalLabel")->styleSheet().isEmpty());
        QVERIFY(!saveButton()->isEnabled());
        // The save makes 86400 the stored value, so the 0 typed next is a change now, where the
        // same 0 was none a moment ago.
        intervalField()->setText("1");
        QCOMPARE(save().automaticBackupInterval, 86400);
        intervalField()->setText("0");
        QCOMPARE(save().automaticBackupInterval, 0);
    }

    void intervalBackToLoadedTurnsSaveOff()
    {
        intervalField()->setText("14");
        QVERIFY(saveButton()->isEnabled());
        // 14 days are still pending, but the field holds what it does not
        // store: Save waits for a usable number.
        intervalField()->setText("");
        QVERIFY(!saveButton()->isEnabled());
        // The pending value was 14 days already, so this text does not change the configuration.
        // Save has to come back on because the field is usable again, not because a value changed.
        intervalField()->setText("14");
        QVERIFY(saveButton()->isEnabled());
        intervalField()->setText("3");
        QVERIFY(!saveButton()->isEnabled());
    }

    void numberOfBackupsInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored"); // -1: refused, the loaded 7 kept
        QTest::addColumn<QString>("shown");
        QTest::newRow("three") << "3" << 3 << "3";
        // The field keeps a 0 while it is edited; it reads 1 when the
        // editing ends (numberOfBackupsTyped).
        QTest::newRow("zero means one") << "0" << 1 << "0";
        // The count is stored as it is typed, so the limit is that of the int itself: 2147483647
        // is taken and the next number is refused.
        QTest::newRow("largest") << "2147483647" << 2147483647 << "2147483647";
        QTest::newRow("too large") << "2147483648" << -1 << "2147483648";
        QTest::newRow("empty") << "" << -1 << "";
    }

    void numberOfBackupsInput()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QFETCH(QString, shown);
        // setText does not end the editing, so the "0" row still reads 0 in the field while the
        // configuration already holds 1.
        numberField()->setText(typed);
        QCOMPARE(numberField()->text(), shown);
        if (stored < 0) {
            QCOMPARE(ctx()->serverConfig()->automaticBackupMaxFiles(), 7);
            QVERIFY(!saveButton()->isEnabled());
            return;
        }
        QCOMPARE(ctx()->serverConfig()->automaticBackupMaxFiles(), stored);
        QCOMPARE(save().automaticBackupMaxFiles, stored);
    }

    // Typed by keyboard: a leading 0 is no value of its own ("05" is 5, not
    // 15); 0 means 1 in the configuration at once, and the field reads 1
    // once the editing ends (focus leaves the field, or Enter).
    void numberOfBackupsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter"); // false: Tab to the next field
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("05, Tab") << "05" << false << 5 << "05";
        QTest::newRow("008, Enter") << "008" << true << 8 << "008";
        QTest::newRow("0, Tab") << "0" << false << 1 << "1";
        QTest::newRow("0, Enter") << "0" << true << 1 << "1";
        QTest::newRow("00, Tab") << "00" << false << 1 << "1";
        QTest::newRow("10, Enter") << "10" << true << 10 << "10";
    }

    void numberOfBackupsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(int, stored);
        QFETCH(QString, shown);
        // Keyboard focus needs an active window, and the field must be on the page shown; the
        // tests that only use setText need neither.
        QVERIFY(m_session.showActive());
        QVERIFY(m_window->switchToPage(veltrano::gui::ServerAdvancedBackup));
        QLineEdit* field = numberField();
        QVERIFY(field->isVisible() && field->isEnabled());
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(field->hasFocus());
        // With the old text selected the first key replaces the loaded 7; otherwise the digits
        // would be added to it.
        field->selectAll();
        QTest::keyClicks(field, typed);
        // While typing the field shows what was typed; the configuration
        // holds the number (0 as 1) at once.
        QCOMPARE(field->text(), typed);
        QCOMPARE(ctx()->serverConfig()->automaticBackupMaxFiles(), stored);
        QVERIFY(saveButton()->isEnabled());

        // Both keys end the editing, but Enter leaves the focus where it is, so only the Tab rows
        // wait for the field to lose it.
        QTest::keyClick(field, enter ? Qt::Key_Return : Qt::Key_Tab);
        if (!enter)
            QTRY_VERIFY(!field->hasFocus());
        QCOMPARE(field->text(), shown);
        QCOMPARE(ctx()->serverConfig()->automaticBackupMaxFiles(), stored);
        QCOMPARE(save().automaticBackupMaxFiles, stored);
        // Once saved, the field shows the plain number: "05" was left alone when the editing ended
        // and reads "5" only now.
        QCOMPARE(field->text(), QString::number(stored));
    }

    // A 0 the server stored is shown as stored: the focus passing through
    // the field (Tab in and out, Enter) leaves it reading 0, marks nothing,
    // and Save of another change sends the 0 back.
    void storedZeroBackupsShownAsStored_data()
    {
        QTest::addColumn<bool>("enter"); // false: Tab to the next field
        QTest::newRow("Tab") << false;
        QTest::newRow("Enter") << true;
    }

    void storedZeroBackupsShownAsStored()
    {
        QFETCH(bool, enter);
        loadChanged([](auto& data) { data.serverConfig.__set_automaticBackupMaxFiles(0); });
        QVERIFY(m_session.showActive());
        QVERIFY(m_window->switchToPage(veltrano::gui::ServerAdvancedBackup));
        QLineEdit* field = numberField();
        QCOMPARE(field->text(), QStringLiteral("0"));
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, enter ? Qt::Key_Return : Qt::Key_Tab);
        if (!enter)
            QTRY_VERIFY(!field->hasFocus());
        QCOMPARE(field->text(), QStringLiteral("0"));
        // No key was typed, so the rule that turns 0 into 1 must not apply: it belongs to a number
        // the user enters, not to one the server sent.
        QCOMPARE(ctx()->serverConfig()->automaticBackupMaxFiles(), 0);
        QVERIFY(!saveButton()->isEnabled());

        // A change elsewhere is needed to turn Save on. The save carries the backup count along,
        // which shows whether the untouched 0 was altered on the way.
        widget<QCheckBox>("serverAdvancedKDCProxyCheckBox")->click();
        QCOMPARE(save().automaticBackupMaxFiles, 0);
        QCOMPARE(numberField()->text(), QStringLiteral("0"));
    }

    void switchesEnableTheirParts()
    {
        auto* enabled = widget<QCheckBox>("serverAdvancedBackupEnabledCheckBox");
        auto* automatic = widget<QCheckBox>("serverAdvancedBackupEnableAutomaticCheckBox");
        auto* settings = widget<QWidget>("serverAdvancedBackupWidget");
        auto* automaticPart = widget<QWidget>("serverAdvancedBackupAutomaticWidget");
        auto* buttons = widget<QWidget>("serverAdvancedBackupButtonsWidget");
        QVERIFY(enabled->isChecked() && automatic->isChecked());
        QVERIFY(settings->isEnabled() && automaticPart->isEnabled());

        automatic->setChecked(false);
        QVERIFY(settings->isEnabled() && !automaticPart->isEnabled());
        QVERIFY(saveButton()->isEnabled());

        // The outer switch disables the automatic part along with the settings, but not the
        // buttons: a manual backup and the list of backups stay within reach while backups are
        // off.
        enabled->setChecked(false);
        QVERIFY(!settings->isEnabled() && !automaticPart->isEnabled());
        QVERIFY(buttons->isEnabled());

        const auto stored = save();
        QVERIFY(!stored.backupEnabled && !stored.automaticBackupEnabed);
        QVERIFY(!enabled->isChecked() && !settings->isEnabled());

        // Only the settings come back. The automatic switch was saved as off, so its part stays
        // disabled, and Save turns on because the stored state is now off.
        enabled->setChecked(true);
        QVERIFY(settings->isEnabled() && !automaticPart->isEnabled());
        QVERIFY(saveButton()->isEnabled());
    }

    void manualBackupAnswers()
    {
        const QString overview = widget<QLabel>("serverAdvancedBackupOverviewLabel")->text();
        QString text;
        recordNextBox(&text);
        widget<QPushButton>("serverAdvancedBackupCreateManualPushButton")->click();
        const auto files = mainService().allData().backupInfo.backupFiles;
        QCOMPARE(mainService().allData().backupInfo.manualBackups, 2);
        QCOMPARE(text, QStringLiteral("Manual backup in progress, once finished the backup can be found in the file "
                                      "'/var/lib/quorvane/backups/%1'.")
                           .arg(QString::fromStdString(files.back())));
        QCOMPARE(widget<QLabel>("serverAdvancedBackupOverviewLabel")->text(), overview);
        QVERIFY(!saveButton()->isEnabled());

        // The server refuses.
        auto version = mainService().versionInfo();
        version.__set_isBackupSupported(false);
        mainService().setVersionInfo(version);
        recordNextBox(&text);
        widget<QPushButton>("serverAdvancedBackupCreateManualPushButton")->click();
        QCOMPARE(text, QStringLiteral("The manual backup failed, error-message: 'This server does not make backups.'"));

        // No answer at all: still a failure, with a reason.
        m_session.server().faults().closeConnection("qv:manualBackup");
        windowtest::ModalWatcher watcher;
        // The string still holds the refusal from the step before, so a box that never appears
        // cannot pass the comparison below.
        recordNextBox(&text);
        widget<QPushButton>("serverAdvancedBackupCreateManualPushButton")->click();
        QCOMPARE(text, QStringLiteral("The manual backup failed, error-message: 'The server did not answer.'"));
    }

    void backupListShowsTheLastLoad()
    {
        QStringList rows;
        QString directory;
        // The lambda reads the dialog's widgets before it accepts, while they are sure to exist.
        // It may capture the locals by reference because the dialog opens and closes within the
        // click below.
        windowtest::onNextDialog([&](QDialog* d) {
            directory = d->findChild<QLabel*>("backupDirectoryLabel")->text();
            QAbstractItemModel* model = d->findChild<QListView*>("backupListView")->model();
            for (int row = 0; row < model->rowCount(); ++row)
                rows << model->index(row, 0).data().toString();
            d->accept();
        });
        widget<QPushButton>("serverAdvancedBackupShowAllBackupsPushButton")->click();
        QCOMPARE(directory, QStringLiteral("Backup directory on the server is '/var/lib/quorvane/backups'."));
        // The 2 upgrade, 3 automatic and 1 manual backups that the overview counts. The last name
        // has an umlaut, so it also shows that file names keep their characters on the way from
        // the server.
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows.last(), QStringLiteral("manual-20241001-Müller.qvb"));
    }

    void kdcProxyStatus()
    {
        auto* box = widget<QCheckBox>("serverAdvancedKDCProxyCheckBox");
        auto* status = widget<QLabel>("serverAdvancedKDCProxyStatusLabel");
        auto* group = widget<QGroupBox>("serverAdvancedKDCProxyGroupBox");
        QVERIFY(box->isChecked());
        QCOMPARE(status->text(), QStringLiteral("Kein KDC erreichbar für Domäne ŁÓDŹ.EXAMPLE"));
        QVERIFY(veltrano::gui::showsErrorColour(status->styleSheet()));
        QCOMPARE(widget<QListView>("serverAdvancedKDCProxyListView")->model()->rowCount(), 2);
        // isHidden() asks whether the group itself was hidden. isVisible() would also be false
        // whenever its tab is not the one shown.
        QVERIFY(!group->isHidden());

        box->setChecked(false);
        QVERIFY(group->isHidden());
        QVERIFY(!save().kdcProxyEnabled);

        // The save above stored the proxy as off, so it is switched on again here. An active proxy
        // with an empty message must give the fixed OK text in green.
        loadChanged([](auto& data) {
            data.serverConfig.__set_kdcProxyEnabled(true);
            data.kdcProxyInfo.__set_active(true);
            data.kdcProxyInfo.__set_deactivationMessage("");
        });
        QCOMPARE(status->text(), QStringLiteral("OK, working properly."));
        QCOMPARE(status->styleSheet(), QStringLiteral("QLabel { color : green; }"));
        QVERIFY(!group->isHidden());
    }

    void loggingMaskBits()
    {
        auto* group = widget<QGroupBox>("m_serverLoggingNetworkGroupBox");
        auto* success = widget<QCheckBox>("m_serverLoggingNetworkSuccessCheckBox");
        auto* errors = widget<QCheckBox>("m_serverLoggingNetworkErrorsCheckBox");
        // The stand-in's mask is 1 | 2 | 8.
        QVERIFY(group->isEnabled() && group->isChecked() && success->isChecked() && errors->isChecked());
        QCOMPARE(widget<QLabel>("m_serverLoggingNetworkLocationLabel")->text(),
                 QStringLiteral("Log File: /var/log/quorvane/network-events.log"));

        // From 11, clearing the errors bit (2) leaves 9, clearing the success bit (1) leaves 8,
        // and setting errors again gives 10. Bit 8 has no box in this test and must come through
        // each change.
        errors->setChecked(false);
        QCOMPARE(ctx()->serverConfig()->networkEventsMask(), 9);
        success->setChecked(false);
        QCOMPARE(ctx()->serverConfig()->networkEventsMask(), 8);
        errors->setChecked(true);
        QCOMPARE(ctx()->serverConfig()->networkEventsMask(), 10);
        // Switching the log off must leave the mask alone: the 10 is saved with it, so the choice
        // of events is still there when the log is switched on again.
        group->setChecked(false);
        QVERIFY(!ctx()->serverConfig()->networkEventsLogEnabled());
        QVERIFY(saveButton()->isEnabled());
        const auto stored = save();
        QCOMPARE(stored.networkEventsMask, 10);
        QVERIFY(!stored.networkEventsLogEnabled);

        // Back to the stored state: Save goes off again.
        group->setChecked(true);
        QVERIFY(saveButton()->isEnabled());
        group->setChecked(false);
        QVERIFY(!saveButton()->isEnabled());
    }

    void loggingUnknownToTheServer()
    {
        loadChanged([](auto& data) {
            // Thrift leaves an optional field out of a message when its __isset flag is false. The
            // window thus sees a server that does not know these settings, which is different from
            // one that sends them as off or empty.
            data.serverConfig.__isset.networkEventsLogEnabled = false;
            data.serverConfig.__isset.networkEventsMask = false;
            data.serverConfig.__isset.networkEventsFileName = false;
        });
        auto* group = widget<QGroupBox>("m_serverLoggingNetworkGroupBox");
        QVERIFY(!group->isEnabled() && !group->isChecked());
        QVERIFY(!widget<QCheckBox>("m_serverLoggingNetworkSuccessCheckBox")->isChecked());
        QVERIFY(widget<QLabel>("m_serverLoggingNetworkLocationLabel")->text().isEmpty());
    }
};

QTEST_MAIN(BackupTest)
#include "tst_backup.moc"
