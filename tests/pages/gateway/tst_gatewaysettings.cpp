// The Settings, Logon Message and System Message tabs of the RD Gateway page
// against the stand-in: the fill, the connection limit's refused values,
// messages stored with CR LF and as plain text, the logon message's limit,
// the time window's warning, the previews and Save.

#include "GatewayTestSupport.h"

#include "previewdialog.h"

#include "statuscolours.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>

using veltrano::gui::rdgateway::PreviewDialog;

namespace {


} // namespace

class GatewaySettingsTest : public QObject
{
    Q_OBJECT

private:
    gatewaytest::WindowFixture m_window;

    bool saveEnabled() { return m_window.widget<QPushButton>("saveButton")->isEnabled(); }
    QTextEdit* logonEdit() { return m_window.widget<QTextEdit>("m_logonMessageTextEdit"); }
    QTextEdit* systemEdit() { return m_window.widget<QTextEdit>("m_SystemMessage"); }
    // The configuration the window is working on, with unsaved edits already in it.
    veltrano::data::rdgateway::QRDGatewayServerConfigDataPtr config()
    {
        return m_window.context()->rdgwServerConfig();
    }
    veltrano::thrift::rdgateway::RDGatewayServerConfig saved() { return m_window.standin().config().serverConfig; }
    void loadSettings(const std::function<void(veltrano::thrift::rdgateway::RDGatewayServerConfig&)>& change)
    {
        auto all = m_window.standin().config();
        change(all.serverConfig);
        m_window.standin().setConfig(all);
        QVERIFY(windowtest::reload(m_window.window()));
    }

private slots:
    void initTestCase()
    {
        m_window.start();
        QVERIFY(m_window.window());
    }
    void cleanupTestCase() { m_window.stop(); }
    void init()
    {
        // Reset before connect, since connecting is what loads the settings that the tests expect.
        m_window.fixture().server().reset();
        QVERIFY(m_window.connectWindow());
    }
    void cleanup() { m_window.disconnect(); }

    void fillShowsTheSettings();
    void maxConnections_data();
    void maxConnections();
    void messagesSavedWithCrLf();
    void markupFromTheServerKept();
    void logonMessageLimit();
    void switchesBackLeaveNothingToSave();
    void timeWindowWarning();
    void storedBackwardsPeriodLeavesSaveAlone();
};

void GatewaySettingsTest::fillShowsTheSettings()
{
    QCOMPARE(m_window.widget<QLineEdit>("maxConnections")->text(), QStringLiteral("250"));
    QCOMPARE(m_window.widget<QCheckBox>("m_accessLog")->text(),
             QStringLiteral("Enable Access Log (csv format)\nLog File: /var/log/quorvane/rdgateway-access.csv"));
    QVERIFY(m_window.widget<QCheckBox>("m_accessLog")->isChecked());
    QVERIFY(!m_window.widget<QCheckBox>("m_accessLogWindowsEventLog")->isHidden());
    QVERIFY(m_window.widget<QCheckBox>("m_enableLogonMessage")->isChecked());
    QCOMPARE(logonEdit()->toPlainText(),
             QStringLiteral("Hinweis: Die Nutzung dieses Zugangs wird protokolliert.\nUnbefugter Zugriff ist untersagt."));
    QVERIFY(logonEdit()->isEnabled());
    QVERIFY(m_window.widget<QLabel>("m_dateWarning")->isHidden());
    QVERIFY(!saveEnabled());

    // A server without the Windows event log hides its switch; a system
    // message switched off disables its widgets.
    loadSettings([](auto& settings) {
        // Clearing the __isset flags marks both fields as not given, which is different from
        // sending them with the value false.
        settings.__isset.windowsEventLogSupported = false;
        settings.__isset.windowsEventLog = false;
        settings.__set_serviceMessageEnabled(false);
    });
    QVERIFY(m_window.widget<QCheckBox>("m_accessLogWindowsEventLog")->isHidden());
    QVERIFY(!systemEdit()->isEnabled());
    QVERIFY(!m_window.widget<QWidget>("m_systemMessageBox")->isEnabled());
    QVERIFY(!m_window.widget<QPushButton>("m_systemMessagePreview")->isEnabled());
    // The fill changes many widgets. None of that may count as an edit.
    QVERIFY(!saveEnabled());
}

