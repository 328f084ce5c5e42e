// The web-client page's "Settings", "Logon Message" and "System Message"
// tabs against the stand-in: the fill, the maximum-connections field under
// the rejected-input rule, the custom web-app rows, the allowed origins and
// their dialog, messages stored as plain text with CR LF line ends, the
// period warning, the save reaching the server, and slots that meet no
// loaded configuration.

#include "WebClientTestSupport.h"

#include "MainWindowRoute.h"
#include "corsdialog.h"
#include "listeditdialog.h"
#include "webclient/QServerConfig.h"

#include "statuscolours.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>

using namespace webclienttest;

namespace {

// Gives the texts of column 0 in row order, so comparing the result with a list also checks the
// sequence.
QStringList rows(QAbstractItemModel* model)
{
    QStringList result;
    for (int row = 0; row < model->rowCount(); ++row)
        result << model->index(row, 0).data().toString();
    return result;
}

// The stored lists hold std::string, which fromStdString() reads as UTF-8; the result can be
// compared directly with the QStringList values of the configuration.
QStringList fromWire(const std::vector<std::string>& list)
{
    QStringList result;
    for (const std::string& s : list)
        result << QString::fromStdString(s);
    return result;
}

} // namespace

// The order of the slots matters here. Qt Test runs them as declared, and
// slotsWithoutConfigurationDoNothing() has to come before any test whose init() loads a
// configuration into the shared session.
class SettingsTest : public QObject
{
    Q_OBJECT

private:
    Session m_session;

    template <typename T>
    T* widget(const char* name)
    {
        return m_session.widget<T>(name);
    }
    QPushButton* save() { return widget<QPushButton>("saveButton"); }
    veltrano::data::rdwebclient::QServerConfigPtr config() { return Session::ctx()->rdwcServerConfig(); }

    // Edits the extra origins in their dialog: removes `remove`, adds `add`, OK.
    void editOrigins(const QString& remove, const QString& add)
    {
        // Two dialogs are nested: the button on the page opens the list editor, whose Add button
        // opens the entry dialog. Each handler is set up before the click that opens its dialog,
        // since that click blocks until the dialog closes.
        bool seen = false;
        whenModal<ListEditDialog>(
            [remove, add](ListEditDialog* dialog) {
                auto* list = dialog->findChild<QTableView*>("ListEditList");
                QAbstractItemModel* model = list->model();
                for (int row = 0; row < model->rowCount(); ++row) {
                    // A text that is not listed removes nothing and raises no failure; the
                    // caller's comparison of the origins has to notice it.
                    if (model->index(row, 0).data().toString() == remove) {
                        list->selectRow(row);
                        dialog->findChild<QPushButton*>("ListEditRemove")->click();
                        // Removing the row changes the model the loop is walking, so the loop must
                        // end here.
                        break;
                    }
                }
                // An empty add skips the entry dialog, leaving a pure removal.
                if (!add.isEmpty()) {
                    whenModal<CorsDialog>([add](CorsDialog* entry) {
                        entry->findChild<QLineEdit*>("hostNameLineEdit")->setText(add);
                        entry->findChild<QDialogButtonBox*>("hostNameButtonBox")->button(QDialogButtonBox::Ok)->click();
                    });
                    dialog->findChild<QPushButton*>("ListEditAdd")->click();
                }
                // Runs after the entry dialog has closed, so the new origin is already in the list
                // when it is accepted.
                dialog->findChild<QPushButton*>("ButtonFrameSaveButton")->click();
            },
            &seen);
        widget<QPushButton>("webclientSettingsOriginsConfigurePushButton")->click();
        // Fails if the button opened no dialog. It returns only from this helper, so the calling
        // test continues to its own comparisons.
        QVERIFY(seen);
    }

private slots:
    // Started with false, the session has no configuration yet, which the first test verifies
    // before anything else.
    void initTestCase() { m_session.start(false); }
    void cleanupTestCase() { m_session.stop(); }

