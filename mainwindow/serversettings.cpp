// The server page: its one-time set-up, the fill from the loaded server
// configuration and the setting slots of the Settings tab, the host name of
// the Certificate tab, the Authentication, SSL and Web Application tabs, and
// the web-access page's custom web-app row.
//
// Edits go into the context's current configuration in place; Save writes
// them. Every fill blocks the signals of the widgets it sets, so a fill never
// runs a setting slot and never touches Save.

#include "mainwindow.h"

#include "AppContextQuorvaneAdmin.h"
#include "ui_mainwindow.h"

#include <QSignalBlocker>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui {

namespace {

// Connects the server page's widgets to the configuration in both directions. updateServerSettings
// copies configuration values into the widgets; a user's edit then runs a slot that writes one
// value back and has Save re-evaluated. initServerTab must run once before the first fill, since
// it also sets up the tabs owned by other pages. The port and the cookie key are checked before
// they are stored, so invalid text stays in the field and out of the configuration. The custom
// web-app row writes to the separate web-access configuration, which may be absent on its own.
const QString kInvalidLabelStyle = QStringLiteral("QLabel { color : red; }");

// Every state but Unchecked counts as set, so a partially checked box would too.
bool isSet(int state)
{
    return state != Qt::Unchecked;
}

void setCheckedQuietly(QAbstractButton* box, bool checked)
{
    // The blocker lasts until the function returns. As the box's slot does not run, whatever that
    // slot would refresh has to be refreshed by the caller, as updateServerSettings does for the
    // custom web-app rows.
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

void setTextQuietly(QLineEdit* field, const QString& text)
{
    const QSignalBlocker blocker(field);
    field->setText(text);
}

} // namespace

// Call it only once: a second run would connect the slots again, and one click on the generate
// button would then make two keys.
void MainWindow::initServerTab()
{
    // Settings tab and the host name of the Certificate tab.
    QObject::connect(ui->cookiesha256LineEdit, &QLineEdit::textChanged, this, &MainWindow::shaChanged);
    QObject::connect(ui->cookiesha256GeneratePushButton, &QPushButton::clicked, this, &MainWindow::shaGenerate);
    QObject::connect(ui->overwriteHostnameLineEdit, &QLineEdit::textChanged, this,
                     &MainWindow::overwriteHostnameChanged);
    QObject::connect(ui->serverPort, &QLineEdit::textChanged, this, &MainWindow::portChanged);
    QObject::connect(ui->serverPortCheckPortPushButton, &QPushButton::clicked, this, &MainWindow::checkPort);
    QObject::connect(ui->webAccessDisabledCheckBox, &QCheckBox::stateChanged, this, &MainWindow::webAccessCheckbox);
    QObject::connect(ui->webAccessCustomCheckBox, &QCheckBox::stateChanged, this,
                     &MainWindow::webAccessCheckboxCustom);
    QObject::connect(ui->webAccessCustomLineEdit, &QLineEdit::textChanged, this,
                     &MainWindow::webAccessCustomAppPathChanged);
    QObject::connect(ui->gatewayDisabledCheckBox, &QCheckBox::stateChanged, this, &MainWindow::gatewayCheckbox);

    // The Certificate tab's buttons are set up by the certificate page.
    initCertificateTab();

    // SSL tab: TLS 1.2 and 1.3 are shown, never edited.
    QObject::connect(ui->tls10CheckBox, &QCheckBox::stateChanged, this, &MainWindow::tlsv10CheckBox);
    QObject::connect(ui->tls11CheckBox, &QCheckBox::stateChanged, this, &MainWindow::tlsv11CheckBox);
    QObject::connect(ui->tls12CheckBox, &QCheckBox::stateChanged, this, &MainWindow::tlsv12CheckBox);
    QObject::connect(ui->tls13CheckBox, &QCheckBox::stateChanged, this, &MainWindow::tlsv13CheckBox);
    ui->tls12CheckBox->setEnabled(false);
    ui->tls13CheckBox->setEnabled(false);

    // Values that can be copied.
    ui->OSInfoTextLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ui->versionInfoTextLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ui->serverIDTextLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ui->m_serverLoggingNetworkLocationLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The Allowed Manager, Logging and Reverse Proxy tabs are set up here by
    // their pages.
    initAdminIpRangeTab();
    initNetworkLoggingTab();
    initReverseProxyTab();

    QObject::connect(ui->rdwebclientDisabledCheckBox, &QCheckBox::stateChanged, this,
                     &MainWindow::rdWebClientCheckbox);
    QObject::connect(ui->serverAdvancedWebAppLogonCustomCheckBox, &QCheckBox::stateChanged, this,
                     &MainWindow::webLogonCheckboxCustom);
    QObject::connect(ui->serverAdvancedWebAppLogonCustomLineEdit, &QLineEdit::textChanged, this,
                     &MainWindow::weLogonCustomAppPathChanged);

    // The two-factor settings show the NPS tab when the server offers it.
    ui->m_serverTabWidget->setTabVisible(ui->m_serverTabWidget->indexOf(ui->serverNPSTab), false);

    // The WOL and Backup tabs are set up here by their pages.
    initWOLTab();
    initBackupTab();

    // Warnings / Errors tab: the first fill gives the view its model.
    updateWarningsErrors();
    // The view has a selection model only once it has a model, so this connection must come after
    // the fill above.
    QObject::connect(ui->warningErrorTabListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     &MainWindow::selectionChangedWarningError);
    QObject::connect(ui->warningErrorTabListView, &QAbstractItemView::doubleClicked, this,
                     &MainWindow::gotoSettingsPushedSpecific);
    QObject::connect(ui->warningErrorTabGotoSettingPushButton, &QPushButton::clicked, this,
                     &MainWindow::gotoSettingsPushed);
    // No row is selected yet, so there is no setting to go to.
    ui->warningErrorTabGotoSettingPushButton->setEnabled(false);
    ui->warningErrorTabListView->setTextOnEmpty(tr("No warnings or errors detected."),
                                                Qt::AlignHCenter | Qt::AlignVCenter);

    // The KDC Proxy tab is set up here by its page.
    initKDCProxyTab();
}

// Also runs after each change to an address list, not just after loading. Unsaved edits survive
// because they already sit in the configuration, while text that was refused, such as a port of
// 70000, is replaced by the last stored value.
void MainWindow::updateServerSettings()
{
    AppContextQuorvaneAdmin* ctx = context();
    const auto cfg = ctx->serverConfig();
    if (!cfg)
        return;

    // Port field.
    if (ctx->isPortDisabled()) {
        ui->serverPort->setEnabled(false);
        ui->serverPortCheckPortPushButton->hide();
    } else {
        ui->serverPort->setEnabled(true);
        ui->serverPortCheckPortPushButton->show();
    }
    // The fill blocks the port field's signal, so portChanged does not set this button; it is next
    // reconsidered when the user edits the port.
    ui->serverPortCheckPortPushButton->setEnabled(false);

    setTextQuietly(ui->cookiesha256LineEdit, cfg->cookiesha256key());
    setTextQuietly(ui->serverPort, QString::number(cfg->port()));
    // The field now shows the stored port, so a red label left by an earlier invalid entry has to
    // go.
    ui->serverPortLabel->setStyleSheet(QString());

    setCheckedQuietly(ui->gatewayDisabledCheckBox, cfg->gatewayDisabled());
    setCheckedQuietly(ui->webAccessDisabledCheckBox, cfg->webAccessDisabled());

    ui->OSInfoTextLabel->setText(cfg->operatingSystem());
    ui->versionInfoTextLabel->setText(cfg->version());
    // Without an identifier both the caption and the value are hidden, so no empty row is left
    // behind.
    const bool hasServerId = !cfg->serverID().isEmpty();
    ui->serverIDLabel->setVisible(hasServerId);
    ui->serverIDTextLabel->setVisible(hasServerId);
    ui->serverIDTextLabel->setText(hasServerId ? cfg->serverID() : QString());

    // Called directly because the quiet fill of the web-access box kept webAccessCheckbox, which
    // normally does this, from running.
    updateWebAccessCustom();

    setCheckedQuietly(ui->tls10CheckBox, cfg->tlsv10());
    setCheckedQuietly(ui->tls11CheckBox, cfg->tlsv11());
    setCheckedQuietly(ui->tls12CheckBox, cfg->tlsv12());
    setCheckedQuietly(ui->tls13CheckBox, cfg->tlsv13());
    // The boxes above are filled either way, but can be used only if the configuration contains
    // SSL settings.
    ui->sslSettingsWidget->setEnabled(cfg->sslConfigIsSet());

    // The administrator IP ranges and the network-event logging are filled
    // here by their pages.
    updateAdminIpRangeList();
    updateNetworkLogging();

    // Unlike the SSL settings, which are greyed out, a host name the configuration does not carry
    // is hidden altogether.
    if (cfg->overwriteHostnameIsSet()) {
        ui->overwriteHostnameWidget->show();
        setTextQuietly(ui->overwriteHostnameLineEdit, cfg->overwriteHostname());
    } else {
        ui->overwriteHostnameWidget->hide();
    }

    // The reverse proxies are filled here by their page.
    updateReverseProxyList();

    // Both conditions are needed: the configuration must carry the value and the server must
    // support the component.
    if (cfg->rdwebClientDisabledIsSet() && ctx->isRDWebClientSupported()) {
        ui->rdwebclientDisabledCheckBox->show();
        setCheckedQuietly(ui->rdwebclientDisabledCheckBox, cfg->rdwebClientDisabled());
    } else {
        ui->rdwebclientDisabledCheckBox->hide();
    }

    // Only a starting state: updateWebLogonCustom below has the last word and disables the row
    // again when webLogonDisabled is 2.
    ui->serverAdvancedWebAppLogonCustomWidget->setEnabled(true);
    setCheckedQuietly(ui->serverAdvancedWebAppLogonCustomCheckBox, cfg->webLogonCustomApp());
    setTextQuietly(ui->serverAdvancedWebAppLogonCustomLineEdit, cfg->webLogonCustomAppPath());
    updateWebLogonCustom();

    // Tabs of the advanced settings that depend on what the server supports;
    // their pages fill their widgets.
    QTabWidget* advanced = ui->serverAdvancedTabWidget;
    // The tab is looked up by its widget rather than by a fixed number, so reordering the tabs
    // does no harm. An unsupported WOL or Backup tab stays visible but greyed out, whereas the KDC
    // Proxy tab disappears.
    advanced->setTabEnabled(advanced->indexOf(ui->serverAdvancedWOLTab), ctx->isWOLSupported());
    updateWOLSwitch();
    advanced->setTabEnabled(advanced->indexOf(ui->serverAdvancedBackupTab), ctx->isBackupSupported());
    advanced->setTabVisible(advanced->indexOf(ui->serverAdvancedKDCProxyTab), ctx->isKDCProxySupported());
    updateBackupSettings();
    updateKDCProxySettings();
}

void MainWindow::portChanged(const QString& p_text)
{
    AppContextQuorvaneAdmin* ctx = context();
    const auto cfg = ctx->serverConfig();
    bool ok = false;
    // Empty text, letters and a minus sign all fail to parse and give port 0. A number such as
    // 70000 parses and is turned down by the range check further down.
    uint port = p_text.toUInt(&ok, 10);
    if (!ok)
        port = 0;

    if (ctx->isCheckPortSupported()) {
        const auto baseline = ctx->serverConfigBaseline();
        // Checking makes sense for a port other than the baseline's: with a baseline of 443,
        // typing 8443 enables the button and going back to 443 disables it. With no baseline to
        // compare against, the button is on.
        ui->serverPortCheckPortPushButton->setEnabled(!baseline || port != baseline->port());
    }

    if (ok && port >= 1 && port <= 65535 && cfg) {
        ui->serverPortLabel->setStyleSheet(QString());
        // The range test makes the narrowing cast lossless; 65536 would otherwise wrap to 0.
        cfg->setPort(static_cast<quint16>(port));
        updateSaveEnabled();
    } else {
        ui->serverPortLabel->setStyleSheet(kInvalidLabelStyle);
        // The configuration still holds the last valid port and knows nothing of the bad text, so
        // Save is switched off directly instead of being re-evaluated.
        setSaveEnabled(false);
    }
}

void MainWindow::shaChanged(const QString& p_text)
{
    const auto cfg = context()->serverConfig();
    // A key needs at least 32 characters. With 31 the configuration keeps its previous key and
    // Save goes off; longer keys are accepted as typed.
    if (p_text.size() < 32 || !cfg) {
        setSaveEnabled(false);
        return;
    }
    cfg->setCookiesha256key(p_text);
    updateSaveEnabled();
}

void MainWindow::shaGenerate()
{
    AppContextQuorvaneAdmin* ctx = context();
    // Asks for 32 characters, the shortest length shaChanged accepts.
    const QString key = ctx->randomString(32);
    // Setting the text fires textChanged, so shaChanged stores the key too; the explicit write
    // below does not depend on that signal.
    ui->cookiesha256LineEdit->setText(key);
    if (const auto cfg = ctx->serverConfig())
        cfg->setCookiesha256key(key);
    updateSaveEnabled();
}

// Any text is stored as typed, the empty one included; no check is made here.
void MainWindow::overwriteHostnameChanged(const QString& p_text)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setOverwriteHostname(p_text);
    updateSaveEnabled();
}