// The stored column is the value held after typing. For refused input it is 250, the value loaded
// before, so a refused text must leave the last good value in place.
void GatewaySettingsTest::maxConnections_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("stored");

    QTest::newRow("25") << "25" << true << 25;
    QTest::newRow("largest") << "65535" << true << 65535;
    QTest::newRow("zero") << "0" << false << 250;
    QTest::newRow("above 16 bits") << "65536" << false << 250;
    QTest::newRow("letters") << "abc" << false << 250;
    QTest::newRow("empty") << "" << false << 250;
    QTest::newRow("negative") << "-5" << false << 250;
}

void GatewaySettingsTest::maxConnections()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(int, stored);

    auto* edit = m_window.widget<QLineEdit>("maxConnections");
    auto* label = m_window.widget<QLabel>("maxConnectionsLabel");
    edit->setText(typed);
    // The label turns red, not the input field, and it does so exactly when the value is refused.
    QCOMPARE(veltrano::gui::showsErrorColour(label->styleSheet()), !taken);
    // The value travels in a signed 16-bit field, where 65535 is held as -1. Converting to quint16
    // gives 65535 back and leaves small values such as 25 unchanged.
    QCOMPARE(int(quint16(config()->maxConnections())), stored);
    QCOMPARE(saveEnabled(), taken);
    if (!taken) {
        // A valid value clears the red and lets Save follow the changes.
        edit->setText(QStringLiteral("250"));
        QVERIFY(!veltrano::gui::showsErrorColour(label->styleSheet()));
        // 250 is the value that was loaded, so once it is typed again there is no difference left
        // to save.
        QVERIFY(!saveEnabled());
        return;
    }
    QVERIFY(m_window.save());
    QCOMPARE(int(quint16(saved().maxConnections)), stored);
    // The save refills the widgets, and the largest value must come back as 65535, not as a
    // negative number.
    QCOMPARE(edit->text(), typed);
}

void GatewaySettingsTest::messagesSavedWithCrLf()
{
    logonEdit()->setPlainText(QStringLiteral("Zeile 1\nZeile 2 <b>fett?</b>"));
    // Mixes both kinds of line end. Each must become exactly one CR LF when stored; a plain
    // replacement of LF would turn the existing CR LF into CR CR LF.
    systemEdit()->setPlainText(QStringLiteral("<b>x</b>\nzwei\r\ndrei"));
    // Checked before the save: the conversion happens while editing, not on the way to the server.
    QCOMPARE(config()->consentMessage(), QStringLiteral("Zeile 1\r\nZeile 2 <b>fett?</b>"));
    QCOMPARE(config()->serviceMessage(), QStringLiteral("<b>x</b>\r\nzwei\r\ndrei"));
    QVERIFY(saveEnabled());

    // The previews show the texts as text.
    QStringList previews;
    for (const char* button : {"m_logonMessagePreview", "m_systemMessagePreview"}) {
        bool seen = false;
        gatewaytest::whenModal<PreviewDialog>(
            [&previews](PreviewDialog* preview) {
                // Joins title and text into one string, so a single comparison also shows that
                // each button opened its own preview.
                previews << preview->windowTitle() + QLatin1Char('|')
                        + preview->findChild<QTextEdit*>(QStringLiteral("m_previewText"))->toPlainText();
                preview->reject();
            },
            &seen);
        m_window.widget<QPushButton>(button)->click();
        QVERIFY(seen);
    }
    QCOMPARE(previews, (QStringList{QStringLiteral("Logon Message|Zeile 1\nZeile 2 <b>fett?</b>"),
                                    QStringLiteral("System Message|<b>x</b>\nzwei\ndrei")}));

    QVERIFY(m_window.save());
    QCOMPARE(saved().consentMessage, std::string("Zeile 1\r\nZeile 2 <b>fett?</b>"));
    QCOMPARE(saved().serviceMessage, std::string("<b>x</b>\r\nzwei\r\ndrei"));
    QCOMPARE(systemEdit()->toPlainText(), QStringLiteral("<b>x</b>\nzwei\ndrei"));
    QVERIFY(!saveEnabled());
}