    // Before any load the page's slots find no configuration and do nothing.
    void slotsWithoutConfigurationDoNothing()
    {
        // A precondition for the whole test: with a configuration loaded, the calls below would
        // prove nothing about slots that find none.
        QVERIFY(!config());
        WebClientPage* page = m_session.page;
        const veltrano::gui::ConnectionTabs& tabs = page->tabs();
        page->updateConfig();
        // The form's widgets changed as a user would change them, each
        // reaching its tab through its own wiring.
        m_session.builtSettingsTab(&WebClientSettingsTab::general)
            ->findChild<QLineEdit*>("webclientSettingsMaxConnectionsLineEdit")
            ->setText(QStringLiteral("5"));
        auto* webApps = m_session.builtSettingsTab(&WebClientSettingsTab::webApps);
        webApps->findChild<QLineEdit*>("webclientSettingsWebAppsIdleTimeoutLineEdit")->setText(QStringLiteral("5"));
        // The tab's widgets have to exist before findChild() can return them, so ensureBuilt()
        // precedes the lookups on each tab that has not been built yet.
        tabs.logonMessage->ensureBuilt();
        // toggle() emits toggled() but not clicked(), and the starting state does not matter: the
        // box changes whichever way it stood, so the slot is sure to run.
        tabs.logonMessage->findChild<QCheckBox*>("webclientConsentMessageEnableCheckBox")->toggle();
        tabs.logonMessage->findChild<QPlainTextEdit*>("webclientConsentMessageTextEdit")
            ->setPlainText(QStringLiteral("typed"));
        tabs.systemMessage->ensureBuilt();
        tabs.systemMessage->findChild<QTextEdit*>("webclientSystemMessageTextEdit")->setPlainText(QStringLiteral("typed"));
        tabs.systemMessage->findChild<QDateEdit*>("webclientSystemMessageStartDateEdit")->setDate(QDate(2030, 1, 1));
        tabs.systemMessage->findChild<QTimeEdit*>("webclientSystemMessageEndTimeEdit")->setTime(QTime(1, 0));
        tabs.clientPolicies->ensureBuilt();
        tabs.clientPolicies->findChild<QCheckBox*>("webclientClientPoliciesUseGatewayCheckBox")->toggle();
        webApps->findChild<QCheckBox*>("webclientSettingsClientCustomWebAppCheckBox")->toggle();
        // No modal handler is set up for this click or for the preview and add buttons below. They
        // are expected to return at once; a dialog opened with exec() would block the test here.
        m_session.builtSettingsTab(&WebClientSettingsTab::security)
            ->findChild<QPushButton*>("webclientSettingsOriginsConfigurePushButton")
            ->click();
        tabs.logonMessage->findChild<QPushButton*>("webclientConsentMessagePreviewPushButton")->click();
        m_session.builtIntegrationTab()->findChild<QPushButton*>("webclientCustomIntegrationAdd")->click();
        tabs.overview->ensureBuilt();
        tabs.overview->findChild<QPushButton*>("webclientOverviewClientPoliciesPushButton")->click();
        tabs.overview->updateCounters();
        tabs.monitoring->updateSessions();
        // None of the edits above may count as a pending change, and the click on the
        // integration's add button must not have created a token.
        QVERIFY(!save()->isEnabled());
        QVERIFY(Session::ctx()->rdwcCustomIntegrationTokens().isEmpty());
    }

    void init()
    {
        // init() also runs before the first test, where a reload would load the very configuration
        // that test must do without. Both names are wrapped in QLatin1String so that their text is
        // compared and not two char pointers.
        if (QLatin1String(QTest::currentTestFunction()) == QLatin1String("slotsWithoutConfigurationDoNothing"))
            return;
        m_session.reload();
        // The tests use config() without checking it, so a failed load has to stop here, before
        // the test function is entered.
        QVERIFY(config());
    }