// The box stands for the disabled state, so its value is stored without being inverted: checked
// means the gateway is off.
void MainWindow::gatewayCheckbox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setGatewayDisabled(isSet(p_state));
    updateSaveEnabled();
}

void MainWindow::webAccessCheckbox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setWebAccessDisabled(isSet(p_state));
    // Has to follow the write above, because it reads the disabled flag from the configuration and
    // not from the box.
    updateWebAccessCustom();
    updateSaveEnabled();
}

void MainWindow::rdWebClientCheckbox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setRdwebClientDisabled(isSet(p_state));
    updateSaveEnabled();
}

void MainWindow::tlsv10CheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setTlsv10(isSet(p_state));
    updateSaveEnabled();
}

void MainWindow::tlsv11CheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setTlsv11(isSet(p_state));
    updateSaveEnabled();
}

void MainWindow::tlsv12CheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setTlsv12(isSet(p_state));
    updateSaveEnabled();
}

void MainWindow::tlsv13CheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setTlsv13(isSet(p_state));
    updateSaveEnabled();
}

void MainWindow::webLogonCheckboxCustom(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setWebLogonCustomApp(isSet(p_state));
    // Comes after the write, since the path field is enabled from the stored flag.
    updateWebLogonCustom();
    updateSaveEnabled();
}