void GatewaySettingsTest::markupFromTheServerKept()
{
    loadSettings([](auto& settings) {
        settings.__set_serviceMessage("<b>wichtig</b>\r\nzweite Zeile");
        // Contains a tag and an entity. Parsed as HTML the tag would vanish and the entity would
        // become a plain ampersand, so either shows up in the comparisons.
        settings.__set_consentMessage("<i>a</i> &amp; b");
    });
    QCOMPARE(systemEdit()->toPlainText(), QStringLiteral("<b>wichtig</b>\nzweite Zeile"));
    QCOMPARE(logonEdit()->toPlainText(), QStringLiteral("<i>a</i> &amp; b"));
    // The editor holds LF where the server sent CR LF. That difference alone must not count as a
    // change.
    QVERIFY(!saveEnabled());

    // Changes an unrelated switch to make a save possible. The messages then go along untouched
    // and have to return exactly as the server sent them.
    m_window.widget<QCheckBox>("m_forceMessaging")->setChecked(true);
    QVERIFY(m_window.save());
    QCOMPARE(saved().serviceMessage, std::string("<b>wichtig</b>\r\nzweite Zeile"));
    QCOMPARE(saved().consentMessage, std::string("<i>a</i> &amp; b"));
    QVERIFY(saved().consentForced);
}

void GatewaySettingsTest::logonMessageLimit()
{
    logonEdit()->setPlainText(QString(70000, QLatin1Char('a')));
    QCOMPARE(config()->consentMessage().size(), 65535);
    // The editor is cut as well, so the administrator sees the text that will be stored.
    QCOMPARE(logonEdit()->toPlainText().size(), 65535);

    // Line ends count twice when stored: what the editor holds is what is
    // stored.
    QString lines;
    // Gives 90000 characters in the editor but 120000 when stored, because each line end becomes
    // two characters.
    for (int i = 0; i < 30000; ++i)
        lines += QStringLiteral("ab\n");
    logonEdit()->setPlainText(lines);
    const QString stored = config()->consentMessage();
    QVERIFY(stored.size() <= 65535);
    // A line takes 4 stored characters. 16383 lines make 65532, the next "ab" makes 65534, and a
    // further CR LF would reach 65536 and pass the limit. The stored text may therefore end one
    // short of 65535.
    QVERIFY(stored.size() >= 65534);
    QCOMPARE(logonEdit()->toPlainText().replace(QLatin1String("\n"), QLatin1String("\r\n")), stored);
}

void GatewaySettingsTest::switchesBackLeaveNothingToSave()
{
    auto* consent = m_window.widget<QCheckBox>("m_enableLogonMessage");
    consent->setChecked(false);
    QVERIFY(saveEnabled());
    QVERIFY(!logonEdit()->isEnabled());
    QVERIFY(!m_window.widget<QPushButton>("m_logonMessagePreview")->isEnabled());
    consent->setChecked(true);
    QVERIFY(logonEdit()->isEnabled());
    // Save compares with the loaded state instead of remembering that something was touched, so
    // switching off and on again leaves nothing to send.
    QVERIFY(!saveEnabled());

    m_window.widget<QCheckBox>("m_accessLogWindowsEventLog")->setChecked(true);
    m_window.widget<QCheckBox>("m_accessLog")->setChecked(false);
    QVERIFY(m_window.save());
    QVERIFY(saved().windowsEventLog);
    QVERIFY(!saved().accessLogEnabled);
}