    void fillShowsTheConfiguration()
    {
        QCOMPARE(widget<QLineEdit>("webclientSettingsMaxConnectionsLineEdit")->text(), QStringLiteral("100"));
        QCOMPARE(widget<QLineEdit>("webclientSettingsWebAppsIdleTimeoutLineEdit")->text(), QStringLiteral("900"));
        // The label carries the log path on a second line, so this checks that the configured file
        // name was filled in along with the fixed text.
        QCOMPARE(widget<QCheckBox>("webclientSettingsAccessLogCheckBox")->text(),
                 QStringLiteral("Enable Access Log (csv format)\nLog File: /var/log/quorvane/webclient-access.csv"));
        QVERIFY(widget<QCheckBox>("webclientSettingsSecurityStrictCertificateCheckBox")->isChecked());
        QVERIFY(!widget<QCheckBox>("webclientSettingsSecurityStrictAuthenticationCheckBox")->isChecked());

        const QString own = Session::ctx()->serviceBaseUrl();
        QVERIFY(own.startsWith(QLatin1String("https://")));
        // The server's own origin comes first, ahead of the configured extras.
        // settingsAndOriginsReachTheServer() relies on this when it skips the first row.
        QCOMPARE(rows(widget<QListView>("webclientSettingsOriginsListView")->model()),
                 QStringList({own, "https://intranet.example.com", "https://portal.example.com"}));
        QCOMPARE(widget<QLabel>("webclientSettingsClientLinkLabel")->text(),
                 QStringLiteral("<a href=\"%1/webclient\">Start client webapp</a>").arg(own.toHtmlEscaped()));

        // Portal row on with its folder; the client row off: its folder is
        // greyed while its check box can be used.
        QVERIFY(widget<QCheckBox>("webclientSettingsPortalCustomWebAppCheckBox")->isChecked());
        QVERIFY(widget<QLineEdit>("webclientSettingsPortalCustomWebAppLineEdit")->isEnabled());
        QVERIFY(widget<QCheckBox>("webclientSettingsClientCustomWebAppCheckBox")->isEnabled());
        QVERIFY(!widget<QLineEdit>("webclientSettingsClientCustomWebAppLineEdit")->isEnabled());

        // The logon message is the gateway's: its own controls are off. The
        // system message is the web client's own.
        QVERIFY(!widget<QCheckBox>("webclientConsentMessageUseGatewayCheckBox")->isChecked());
        QVERIFY(!widget<QCheckBox>("webclientConsentMessageEnableCheckBox")->isEnabled());
        QVERIFY(!widget<QPlainTextEdit>("webclientConsentMessageTextEdit")->isEnabled());
        QVERIFY(widget<QCheckBox>("webclientSystemMessageUseGatewayCheckBox")->isChecked());
        QVERIFY(widget<QTextEdit>("webclientSystemMessageTextEdit")->isEnabled());
        // Filling the fields sets texts and check boxes much as a user would, and none of it may
        // be taken for an unsaved change.
        QVERIFY(!save()->isEnabled());
    }