void MainWindow::weLogonCustomAppPathChanged(const QString& p_text)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setWebLogonCustomAppPath(p_text);
    updateSaveEnabled();
}

void MainWindow::updateWebLogonCustom()
{
    const auto cfg = context()->serverConfig();
    if (!cfg)
        return;
    // The value 2 greys out the whole row and ends here; with any other value the row is usable
    // and the path field follows the custom-app flag.
    if (cfg->webLogonDisabled() == 2) {
        ui->serverAdvancedWebAppLogonCustomWidget->setEnabled(false);
        return;
    }
    ui->serverAdvancedWebAppLogonCustomWidget->setEnabled(true);
    ui->serverAdvancedWebAppLogonCustomLineEdit->setEnabled(cfg->webLogonCustomApp());
}

void MainWindow::webAccessCheckboxCustom(int p_state)
{
    // This row belongs to the web-access configuration, not the server configuration. If it isn't
    // loaded the edit is not stored, but the row and Save are still refreshed.
    if (const auto config = context()->rdwaServerConfig())
        config->setCustomWebApp(isSet(p_state));
    updateWebAccessCustom();
    updateSaveEnabled();
}

void MainWindow::webAccessCustomAppPathChanged(const QString& p_text)
{
    if (const auto config = context()->rdwaServerConfig())
        config->setCustomWebAppPath(p_text);
    updateSaveEnabled();
}

// Shared by the fill and by the two check boxes that affect the row. It sets only what is enabled;
// the box and the path text are left as they are.
void MainWindow::updateWebAccessCustom()
{
    AppContextQuorvaneAdmin* ctx = context();
    const auto cfg = ctx->serverConfig();
    if (!cfg)
        return;
    // With web access switched off the whole row is greyed out, whatever the custom flag says.
    if (cfg->webAccessDisabled()) {
        ui->webAccessCustomWidget->setEnabled(false);
        return;
    }
    ui->webAccessCustomWidget->setEnabled(true);
    const auto webAccess = ctx->rdwaServerConfig();
    // The path can be edited only while the custom web app is on. If no web-access configuration
    // is loaded, the test stops at the first half and the field stays off.
    ui->webAccessCustomLineEdit->setEnabled(webAccess && webAccess->customWebApp());
}

} // namespace veltrano::gui
