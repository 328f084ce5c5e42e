// The Settings, Authentication and web-access custom web-app rows of the
// server page against the stand-in: the component switch that governs the
// custom row, the cookie key typed and generated, the port field, the server
// texts shown as sent, a setting the server does not know, and the one rule
// for input a field holds but does not store, over the number and text
// fields of the server, backup and two-factor tabs, and the restart question
// before a save of the port or a TLS version.

#include "WindowTestSupport.h"

#include "authenticator/QServerConfig.h"
#include "main/MainStandin.h"
#include "RejectedInput.h"

#include "statuscolours.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>

#include <functional>

using quorvane::standin::MainStandin;
using veltrano::gui::MainWindow;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

class ServerSettingsTest : public QObject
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

    // The stored value behind a field, as text.
    QString stored(const QString& field)
    {
        const auto server = ctx()->serverConfig();
        const auto twoFactor = ctx()->rdauServerConfig();
        if (field == QLatin1String("serverPort"))
            return QString::number(server->port());
        if (field == QLatin1String("cookiesha256LineEdit"))
            return server->cookiesha256key();
        if (field == QLatin1String("serverAdvancedBackupAutomaticIntervalLineEdit"))
            return QString::number(server->automaticBackupInterval() / 86400);
        if (field == QLatin1String("serverAdvancedBackupAutomaticNumberLineEdit"))
            return QString::number(server->automaticBackupMaxFiles());
        if (field == QLatin1String("serverAuthenticatorTimoutLineEdit"))
            return QString::number(twoFactor->authenticatorTimeout());
        if (field == QLatin1String("serverAuthenticatorTimoutQRLineEdit"))
            return QString::number(twoFactor->qrCodeTimeout());
        if (field == QLatin1String("serverAuthenticatorNumberOfTokensLineEdit"))
            return QString::number(twoFactor->defaultTokenGenerationSize());
        if (field == QLatin1String("npsHostEdit"))
            return twoFactor->npsServer();
        if (field == QLatin1String("npsPortEdit"))
            return QString::number(twoFactor->npsPort());
        if (field == QLatin1String("npsTimeoutEdit"))
            return QString::number(twoFactor->npsTimeout());
        if (field == QLatin1String("npsRelaxedTimeLineEdit"))
            return QString::number(twoFactor->npsRelaxedMFATime());
        qFatal("no stored value for %s", qPrintable(field));
        return QString();
    }

    // Where the administrator finds a field, by its label: side-bar entry,
    // tabs, label.
    static QString place(const QString& label)
    {
        static const QMap<QString, QString> places = {
            {"serverPortLabel", "Settings \u203a Server Port"},
            {"cookiesha256Label", "Advanced Settings \u203a Authentication \u203a Cookie Sha256 Key"},
            {"serverAdvancedBackupAutomaticIntervalLabel", "Advanced Settings \u203a Backup \u203a Backupinterval in days"},
            {"serverAdvancedBackupAutomaticNumberLabel",
             "Advanced Settings \u203a Backup \u203a Number of backups to keep"},
            {"serverAuthenticatorTimeoutLabel", "2FA \u203a Authenticator timeout (seconds)"},
            {"serverAuthenticatorQRTimeoutLabel", "2FA \u203a QR Registration Code timeout (seconds)"},
            {"serverAuthenticatorNumberOfTokensLabel", "2FA \u203a Number of tokens to generate for each user"},
            {"npsHostLabel", "NPS \u203a Host"},
            {"npsPortLabel", "NPS \u203a Port"},
            {"npsTimeoutLabel", "NPS \u203a Timeout"},
            {"npsRelaxedTimeLabel",
             "NPS \u203a Relaxed 2FA Time (Time before new 2FA authentication is needed) (minutes)"},
        };
        if (!places.contains(label))
            qFatal("no place for %s", qPrintable(label));
        return QStringLiteral("Server \u203a ") + places.value(label);
    }

    windowtest::WindowSession m_session;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        QVERIFY(m_session.showPageOnce(veltrano::gui::MainWindow::WebAccessPage));
    }
    void cleanupTestCase() { m_session.stop(); }

    void init()
    {
        m_session.server().reset();
        QVERIFY(m_session.connect());
        QVERIFY(!saveButton()->isEnabled());
    }

    void cleanup() { m_session.disconnect(); }

    // Switching RD WebAccess off disables the web-access custom web-app row;
    // on again, its path follows the custom switch.
    void webAccessSwitchControlsCustomRow()
    {
        auto* row = widget<QWidget>("webAccessCustomWidget");
        auto* path = widget<QLineEdit>("webAccessCustomLineEdit");
        QVERIFY(row->isEnabled());
        QVERIFY(!path->isEnabled());

        widget<QCheckBox>("webAccessDisabledCheckBox")->click();
        QVERIFY(!row->isEnabled());
        QVERIFY(saveButton()->isEnabled());
        widget<QCheckBox>("webAccessDisabledCheckBox")->click();
        QVERIFY(row->isEnabled());
        QVERIFY(!saveButton()->isEnabled());
        widget<QCheckBox>("webAccessCustomCheckBox")->click();
        QVERIFY(path->isEnabled());
        QVERIFY(ctx()->rdwaServerConfig()->customWebApp());
    }

    void saveSettingThroughWidget()
    {
        auto* keyField = widget<QLineEdit>("cookiesha256LineEdit");
        const QString loaded = keyField->text();
        const QString key = QStringLiteral("0123456789abcdefABCDEF0123456789");

        keyField->setText(key.left(31));
        QVERIFY(!saveButton()->isEnabled());
        QCOMPARE(ctx()->serverConfig()->cookiesha256key(), loaded);
        keyField->setText(key);
        QVERIFY(saveButton()->isEnabled());
        // Back to the loaded value: nothing to save.
        keyField->setText(loaded);
        QVERIFY(!saveButton()->isEnabled());
        keyField->setText(key);
        QVERIFY(saveButton()->isEnabled());

        const int savesBefore = mainService().saveAllDataCount();
        saveButton()->click();
        QCOMPARE(mainService().saveAllDataCount(), savesBefore + 1);
        QCOMPARE(QString::fromStdString(mainService().allData().serverConfig.cookiesha256key), key);
        QVERIFY(!saveButton()->isEnabled());
        QCOMPARE(keyField->text(), key);
        QVERIFY(ctx()->isLoggedIn());
    }

    // A stored key of any length is shown whole and goes back as stored
    // when another setting is saved; a key typed or pasted anew is taken
    // only with 32 characters.
    void storedKeyShownWhole_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("33 characters") << QString(32, QLatin1Char('k')) + QLatin1Char('X');
        QTest::newRow("64 characters") << QStringLiteral("0123456789abcdef").repeated(4);
        QTest::newRow("300 characters, not ASCII") << QStringLiteral("\u00e4\U0001F600").repeated(100);
        QTest::newRow("32 characters") << QString(32, QLatin1Char('k'));
    }

    void storedKeyShownWhole()
    {
        QFETCH(QString, key);
        auto data = mainService().allData();
        data.serverConfig.__set_cookiesha256key(key.toStdString());
        mainService().setAllData(data);
        QVERIFY(windowtest::reload(m_session.window()));
        auto* field = widget<QLineEdit>("cookiesha256LineEdit");
        QCOMPARE(field->text(), key);
        QVERIFY(m_session.window()->rejectedInput().isEmpty());
        QVERIFY(!saveButton()->isEnabled());

        widget<QCheckBox>("gatewayDisabledCheckBox")->click();
        saveButton()->click();
        QVERIFY(ctx()->isLoggedIn());
        QCOMPARE(QString::fromStdString(mainService().allData().serverConfig.cookiesha256key), key);
        QCOMPARE(field->text(), key);

        // Typed over with as many characters as the field takes, up to 38.
        const QString typed(qMin(key.size(), 38), QLatin1Char('t'));
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), typed);
        QCOMPARE(saveButton()->isEnabled(), typed.size() == 32);
        QCOMPARE(m_session.window()->rejectedInput().isEmpty(), typed.size() == 32);

        // Generated anew: 32 characters, and typing takes no more.
        widget<QPushButton>("cookiesha256GeneratePushButton")->click();
        QCOMPARE(field->text().size(), 32);
        QCOMPARE(field->maxLength(), 32);
    }

    void generatedKeyIsSaved()
    {
        widget<QPushButton>("cookiesha256GeneratePushButton")->click();
        const QString key = widget<QLineEdit>("cookiesha256LineEdit")->text();
        QCOMPARE(key.size(), 32);
        for (const QChar c : key)
            QVERIFY2(c.isDigit() || (c.toLatin1() >= 'a' && c.toLatin1() <= 'z')
                         || (c.toLatin1() >= 'A' && c.toLatin1() <= 'Z'),
                     qPrintable(key));
        QCOMPARE(ctx()->serverConfig()->cookiesha256key(), key);
        QVERIFY(saveButton()->isEnabled());
    }

    void invalidPortMarksTheLabel()
    {
        auto* field = widget<QLineEdit>("serverPort");
        auto* label = widget<QLabel>("serverPortLabel");
        field->setText(QStringLiteral("0"));
        QVERIFY(veltrano::gui::showsErrorColour(label->styleSheet()));
        QVERIFY(!saveButton()->isEnabled());
        QCOMPARE(ctx()->serverConfig()->port(), quint16(443));
        field->setText(QStringLiteral("443"));
        QCOMPARE(label->styleSheet(), QString());
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(!widget<QPushButton>("serverPortCheckPortPushButton")->isEnabled());
    }

    // Text a field holds but does not store: its label turns red, the stored
    // value stays, Save is blocked and tells why; a valid value is stored and
    // gives Save back.
    void fieldInput_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");

        const QString port = QStringLiteral("serverPort");
        const QString key = QStringLiteral("cookiesha256LineEdit");
        const QString interval = QStringLiteral("serverAdvancedBackupAutomaticIntervalLineEdit");
        const QString backups = QStringLiteral("serverAdvancedBackupAutomaticNumberLineEdit");
        const QString timeout = QStringLiteral("serverAuthenticatorTimoutLineEdit");
        const QString qr = QStringLiteral("serverAuthenticatorTimoutQRLineEdit");
        const QString tokens = QStringLiteral("serverAuthenticatorNumberOfTokensLineEdit");
        const QString npsHost = QStringLiteral("npsHostEdit");
        const QString npsPort = QStringLiteral("npsPortEdit");
        const QString npsTimeout = QStringLiteral("npsTimeoutEdit");
        const QString npsRelaxed = QStringLiteral("npsRelaxedTimeLineEdit");
        QTest::newRow("port emptied") << port << "serverPortLabel" << "" << false;
        QTest::newRow("port 0") << port << "serverPortLabel" << "0" << false;
        QTest::newRow("port 70000") << port << "serverPortLabel" << "70000" << false;
        QTest::newRow("port 8443") << port << "serverPortLabel" << "8443" << true;
        QTest::newRow("key of 31") << key << "cookiesha256Label" << QString(31, QLatin1Char('k')) << false;
        QTest::newRow("key of 32") << key << "cookiesha256Label" << QString(32, QLatin1Char('k')) << true;
        // 0 days is accepted and stored as 0 seconds.
        QTest::newRow("interval 0") << interval << "serverAdvancedBackupAutomaticIntervalLabel" << "0" << true;
        QTest::newRow("interval emptied") << interval << "serverAdvancedBackupAutomaticIntervalLabel" << "" << false;
        QTest::newRow("interval 14") << interval << "serverAdvancedBackupAutomaticIntervalLabel" << "14" << true;
        QTest::newRow("backups too many") << backups << "serverAdvancedBackupAutomaticNumberLabel" << "2147483648"
                                          << false;
        QTest::newRow("backups 3") << backups << "serverAdvancedBackupAutomaticNumberLabel" << "3" << true;
        QTest::newRow("2FA timeout 0") << timeout << "serverAuthenticatorTimeoutLabel" << "0" << false;
        QTest::newRow("2FA timeout 600") << timeout << "serverAuthenticatorTimeoutLabel" << "600" << true;
        QTest::newRow("QR timeout letters") << qr << "serverAuthenticatorQRTimeoutLabel" << "12x" << false;
        QTest::newRow("tokens 256") << tokens << "serverAuthenticatorNumberOfTokensLabel" << "256" << false;
        QTest::newRow("tokens 8") << tokens << "serverAuthenticatorNumberOfTokensLabel" << "8" << true;
        QTest::newRow("NPS host emptied") << npsHost << "npsHostLabel" << "" << false;
        QTest::newRow("NPS port 70000") << npsPort << "npsPortLabel" << "70000" << false;
        QTest::newRow("NPS port 1813") << npsPort << "npsPortLabel" << "1813" << true;
        // The time-out travels as a signed 16-bit number.
        QTest::newRow("NPS timeout 32768") << npsTimeout << "npsTimeoutLabel" << "32768" << false;
        QTest::newRow("NPS timeout 32767") << npsTimeout << "npsTimeoutLabel" << "32767" << true;
        QTest::newRow("NPS relaxed 0") << npsRelaxed << "npsRelaxedTimeLabel" << "0" << false;
    }

    void fieldInput()
    {
        QFETCH(QString, field);
        QFETCH(QString, label);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        auto* edit = widget<QLineEdit>(qPrintable(field));
        auto* mark = widget<QLabel>(qPrintable(label));
        const QString loaded = stored(field);
        const QString fieldTip = edit->toolTip();
        const QString labelTip = mark->toolTip();
        QVERIFY(edit->isEnabled());
        // The window shows the Overview, never the field's tab.
        QCOMPARE(widget<QTabWidget>("m_serverTabWidget")->currentWidget(), widget<QWidget>("serverOverviewTab"));

        edit->setText(typed);
        if (accepted) {
            QCOMPARE(stored(field), typed);
            QVERIFY(mark->styleSheet().isEmpty());
            QVERIFY(saveButton()->isEnabled());
            return;
        }
        QCOMPARE(stored(field), loaded);
        QVERIFY(veltrano::gui::showsErrorColour(mark->styleSheet()));
        QVERIFY(!saveButton()->isEnabled());
        // The field and its label say why; Save names the field where it
        // sits, on a tab the window does not show.
        QVERIFY(!edit->toolTip().isEmpty());
        QCOMPARE(mark->toolTip(), edit->toolTip());
        QCOMPARE(saveButton()->toolTip(),
                 QStringLiteral("Cannot save:\n%1: %2").arg(place(label), edit->toolTip()));
        // A change elsewhere does not give Save back while the text stays.
        widget<QCheckBox>("gatewayDisabledCheckBox")->click();
        QVERIFY(!saveButton()->isEnabled());
        // The loaded value again: the mark goes and Save follows the change.
        edit->setText(loaded);
        QVERIFY(mark->styleSheet().isEmpty());
        QCOMPARE(edit->toolTip(), fieldTip);
        QCOMPARE(mark->toolTip(), labelTip);
        QVERIFY(saveButton()->isEnabled());
        QVERIFY(!saveButton()->toolTip().contains(QLatin1String("Cannot save")));
    }

    // A group switched off takes its fields out of the rule: Save comes back
    // for what is stored (the switch itself).
    void switchedOffGroupReleasesItsFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("refused");
        QTest::newRow("NPS") << "npsTimeoutEdit" << "npsTimeoutLabel" << "npsEnabledGroupBox" << "0";
        QTest::newRow("2FA") << "serverAuthenticatorTimoutLineEdit" << "serverAuthenticatorTimeoutLabel"
                             << "serverAuthenticatorEnabledGroupBox" << "0";
        QTest::newRow("automatic backups") << "serverAdvancedBackupAutomaticIntervalLineEdit"
                                           << "serverAdvancedBackupAutomaticIntervalLabel"
                                           << "serverAdvancedBackupEnableAutomaticCheckBox" << "";
    }

    void switchedOffGroupReleasesItsFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, label);
        QFETCH(QString, group);
        QFETCH(QString, refused);
        widget<QLineEdit>(qPrintable(field))->setText(refused);
        QVERIFY(!saveButton()->isEnabled());
        if (auto* box = qobject_cast<QGroupBox*>(widget<QWidget>(qPrintable(group))))
            box->setChecked(false);
        else
            widget<QCheckBox>(qPrintable(group))->click();
        QVERIFY(!widget<QLineEdit>(qPrintable(field))->isEnabled());
        QVERIFY(widget<QLabel>(qPrintable(label))->styleSheet().isEmpty());
        QVERIFY(saveButton()->isEnabled());
    }

    // "Check Port" asks only about a port the configuration could hold.
    void checkPortOnlyOnAValidPort()
    {
        auto* field = widget<QLineEdit>("serverPort");
        auto* check = widget<QPushButton>("serverPortCheckPortPushButton");
        field->setText(QStringLiteral("8443"));
        QVERIFY(check->isEnabled());
        field->setText(QStringLiteral("70000"));
        QVERIFY(!check->isEnabled());
        field->setText(QString());
        QVERIFY(!check->isEnabled());
    }

    // The server's texts are shown as sent, never as markup.
    void serverTextsShownAsSent()
    {
        auto data = mainService().allData();
        data.serverConfig.__set_operatingSystem("<b>Linux</b>");
        data.serverConfig.__set_version("<i>5.1</i>");
        data.serverConfig.__set_serverID("<a href=\"x\">id</a>");
        mainService().setAllData(data);
        QVERIFY(windowtest::reload(m_session.window()));
        for (const char* name : {"OSInfoTextLabel", "versionInfoTextLabel", "serverIDTextLabel"}) {
            QCOMPARE(widget<QLabel>(name)->textFormat(), Qt::PlainText);
        }
        QCOMPARE(widget<QLabel>("OSInfoTextLabel")->text(), QStringLiteral("<b>Linux</b>"));
    }

    // Every change the administrator can make that restarts the server (the
    // port, the TLS versions that can be switched) asks before the save:
    // Cancel sends nothing and keeps the change, OK saves it. A setting that
    // needs no restart saves without the question.
    void restartQuestion_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("asks");
        QTest::newRow("TLS 1.0") << "tls10CheckBox" << true;
        QTest::newRow("TLS 1.1") << "tls11CheckBox" << true;
        QTest::newRow("port") << "serverPort" << true;
        QTest::newRow("RD Gateway switch") << "gatewayDisabledCheckBox" << false;
        QTest::newRow("cookie key") << "cookiesha256LineEdit" << false;
    }

    void restartQuestion()
    {
        QFETCH(QString, field);
        QFETCH(bool, asks);
        // TLS 1.2 and 1.3 are shown only; the rows above are every switch
        // the administrator can change.
        QVERIFY(!widget<QCheckBox>("tls12CheckBox")->isEnabled());
        QVERIFY(!widget<QCheckBox>("tls13CheckBox")->isEnabled());

        auto* edited = widget<QWidget>(qPrintable(field));
        QVERIFY(edited->isEnabled());
        // What the field shows once the server has taken the change.
        std::function<bool()> showsChange;
        if (auto* box = qobject_cast<QCheckBox*>(edited)) {
            const bool wanted = !box->isChecked();
            box->click();
            showsChange = [box, wanted]() { return box->isChecked() == wanted; };
        } else {
            auto* edit = qobject_cast<QLineEdit*>(edited);
            QVERIFY(edit);
            QString typed(32, QLatin1Char('k'));
            if (field == QLatin1String("serverPort")) {
                // A port nothing listens on passes the server's check.
                QTcpServer probe;
                QVERIFY(probe.listen(QHostAddress::Any, 0));
                typed = QString::number(probe.serverPort());
            }
            edit->setText(typed);
            showsChange = [edit, typed]() { return edit->text() == typed; };
        }
        QVERIFY(saveButton()->isEnabled());
        const int savesBefore = mainService().saveAllDataCount();
        const QString question = QStringLiteral("has to shut down and start again");

        windowtest::ModalWatcher watcher;
        if (asks) {
            watcher.answer(QMessageBox::Cancel);
            saveButton()->click();
            QCOMPARE(watcher.boxes.size(), 1);
            QVERIFY2(watcher.boxes[0].text.contains(question), qPrintable(watcher.boxes[0].text));
            QCOMPARE(watcher.boxes[0].icon, QMessageBox::Warning);
            QCOMPARE(mainService().saveAllDataCount(), savesBefore);
            QVERIFY(saveButton()->isEnabled());
            QVERIFY(showsChange());
            watcher.answer(QMessageBox::Ok);
        }
        saveButton()->click();
        QCOMPARE(watcher.boxes.size(), asks ? 2 : 0);
        if (asks)
            QVERIFY(watcher.boxes[1].text.contains(question));
        QCOMPARE(mainService().saveAllDataCount(), savesBefore + 1);
        // Refilled from the server after the save.
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(showsChange());
        QVERIFY(ctx()->isLoggedIn());
    }

    // This console connects with TLS 1.2 or 1.3 only. A change that leaves
    // neither on is refused under the label (Save off, naming it; nothing
    // sent, no restart asked); the versions back as stored, or a load, end
    // the refusal. Versions stored that way are no refusal by themselves.
    void tlsVersionsThatShutTheConsoleOut_data()
    {
        QTest::addColumn<bool>("stored12");
        QTest::addColumn<bool>("stored13");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("marked");
        QTest::newRow("1.0 cleared, 1.2 and 1.3 stored off")
            << false << false << "tls10CheckBox" << "tls10CheckBox";
        QTest::newRow("1.1 cleared, 1.2 and 1.3 stored off")
            << false << false << "tls11CheckBox" << "tls11CheckBox";
        QTest::newRow("1.3 cleared by the program, 1.2 stored off")
            << false << true << "tls13CheckBox" << "tls10CheckBox";
        QTest::newRow("1.2 cleared by the program, 1.3 stored off")
            << true << false << "tls12CheckBox" << "tls10CheckBox";
    }

    void tlsVersionsThatShutTheConsoleOut()
    {
        QFETCH(bool, stored12);
        QFETCH(bool, stored13);
        QFETCH(QString, changed);
        QFETCH(QString, marked);
        auto data = mainService().allData();
        data.serverConfig.sslConfig.__set_tlsv10(true);
        data.serverConfig.sslConfig.__set_tlsv11(true);
        data.serverConfig.sslConfig.__set_tlsv12(stored12);
        data.serverConfig.sslConfig.__set_tlsv13(stored13);
        data.serverConfig.__isset.sslConfig = true;
        mainService().setAllData(data);
        QVERIFY(windowtest::reload(m_session.window()));
        auto* label = widget<QLabel>("serverAdvancedSSLLabel");
        auto* box = widget<QCheckBox>(qPrintable(changed));
        auto* field = widget<QCheckBox>(qPrintable(marked));
        const veltrano::gui::RejectedInput& rejected = m_session.window()->rejectedInput();

        // Stored so, untouched: another change saves.
        QVERIFY(widget<QWidget>("sslSettingsWidget")->isEnabled());
        widget<QCheckBox>("gatewayDisabledCheckBox")->click();
        QVERIFY(rejected.isEmpty());
        QVERIFY(saveButton()->isEnabled());
        widget<QCheckBox>("gatewayDisabledCheckBox")->click();

        box->setChecked(false);
        QVERIFY(rejected.isRejected(field));
        QCOMPARE(rejected.reasons().size(), 1);
        QVERIFY(veltrano::gui::showsErrorColour(label->styleSheet()));
        QVERIFY(field->toolTip().contains(QStringLiteral("TLS 1.2 or TLS 1.3")));
        QCOMPARE(field->accessibleDescription(), rejected.reasons().value(0));
        QVERIFY(!saveButton()->isEnabled());
        QCOMPARE(saveButton()->toolTip(),
                 QStringLiteral("Cannot save:\nServer \u203a Advanced Settings \u203a SSL \u203a SSL Settings - "
                                "Supported Protocol Versions: %1")
                     .arg(rejected.reasons().value(0)));
        const int savesBefore = mainService().saveAllDataCount();
        {
            windowtest::ModalWatcher watcher;
            QVERIFY(!windowtest::pressSave(m_session.window()));
            QVERIFY(!windowtest::chooseMenuBarEntry(m_session.window(), "saveAction"));
            QVERIFY(watcher.boxes.isEmpty());
        }
        QCOMPARE(mainService().saveAllDataCount(), savesBefore);

        // The version back: the label's own look, nothing to save.
        box->setChecked(true);
        QVERIFY(rejected.isEmpty());
        QVERIFY(label->styleSheet().isEmpty());
        QVERIFY(!saveButton()->isEnabled());

        // Refused again, then a load: the stored versions, no refusal.
        box->setChecked(false);
        QVERIFY(!rejected.isEmpty());
        QVERIFY(windowtest::reload(m_session.window()));
        QVERIFY(rejected.isEmpty());
        QVERIFY(label->styleSheet().isEmpty());
        QVERIFY(box->isChecked());
    }

    // One of TLS 1.2 and 1.3 on is enough for this console, whichever it
    // is: on a server with only that one on, TLS 1.0 and 1.1 switch either
    // way without a refusal, and Save sends the switch with the versions
    // shown only as stored.
    void oneOfTls12And13IsEnough_data()
    {
        QTest::addColumn<bool>("stored12");
        QTest::addColumn<bool>("stored13");
        QTest::addColumn<QString>("changed");
        QTest::newRow("only 1.3 on, 1.0 switched") << false << true << "tls10CheckBox";
        QTest::newRow("only 1.3 on, 1.1 switched") << false << true << "tls11CheckBox";
        QTest::newRow("only 1.2 on, 1.0 switched") << true << false << "tls10CheckBox";
        QTest::newRow("only 1.2 on, 1.1 switched") << true << false << "tls11CheckBox";
    }

    void oneOfTls12And13IsEnough()
    {
        QFETCH(bool, stored12);
        QFETCH(bool, stored13);
        QFETCH(QString, changed);
        auto data = mainService().allData();
        data.serverConfig.sslConfig.__set_tlsv10(false);
        data.serverConfig.sslConfig.__set_tlsv11(true);
        data.serverConfig.sslConfig.__set_tlsv12(stored12);
        data.serverConfig.sslConfig.__set_tlsv13(stored13);
        data.serverConfig.__isset.sslConfig = true;
        mainService().setAllData(data);
        QVERIFY(windowtest::reload(m_session.window()));
        const veltrano::gui::RejectedInput& rejected = m_session.window()->rejectedInput();
        auto* box = widget<QCheckBox>(qPrintable(changed));
        QVERIFY(box->isEnabled());
        QCOMPARE(widget<QCheckBox>("tls12CheckBox")->isChecked(), stored12);
        QCOMPARE(widget<QCheckBox>("tls13CheckBox")->isChecked(), stored13);

        // Off and on again, then switched for good: never refused.
        const bool wanted = !box->isChecked();
        for (const bool on : {wanted, !wanted, wanted}) {
            box->setChecked(on);
            QVERIFY2(rejected.isEmpty(), qPrintable(rejected.reasons().join(QLatin1Char('\n'))));
            QVERIFY(widget<QLabel>("serverAdvancedSSLLabel")->styleSheet().isEmpty());
            QCOMPARE(saveButton()->isEnabled(), on == wanted);
        }

        const int savesBefore = mainService().saveAllDataCount();
        {
            windowtest::ModalWatcher watcher;
            watcher.answer(QMessageBox::Ok);
            saveButton()->click();
        }
        QCOMPARE(mainService().saveAllDataCount(), savesBefore + 1);
        const auto ssl = mainService().allData().serverConfig.sslConfig;
        QCOMPARE(changed == QLatin1String("tls10CheckBox") ? ssl.tlsv10 : ssl.tlsv11, wanted);
        QCOMPARE(ssl.tlsv12, stored12);
        QCOMPARE(ssl.tlsv13, stored13);
        QVERIFY(ctx()->isLoggedIn());
    }

    // A save of another setting leaves a setting the server does not report
    // unknown: the host-name row of the certificate tab stays hidden.
    void unknownSettingStaysHiddenAfterASave()
    {
        QVERIFY(widget<QWidget>("overwriteHostnameWidget")->isHidden());
        widget<QCheckBox>("gatewayDisabledCheckBox")->click();
        windowtest::ModalWatcher watcher;
        saveButton()->click();
        QVERIFY(watcher.boxes.isEmpty());
        QVERIFY(mainService().allData().serverConfig.gatewayDisabled);
        QVERIFY(!ctx()->serverConfig()->overwriteHostnameIsSet());
        QVERIFY(widget<QWidget>("overwriteHostnameWidget")->isHidden());
    }
};

QTEST_MAIN(ServerSettingsTest)
#include "tst_serversettings.moc"