    void maxConnectionsRefusesWhatDoesNotFit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("zero") << "0";
        // The largest signed 16-bit value is 32767. Cut to 16 bits, 40000 would become 40000 -
        // 65536 = -25536.
        QTest::newRow("above 16 bits") << "40000";
        // 65537 - 65536 = 1, which would look like a valid count if the range were checked only
        // after narrowing. The check has to be made on the number as typed.
        QTest::newRow("wraps to 1") << "65537";
        QTest::newRow("negative") << "-5";
        // Leading digits are not enough: the text has to be a number as a whole, so 12 must not be
        // taken from it.
        QTest::newRow("not a number") << "12a";
        QTest::newRow("empty") << "";
    }

    void maxConnectionsRefusesWhatDoesNotFit()
    {
        QFETCH(QString, typed);
        auto* field = widget<QLineEdit>("webclientSettingsMaxConnectionsLineEdit");
        auto* label = widget<QLabel>("webclientSettingsMaxConnectionsLabel");
        // Another change is pending: Save would be on without the refusal.
        widget<QCheckBox>("webclientSettingsSecurityStrictAuthenticationCheckBox")->setChecked(true);
        QVERIFY(save()->isEnabled());

        field->setText(typed);
        QVERIFY(veltrano::gui::showsErrorColour(label->styleSheet()));
        QVERIFY(!save()->isEnabled());
        QVERIFY(save()->toolTip().contains(QLatin1String("Max concurrent connections")));
        // The loaded value stays in the configuration while the field shows the refused text, so
        // nothing out of range can be saved.
        QCOMPARE(int(config()->maxConnections()), 100);

        // A valid number has to undo all signs of the refusal at once: the label's colour goes,
        // the value is stored and Save returns, since changes are still pending.
        field->setText(QStringLiteral("25"));
        QVERIFY(label->styleSheet().isEmpty());
        QCOMPARE(int(config()->maxConnections()), 25);
        QVERIFY(save()->isEnabled());
    }

    void idleTimeout()
    {
        // An emptied field is no 0: it is refused, and the stored value stays.
        auto* field = widget<QLineEdit>("webclientSettingsWebAppsIdleTimeoutLineEdit");
        field->setText(QString());
        QCOMPARE(config()->webAppIdleTimeout(), 900);
        QVERIFY(!save()->isEnabled());
        // Save would be off here even without a refusal, as nothing else was changed. The tool tip
        // naming the field is what proves that the empty text was refused.
        QVERIFY(save()->toolTip().contains(QLatin1String("WebApp idle timeout")));
        // Above the signed 16-bit limit of 32767, so it is refused like the connections field, and
        // the configuration keeps 900.
        field->setText(QStringLiteral("40000"));
        QVERIFY(!save()->isEnabled());
        QCOMPARE(config()->webAppIdleTimeout(), 900);
        // Unlike the connection limit, zero is a valid value here, which is why an emptied field
        // must not be read as 0.
        field->setText(QStringLiteral("0"));
        QCOMPARE(config()->webAppIdleTimeout(), 0);
        QVERIFY(save()->isEnabled());
        field->setText(QStringLiteral("1800"));
        QCOMPARE(config()->webAppIdleTimeout(), 1800);
        QVERIFY(save()->isEnabled());
    }

    void customWebAppRowsFollowTheRoleSwitch()
    {
        // The role is switched in the loaded configuration and the page is told to refresh;
        // nothing goes to the server. With the role off, whole rows are greyed, check boxes,
        // labels and folders alike.
        Session::ctx()->serverConfig()->setRdwebClientDisabled(true);
        m_session.page->updateConfig();
        for (const char* name : {"webclientSettingsCoreCustomWebAppCheckBox", "webclientSettingsPortalCustomWebAppCheckBox",
                                 "webclientSettingsClientCustomWebAppPathLabel",
                                 "webclientSettingsPortalCustomWebAppLineEdit",
                                 "webclientSettingsCustomIntegrationCustomWebAppLineEdit"})
            QVERIFY2(!widget<QWidget>(name)->isEnabled(), name);

        Session::ctx()->serverConfig()->setRdwebClientDisabled(false);
        m_session.page->updateConfig();
        auto* path = widget<QLineEdit>("webclientSettingsClientCustomWebAppLineEdit");
        // The role being on again is not enough to open the folder field; the row's own box, still
        // unticked, decides that.
        QVERIFY(!path->isEnabled());
        widget<QCheckBox>("webclientSettingsClientCustomWebAppCheckBox")->setChecked(true);
        QVERIFY(path->isEnabled());
        QVERIFY(config()->customClientWebApp());
        // Ticked, the row needs its folder before Save.
        QVERIFY(!save()->isEnabled());
        path->setText(QStringLiteral("/srv/webapps/client"));
        QVERIFY(save()->isEnabled());
    }

    void customWebAppNeedsItsFolder_data()
    {
        // Each value is the part of the object names that tells the four rows apart, so one test
        // body can serve them all.
        QTest::addColumn<QString>("row");
        QTest::newRow("core") << "Core";
        QTest::newRow("client") << "Client";
        // This row starts ticked with a folder, so the tick at the start of the test changes
        // nothing for it and only the later edits of the path can bring up the refusal.
        QTest::newRow("portal, stored with its folder") << "Portal";
        QTest::newRow("custom integration") << "CustomIntegration";
    }

    void customWebAppNeedsItsFolder()
    {
        QFETCH(QString, row);
        // For "Core" this gives "webclientSettingsCoreCustomWebApp", to which "CheckBox",
        // "LineEdit" and "PathLabel" are appended below. The temporary QByteArray objects live
        // until the end of each call, long enough for the lookup by constData().
        const QByteArray prefix = "webclientSettings" + row.toLatin1() + "CustomWebApp";
        auto* box = widget<QCheckBox>(QByteArray(prefix + "CheckBox").constData());
        auto* path = widget<QLineEdit>(QByteArray(prefix + "LineEdit").constData());
        auto* label = widget<QLabel>(QByteArray(prefix + "PathLabel").constData());
        // Evaluated anew on each call and true only when the coloured label, the disabled Save and
        // its tool tip all agree. One missing sign is enough to make it false, so "not refused" is
        // a weaker statement, and Save is also checked separately once.
        auto refused = [&]() {
            return veltrano::gui::showsErrorColour(label->styleSheet()) && !save()->isEnabled()
                && save()->toolTip().contains(QLatin1String("root folder"));
        };

        box->setChecked(true);
        // A folder of blanks counts as no folder.
        path->setText(QStringLiteral(" "));
        QVERIFY(refused());
        path->setText(QStringLiteral("/srv/webapps/") + row);
        QVERIFY(!refused());
        QVERIFY(save()->isEnabled());
        path->clear();
        QVERIFY(refused());
        // Unticked, the folder does not matter.
        box->setChecked(false);
        QVERIFY(!refused());
        box->setChecked(true);
        // Ticking the box again has to check the folder anew, though the path field itself was not
        // edited: it is still empty from the clear() above.
        QVERIFY(refused());
        path->setText(QStringLiteral("/srv/webapps/") + row);
        QVERIFY(!refused());
    }

    void settingsAndOriginsReachTheServer()
    {
        // Taking one out and putting it back only reorders: nothing stored.
        editOrigins(QStringLiteral("https://intranet.example.com"), QStringLiteral("https://intranet.example.com"));
        // The dialog returned the two origins in the other sequence, portal before intranet. The
        // configuration keeps its old order, because the set of origins is the same, and so Save
        // stays off.
        QCOMPARE(config()->extraCORSOrigins(), QStringList({"https://intranet.example.com", "https://portal.example.com"}));
        QVERIFY(!save()->isEnabled());

        editOrigins(QStringLiteral("https://portal.example.com"), QStringLiteral("https://apps.example.org:8443"));
        const QStringList origins = {"https://intranet.example.com", "https://apps.example.org:8443"};
        QCOMPARE(config()->extraCORSOrigins(), origins);
        // mid(1) skips the server's own origin in the first row, which is shown but is not part of
        // the configured extras.
        QCOMPARE(rows(widget<QListView>("webclientSettingsOriginsListView")->model()).mid(1), origins);

        // The strict authentication and certificate boxes are moved away from the values that
        // fillShowsTheConfiguration() finds loaded, one on and one off, so a save that stored
        // nothing cannot pass the checks below.
        widget<QCheckBox>("webclientSettingsSecurityStrictAuthenticationCheckBox")->setChecked(true);
        widget<QCheckBox>("webclientSettingsSecurityStrictCertificateCheckBox")->setChecked(false);
        widget<QCheckBox>("webclientSettingsPortalDisabledCheckBox")->setChecked(true);
        widget<QLineEdit>("webclientSettingsMaxConnectionsLineEdit")->setText(QStringLiteral("250"));
        widget<QLineEdit>("webclientSettingsCustomIntegrationExtraServerLineEdit")->setText(QStringLiteral("/srv/ci"));

        QVERIFY(save()->isEnabled());
        save()->click();
        QVERIFY(!save()->isEnabled());
        const auto stored = m_session.service().data().serverConfig;
        QCOMPARE(fromWire(stored.extraCORSOrigins), origins);
        QVERIFY(stored.strictUserAuthentication);
        QVERIFY(!stored.strictCertificateChecking);
        QVERIFY(stored.portalWebAppDisabled);
        QCOMPARE(int(stored.maxConnections), 250);
        QCOMPARE(stored.customIntegrationExtraServerPath, std::string("/srv/ci"));
    }

    void messagesAreStoredAsPlainTextWithCrLf()
    {
        // Ticking takes the message away from the gateway and opens the editor, which is greyed in
        // the loaded state.
        widget<QCheckBox>("webclientConsentMessageUseGatewayCheckBox")->setChecked(true);
        QVERIFY(!config()->useGatewayConsentMessage());
        auto* consent = widget<QPlainTextEdit>("webclientConsentMessageTextEdit");
        QVERIFY(consent->isEnabled());
        consent->setPlainText(QStringLiteral("First line\nSecond line"));
        // The editor separates lines with a bare line feed; the configuration gets CR LF in its
        // place.
        QCOMPARE(config()->consentMessage(), QStringLiteral("First line\r\nSecond line"));

        // A stored message with markup and CR LF is shown as the text it is,
        // and stored again with single CR LF line ends.
        auto data = m_session.service().data();
        data.serverConfig.__set_serviceMessage("<b>Maintenance</b>\r\ntonight");
        m_session.service().setData(data);
        QVERIFY(windowtest::reload(m_session.window()));
        auto* system = widget<QTextEdit>("webclientSystemMessageTextEdit");
        // toPlainText() would have lost the tags if the message had been set as HTML. The stored
        // CR LF comes back as one line feed, with no carriage return left in the text.
        QCOMPARE(system->toPlainText(), QStringLiteral("<b>Maintenance</b>\ntonight"));
        system->append(QStringLiteral("at 22:00"));
        // append() starts a new paragraph, which becomes the third line. Each break is a single CR
        // LF, so the one that was loaded as CR LF has not been doubled to CR CR LF.
        QCOMPARE(config()->serviceMessage(), QStringLiteral("<b>Maintenance</b>\r\ntonight\r\nat 22:00"));

        // Unchecking the custom message hands it back to the gateway.
        widget<QCheckBox>("webclientSystemMessageUseGatewayCheckBox")->setChecked(false);
        QVERIFY(config()->useGatewayServiceMessage());
        QVERIFY(!widget<QCheckBox>("webclientSystemMessageCheckBox")->isEnabled());
        QVERIFY(!system->isEnabled());
        QVERIFY(!widget<QDateEdit>("webclientSystemMessageStartDateEdit")->isEnabled());
    }

    void storedBackwardsPeriodLeavesSaveAlone()
    {
        // The web client's own system message in use, stored by the server
        // with its end before its start.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        auto data = m_session.service().data();
        // The message is enabled and taken from the web client itself, so that the stored period
        // is in force and its warning applies.
        data.serverConfig.__set_serviceMessageEnabled(true);
        data.serverConfig.__set_useGatewayServiceMessage(false);
        // The start lies two days ahead and the end one day ahead, so the period is backwards by
        // 86400 seconds.
        data.serverConfig.__set_serviceMessageStart(now + 2 * 86400);
        data.serverConfig.__set_serviceMessageEnd(now + 86400);
        m_session.service().setData(data);
        QVERIFY(windowtest::reload(m_session.window()));

        // Every tab built, the System Message tab shown and left: its
        // warning tells, and a change elsewhere can be saved.
        m_session.page->ensureTabsBuilt();
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::WebClientSystemMessage));
        QVERIFY(!widget<QLabel>("webclientSystemMessageWarningLabel")->isHidden());
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::WebClientGeneralSettings));
        auto* portal = widget<QCheckBox>("webclientSettingsPortalDisabledCheckBox");
        // Inverting the present state guarantees a real change, whatever value was loaded.
        portal->setChecked(!portal->isChecked());
        QVERIFY(save()->isEnabled());
        save()->click();
        QVERIFY(!save()->isEnabled());
        const auto stored = m_session.service().data().serverConfig;
        // The save must not repair or clear the period: both times come back to the second as the
        // server had them. The casts give QCOMPARE the same type on both sides.
        QCOMPARE(qint64(stored.serviceMessageStart), now + 2 * 86400);
        QCOMPARE(qint64(stored.serviceMessageEnd), now + 86400);
    }

    void periodWarning()
    {
        auto* warning = widget<QLabel>("webclientSystemMessageWarningLabel");
        QCOMPARE(warning->text(), QStringLiteral("End Time has to be after Start Time!"));
        QVERIFY(warning->isHidden());
        // Save is also off when nothing has changed, so the tool tip is checked too, to be sure
        // that the period is the reason.
        auto held = [&]() { return !save()->isEnabled() && save()->toolTip().contains(QLatin1String("end time")); };

        // Read from the loaded configuration, so the test works with whatever date is stored; it
        // is used again below to show that a change of the start time leaves the date alone.
        const QDate startDate = config()->serviceMessageStart().date();
        auto* endDate = widget<QDateEdit>("webclientSystemMessageEndDateEdit");
        auto* endTime = widget<QTimeEdit>("webclientSystemMessageEndTimeEdit");
        auto* startTime = widget<QTimeEdit>("webclientSystemMessageStartTimeEdit");
        // A whole day back puts the end before the start whatever the two times are.
        endDate->setDate(startDate.addDays(-1));
        QVERIFY(!warning->isHidden());
        QVERIFY(held());

        // Equal start and end are fine.
        startTime->setTime(QTime(10, 0));
        endTime->setTime(QTime(10, 0));
        endDate->setDate(startDate);
        QCOMPARE(config()->serviceMessageEnd(), config()->serviceMessageStart());
        QVERIFY(warning->isHidden());
        QVERIFY(save()->isEnabled());

        // An end-time edit reverses the period, another mends it.
        endTime->setTime(QTime(9, 59));
        QVERIFY(!warning->isHidden());
        QVERIFY(held());
        // The gateway's message in use greys the period and lets Save go.
        widget<QCheckBox>("webclientSystemMessageUseGatewayCheckBox")->setChecked(false);
        QVERIFY(save()->isEnabled());
        widget<QCheckBox>("webclientSystemMessageUseGatewayCheckBox")->setChecked(true);
        // Ticking the box again checks the period anew. The end of 9:59 was kept while the
        // gateway's message was in use, so Save is held again without another edit.
        QVERIFY(held());
        endTime->setTime(QTime(10, 30));
        QVERIFY(warning->isHidden());
        QVERIFY(save()->isEnabled());

        // Changing the start time keeps its date.
        startTime->setTime(QTime(11, 0));
        QCOMPARE(config()->serviceMessageStart().date(), startDate);
        QCOMPARE(config()->serviceMessageStart().time(), QTime(11, 0));
        QVERIFY(!warning->isHidden());
        QVERIFY(held());

        // A reload shows the stored period's state, not the edited one.
        QVERIFY(windowtest::reload(m_session.window()));
        QVERIFY(warning->isHidden());
        QVERIFY(!save()->isEnabled());
        // Save being off is normal after a reload. The tool tip shows that the refusal from the
        // edited period was dropped as well and cannot hold back a later change.
        QVERIFY(!save()->toolTip().contains(QLatin1String("end time")));
    }
};

QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