// Moves the end of the period across its start and back, by time and then by date. The order of
// the edits matters, as each step starts from the period left by the one before.
void GatewaySettingsTest::timeWindowWarning()
{
    auto* warning = m_window.widget<QLabel>("m_dateWarning");
    auto* startDate = m_window.widget<QDateEdit>("m_startDate");
    auto* endDate = m_window.widget<QDateEdit>("m_endDate");
    auto* endTime = m_window.widget<QTimeEdit>("m_endTime");
    auto* enabled = m_window.widget<QCheckBox>("m_enableSystemMessaging");
    QVERIFY(warning->isHidden());
    // Save is also disabled when there is nothing to save, so the button's state alone would not
    // be enough. The tooltip has to name the end time as the reason.
    auto held = [&]() {
        return !saveEnabled()
            && m_window.widget<QPushButton>("saveButton")->toolTip().contains(QLatin1String("end time"));
    };

    m_window.widget<QTimeEdit>("m_startTime")->setTime(QTime(10, 0));
    endTime->setTime(QTime(12, 0));
    // The period is now 10:00 to 12:00 on one day, so an edit of the time alone is enough to
    // reverse it.
    endDate->setDate(startDate->date());
    QVERIFY(warning->isHidden());
    QVERIFY(saveEnabled());

    // An end-time edit reverses the period: the warning shows and Save waits.
    endTime->setTime(QTime(9, 30));
    QVERIFY(!warning->isHidden());
    QCOMPARE(warning->text(), QStringLiteral("End Time has to be after Start Time!"));
    // Shown in a red that reads on the window.
    QVERIFY(veltrano::gui::showsErrorColour(warning->styleSheet()));
    // Measures the red against the label's own window colour, so the check follows the palette in
    // use.
    QVERIFY(veltrano::gui::contrastRatio(veltrano::gui::styleSheetColour(warning->styleSheet()),
                                         warning->palette().color(QPalette::Window))
            >= 4.5);
    QVERIFY(held());
    // The message switched off greys the period and lets Save go; on again,
    // the period holds it again.
    enabled->setChecked(false);
    QVERIFY(saveEnabled());
    enabled->setChecked(true);
    QVERIFY(held());

    // An end-time edit mends it (equal times are valid).
    endTime->setTime(QTime(10, 0));
    QVERIFY(warning->isHidden());
    // Start and end are both 10:00 now. Equal times are accepted; the warning is for an end before
    // the start.
    QVERIFY(saveEnabled());

    // A reversing date edit, mended by the date.
    const QDate originalEnd = startDate->date().addDays(2);
    // Puts the end at 10:00 on the day before the start, so the times are equal and the dates
    // alone make the period wrong.
    endDate->setDate(startDate->date().addDays(-1));
    QVERIFY(!warning->isHidden());
    QVERIFY(held());
    endDate->setDate(originalEnd);
    QVERIFY(warning->isHidden());
    QVERIFY(m_window.save());
    // The server keeps seconds since the epoch while the widgets work in local time, so the value
    // is converted before it is compared.
    QCOMPARE(QDateTime::fromSecsSinceEpoch(saved().serviceMessageEnd).toLocalTime(), QDateTime(originalEnd, QTime(10, 0)));
}

// Separates a wrong period that came from the server from one typed here. The first shows the
// warning but must not block unrelated changes; the second holds Save.
void GatewaySettingsTest::storedBackwardsPeriodLeavesSaveAlone()
{
    // A system message in use, stored by the server with its end before its
    // start.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    loadSettings([now](auto& settings) {
        settings.__set_serviceMessageEnabled(true);
        // The start lies two days ahead and the end one day, so the end comes 86400 seconds too
        // early.
        settings.__set_serviceMessageStart(now + 2 * 86400);
        settings.__set_serviceMessageEnd(now + 86400);
    });

    // Every tab built, the System Message tab shown and left: its warning
    // tells, Save has nothing to send and any change can be saved.
    m_window.page()->ensureTabsBuilt();
    // Showing the tab fills its widgets with the wrong period. That must not pass for an edit when
    // the tab is left again.
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewaySystemMessage));
    QVERIFY(!m_window.widget<QLabel>("m_dateWarning")->isHidden());
    QVERIFY(!veltrano::gui::showsErrorColour(m_window.widget<QLabel>("m_endLabel")->styleSheet()));
    QVERIFY(!saveEnabled());
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewaySettings));
    auto* forced = m_window.widget<QCheckBox>("m_forceMessaging");
    // Flips the switch whichever way it stands, which gives a change that has nothing to do with
    // the period.
    forced->setChecked(!forced->isChecked());
    QVERIFY(saveEnabled());
    QVERIFY(m_window.save());
    // The stored period goes back as it was stored.
    QCOMPARE(qint64(saved().serviceMessageStart), now + 2 * 86400);
    // Compared to the second, so the period that was shown in the widgets has to go back
    // unaltered.
    QCOMPARE(qint64(saved().serviceMessageEnd), now + 86400);

    // A period the administrator types backwards still holds Save.
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewaySystemMessage));
    auto* endDate = m_window.widget<QDateEdit>("m_endDate");
    // Moves the end back by one more day. The period was wrong before as well; what holds Save now
    // is that the administrator changed it.
    endDate->setDate(endDate->date().addDays(-1));
    QVERIFY(!saveEnabled());
}

QTEST_MAIN(GatewaySettingsTest)
#include "tst_gatewaysettings.moc"
