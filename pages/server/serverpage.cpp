// The server page: its one-time set-up with the tabs of classes of their
// own, the fill from the loaded server configuration and the setting slots of
// the Settings tab (with the port check), the Authentication, SSL and Web
// Application tabs, and the web-access page's custom web-app row.
//
// Edits go into the context's current configuration in place; Save writes
// them. Every fill blocks the signals of the widgets it sets, so a fill never
// runs a setting slot and never touches Save.

#include "serverpage.h"

#include "serverpage_tabbars.h"
#include "serverpage_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "inputchecks.h"
#include "certificatepage.h"
#include "npspage.h"
#include "overviewtab.h"
#include "server/QReverseProxyModel.h"
#include "twofactorpage.h"
#include "twofactoruserspage.h"
#include "ui_serverpage.h"
#include "wakeonlanpage.h"
#include "warningstab.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPalette>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTabWidget>

#include <algorithm>
#include <iterator>
#include <type_traits>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui::server {

namespace {

// The length of the cookie key the server expects.
constexpr int kCookieKeyLength = 32;

bool isSet(int state)
{
    return state != Qt::Unchecked;
}

void setCheckedQuietly(QAbstractButton* box, bool checked)
{
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

void setTextQuietly(QLineEdit* field, const QString& text)
{
    const QSignalBlocker blocker(field);
    field->setText(text);
}

// The tabs of classes of their own, at their places among the form's tabs:
// the form's tab widget (0 the page's tabs, 1 the advanced settings), the
// index the tab takes there, and its title (translated as the form's). In the
// order of their indexes, so that each index is the tab's final place.
struct InsertedTab {
    int tabWidget;
    int index;
    const char* title;
};
const InsertedTab kInsertedTabs[] = {
    {0, 0, QT_TRANSLATE_NOOP("ServerPage", "Overview")},
    {0, 2, QT_TRANSLATE_NOOP("ServerPage", "Certificate")},
    {1, 5, QT_TRANSLATE_NOOP("ServerPage", "WOL")},
    {0, 4, QT_TRANSLATE_NOOP("ServerPage", "2FA")},
    {0, 5, QT_TRANSLATE_NOOP("ServerPage", "2FA - Users")},
    {0, 6, QT_TRANSLATE_NOOP("ServerPage", "NPS")},
    {0, 8, QT_TRANSLATE_NOOP("ServerPage", "Warnings / Errors")},
};

// A port typed into the field: 1 to 65535 in digits, else 0.
quint16 readPort(const QString& text)
{
    quint64 port = 0;
    return InputCheck::readNumber(text, 1, 65535, &port) ? static_cast<quint16>(port) : 0;
}

} // namespace

void showPortCheckFailed(int port, const QString& errorText)
{
    QMessageBox box;
    box.setText(ServerPage::tr("Port check failed for port %1, please use another port!").arg(port));
    box.setIcon(QMessageBox::Warning);
    box.setDetailedText(errorText);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

ServerPage::ServerPage(PageHost& host, QWidget* parent)
    : Page(host, parent)
    , m_ui(std::make_unique<Ui::ServerPage>())
    , m_adminIpRangeModel(new QStringListModel(this))
    , m_reverseProxyModel(new veltrano::data::QReverseProxyModel(this))
    , m_kdcProxyModel(new QStringListModel(this))
    , m_tabBars(std::begin(kFormTabBars), std::end(kFormTabBars))
{
    for (const InsertedTab& tab : kInsertedTabs) {
        auto& titles = m_tabBars.at(tab.tabWidget).titles;
        std::copy_backward(titles + tab.index, std::end(titles) - 1, std::end(titles));
        titles[tab.index] = tab.title;
    }
    setFormTabBars(kFormTabBarsContext, m_tabBars.data(), m_tabBars.size());
}

void ServerPage::build()
{
    m_ui->setupUi(this);
    setUpBanner(m_ui->m_header_server, QStringLiteral(":/icons/server.svg"), QStringLiteral("Server"));

    m_overviewTab = new OverviewTab(host(), this);
    m_certificatePage = new certificates::CertificatePage(host(), this);
    m_wakeOnLanPage = new wakeonlan::WakeOnLanPage(host(), this);
    m_twoFactorPage = new twofactor::TwoFactorPage(host(), this);
    m_twoFactorUsersPage = new twofactor::TwoFactorUsersPage(host(), this);
    m_npsPage = new twofactor::NpsPage(host(), this);
    m_warningsTab = new WarningsTab(host(), this);
    // In the order of kInsertedTabs.
    QWidget* const inserted[] = {m_overviewTab,      m_certificatePage, m_wakeOnLanPage, m_twoFactorPage,
                                 m_twoFactorUsersPage, m_npsPage,         m_warningsTab};
    static_assert(std::extent_v<decltype(inserted)> == std::size(kInsertedTabs));
    QTabWidget* const tabWidgets[] = {ui()->m_serverTabWidget, ui()->serverAdvancedTabWidget};
    for (std::size_t i = 0; i < std::size(inserted); ++i) {
        const InsertedTab& place = kInsertedTabs[i];
        tabWidgets[place.tabWidget]->insertTab(place.index, inserted[i],
                                               QCoreApplication::translate(kFormTabBarsContext, place.title));
    }
    // Inserting before the current tab moved it on: the page starts at its
    // first tabs. The two-factor settings show the NPS tab when the server
    // offers it.
    showFirstTabs();
    m_npsPage->setTabShown(false);
    setFocusChainSegment(kFormTabStops);

    QObject::connect(m_certificatePage, &certificates::CertificatePage::webFeedAddressChanged, m_overviewTab,
                     &OverviewTab::showWebFeedAddress);
    QObject::connect(m_twoFactorPage, &twofactor::TwoFactorPage::authenticatorEnabledChanged, m_twoFactorUsersPage,
                     &PageTab::setTabEnabled);

    // The release notice opens its links through the window only.
    ui()->updateLinkTextLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);
    ui()->updateLinkTextLabel->setWordWrap(true);
    ui()->updateLinkTextLabel->setOpenExternalLinks(false);
    QObject::connect(ui()->updateLinkTextLabel, &QLabel::linkActivated, this, &ServerPage::updateLinkActivated);

    initSettingsTab();
    initAdminIpRangeTab();
    initNetworkLoggingTab();
    initReverseProxyTab();

    QObject::connect(ui()->rdwebclientDisabledCheckBox, &QCheckBox::stateChanged, this,
                     &ServerPage::rdWebClientCheckbox);
    QObject::connect(ui()->serverAdvancedWebAppLogonCustomCheckBox, &QCheckBox::stateChanged, this,
                     &ServerPage::webLogonCheckboxCustom);
    QObject::connect(ui()->serverAdvancedWebAppLogonCustomLineEdit, &QLineEdit::textChanged, this,
                     &ServerPage::weLogonCustomAppPathChanged);

    initBackupTab();
    initKDCProxyTab();
}

ServerPage::~ServerPage() = default;

void ServerPage::activate(bool checked)
{
    activateServer(checked);
}

void ServerPage::activateServer(bool p_checked)
{
    if (p_checked)
        showInStack();
}

void ServerPage::initSettingsTab()
{
    // Settings tab.
    QObject::connect(ui()->cookiesha256LineEdit, &QLineEdit::textChanged, this, &ServerPage::shaChanged);
    QObject::connect(ui()->cookiesha256GeneratePushButton, &QPushButton::clicked, this, &ServerPage::shaGenerate);
    QObject::connect(ui()->serverPort, &QLineEdit::textChanged, this, &ServerPage::portChanged);
    QObject::connect(ui()->serverPortCheckPortPushButton, &QPushButton::clicked, this, &ServerPage::checkPort);
    QObject::connect(ui()->webAccessDisabledCheckBox, &QCheckBox::stateChanged, this, &ServerPage::webAccessCheckbox);
    QObject::connect(ui()->gatewayDisabledCheckBox, &QCheckBox::stateChanged, this, &ServerPage::gatewayCheckbox);

    // SSL tab: TLS 1.2 and 1.3 are shown, never edited.
    QObject::connect(ui()->tls10CheckBox, &QCheckBox::stateChanged, this, &ServerPage::tlsv10CheckBox);
    QObject::connect(ui()->tls11CheckBox, &QCheckBox::stateChanged, this, &ServerPage::tlsv11CheckBox);
    QObject::connect(ui()->tls12CheckBox, &QCheckBox::stateChanged, this, &ServerPage::tlsv12CheckBox);
    QObject::connect(ui()->tls13CheckBox, &QCheckBox::stateChanged, this, &ServerPage::tlsv13CheckBox);
    ui()->tls12CheckBox->setEnabled(false);
    ui()->tls13CheckBox->setEnabled(false);

    // Values that can be copied; they come from the server and are shown as
    // sent, never as markup.
    for (QLabel* label : std::initializer_list<QLabel*>{ui()->OSInfoTextLabel, ui()->versionInfoTextLabel, ui()->serverIDTextLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    ui()->m_serverLoggingNetworkLocationLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void ServerPage::updateServerSettings()
{
    AppContextQuorvaneAdmin* ctx = context();
    const auto cfg = ctx->serverConfig();
    if (!cfg)
        return;

    // Port field.
    if (ctx->isPortDisabled()) {
        ui()->serverPort->setEnabled(false);
        ui()->serverPortCheckPortPushButton->hide();
    } else {
        ui()->serverPort->setEnabled(true);
        ui()->serverPortCheckPortPushButton->show();
    }
    ui()->serverPortCheckPortPushButton->setEnabled(false);
    // It is off until there is something to check; its tip says so.
    ui()->serverPortCheckPortPushButton->setToolTip(
        ctx->isCheckPortSupported() ? tr("Checks whether a new port, typed in beside, is free on the server.")
                                    : tr("This server cannot check ports."));

    // Both fields show the stored values again.
    host().rejectedInput().accept(ui()->cookiesha256LineEdit);
    host().rejectedInput().accept(ui()->serverPort);
    setTextQuietly(ui()->cookiesha256LineEdit, cfg->cookiesha256key());
    setTextQuietly(ui()->serverPort, QString::number(cfg->port()));

    setCheckedQuietly(ui()->gatewayDisabledCheckBox, cfg->gatewayDisabled());
    setCheckedQuietly(ui()->webAccessDisabledCheckBox, cfg->webAccessDisabled());

    ui()->OSInfoTextLabel->setText(cfg->operatingSystem());
    ui()->versionInfoTextLabel->setText(cfg->version());
    const bool hasServerId = !cfg->serverID().isEmpty();
    ui()->serverIDLabel->setVisible(hasServerId);
    ui()->serverIDTextLabel->setVisible(hasServerId);
    ui()->serverIDTextLabel->setText(hasServerId ? cfg->serverID() : QString());

    emit webAccessSwitchChanged();

    setCheckedQuietly(ui()->tls10CheckBox, cfg->tlsv10());
    setCheckedQuietly(ui()->tls11CheckBox, cfg->tlsv11());
    setCheckedQuietly(ui()->tls12CheckBox, cfg->tlsv12());
    setCheckedQuietly(ui()->tls13CheckBox, cfg->tlsv13());
    ui()->sslSettingsWidget->setEnabled(cfg->sslConfigIsSet());

    updateAdminIpRangeList();
    updateNetworkLogging();

    m_certificatePage->updateOverwriteHostname();

    updateReverseProxyList();

    if (cfg->rdwebClientDisabledIsSet() && ctx->isRDWebClientSupported()) {
        ui()->rdwebclientDisabledCheckBox->show();
        setCheckedQuietly(ui()->rdwebclientDisabledCheckBox, cfg->rdwebClientDisabled());
    } else {
        ui()->rdwebclientDisabledCheckBox->hide();
    }

    ui()->serverAdvancedWebAppLogonCustomWidget->setEnabled(true);
    setCheckedQuietly(ui()->serverAdvancedWebAppLogonCustomCheckBox, cfg->webLogonCustomApp());
    setTextQuietly(ui()->serverAdvancedWebAppLogonCustomLineEdit, cfg->webLogonCustomAppPath());
    updateWebLogonCustom();

    // Tabs of the advanced settings that depend on what the server supports.
    // The Wake-on-LAN tab fills its own switch.
    QTabWidget* advanced = ui()->serverAdvancedTabWidget;
    m_wakeOnLanPage->setTabEnabled(ctx->isWOLSupported());
    m_wakeOnLanPage->updateWOLSwitch();
    advanced->setTabEnabled(advanced->indexOf(ui()->serverAdvancedBackupTab), ctx->isBackupSupported());
    advanced->setTabVisible(advanced->indexOf(ui()->serverAdvancedKDCProxyTab), ctx->isKDCProxySupported());
    updateBackupSettings();
    updateKDCProxySettings();
}

void ServerPage::sessionEnded()
{
    const std::initializer_list<QLineEdit*> fields = {
        ui()->serverPort,
        ui()->cookiesha256LineEdit,
        ui()->serverAdvancedWebAppLogonCustomLineEdit,
        ui()->serverAdvancedBackupAutomaticIntervalLineEdit,
        ui()->serverAdvancedBackupAutomaticNumberLineEdit,
    };
    for (QLineEdit* field : fields)
        setTextQuietly(field, QString());
    const std::initializer_list<QLabel*> labels = {
        ui()->OSInfoTextLabel,
        ui()->versionInfoTextLabel,
        ui()->serverIDTextLabel,
        ui()->m_serverLoggingNetworkLocationLabel,
        ui()->serverAdvancedBackupOverviewLabel,
        ui()->serverAdvancedKDCProxyStatusLabel,
    };
    for (QLabel* label : labels)
        label->clear();
    const std::initializer_list<QAbstractButton*> switches = {
        ui()->gatewayDisabledCheckBox,
        ui()->webAccessDisabledCheckBox,
        ui()->rdwebclientDisabledCheckBox,
        ui()->tls10CheckBox,
        ui()->tls11CheckBox,
        ui()->tls12CheckBox,
        ui()->tls13CheckBox,
        ui()->serverAdvancedWebAppLogonCustomCheckBox,
        ui()->m_serverLoggingNetworkSuccessCheckBox,
        ui()->m_serverLoggingNetworkErrorsCheckBox,
        ui()->serverAdvancedBackupEnabledCheckBox,
        ui()->serverAdvancedBackupEnableAutomaticCheckBox,
        ui()->serverAdvancedKDCProxyCheckBox,
    };
    for (QAbstractButton* box : switches)
        setCheckedQuietly(box, false);
    {
        const QSignalBlocker blocker(ui()->m_serverLoggingNetworkGroupBox);
        ui()->m_serverLoggingNetworkGroupBox->setChecked(false);
    }
    m_adminIpRangeModel->setStringList({});
    m_reverseProxyModel->setStringList({});
    m_kdcProxyModel->setStringList({});
    Page::sessionEnded();
}

void ServerPage::portChanged(const QString& p_text)
{
    AppContextQuorvaneAdmin* ctx = context();
    const auto cfg = ctx->serverConfig();
    const quint16 port = readPort(p_text);

    // Only a valid port that differs from the loaded one can be checked.
    if (ctx->isCheckPortSupported()) {
        const auto baseline = ctx->serverConfigBaseline();
        ui()->serverPortCheckPortPushButton->setEnabled(port != 0 && (!baseline || port != baseline->port()));
    }

    if (port == 0 || !cfg) {
        host().rejectedInput().reject(ui()->serverPort, ui()->serverPortLabel,
                                      tr("The server port must be a number from 1 to 65535."));
        host().updateSaveEnabled();
        return;
    }
    host().rejectedInput().accept(ui()->serverPort);
    cfg->setPort(port);
    host().updateSaveEnabled();
}

void ServerPage::checkPort()
{
    AppContextQuorvaneAdmin* ctx = context();
    const auto cfg = ctx->serverConfig();
    // Only a port the configuration holds: never the last valid one behind
    // a field that shows something else.
    if (!cfg || host().rejectedInput().isRejected(ui()->serverPort))
        return;
    const int port = cfg->port();
    QString errorText;
    const bool free = ctx->checkPort(port, errorText);
    if (!ctx->isLoggedIn())
        return; // the check ended the session; the window shows it
    if (!free) {
        showPortCheckFailed(port, errorText);
        return;
    }
    QMessageBox box;
    box.setText(tr("Port check for port %1 successful!").arg(port));
    box.setIcon(QMessageBox::Information);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

void ServerPage::shaChanged(const QString& p_text)
{
    const auto cfg = context()->serverConfig();
    if (p_text.size() < kCookieKeyLength || !cfg) {
        host().rejectedInput().reject(ui()->cookiesha256LineEdit, ui()->cookiesha256Label,
                                      tr("The cookie key needs %1 characters.").arg(kCookieKeyLength));
        host().updateSaveEnabled();
        return;
    }
    host().rejectedInput().accept(ui()->cookiesha256LineEdit);
    cfg->setCookiesha256key(p_text);
    host().updateSaveEnabled();
}

void ServerPage::shaGenerate()
{
    AppContextQuorvaneAdmin* ctx = context();
    const QString key = ctx->randomString(kCookieKeyLength);
    ui()->cookiesha256LineEdit->setText(key);
    if (const auto cfg = ctx->serverConfig())
        cfg->setCookiesha256key(key);
    host().updateSaveEnabled();
}

void ServerPage::gatewayCheckbox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setGatewayDisabled(isSet(p_state));
    host().updateSaveEnabled();
}

void ServerPage::webAccessCheckbox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setWebAccessDisabled(isSet(p_state));
    emit webAccessSwitchChanged();
    host().updateSaveEnabled();
}

void ServerPage::rdWebClientCheckbox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setRdwebClientDisabled(isSet(p_state));
    host().updateSaveEnabled();
}

void ServerPage::tlsv10CheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setTlsv10(isSet(p_state));
    host().updateSaveEnabled();
}

void ServerPage::tlsv11CheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setTlsv11(isSet(p_state));
    host().updateSaveEnabled();
}

void ServerPage::tlsv12CheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setTlsv12(isSet(p_state));
    host().updateSaveEnabled();
}

void ServerPage::tlsv13CheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setTlsv13(isSet(p_state));
    host().updateSaveEnabled();
}

void ServerPage::webLogonCheckboxCustom(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setWebLogonCustomApp(isSet(p_state));
    updateWebLogonCustom();
    host().updateSaveEnabled();
}

void ServerPage::weLogonCustomAppPathChanged(const QString& p_text)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setWebLogonCustomAppPath(p_text);
    host().updateSaveEnabled();
}

void ServerPage::updateWebLogonCustom()
{
    const auto cfg = context()->serverConfig();
    if (!cfg)
        return;
    if (cfg->webLogonDisabled() == 2) {
        ui()->serverAdvancedWebAppLogonCustomWidget->setEnabled(false);
        return;
    }
    ui()->serverAdvancedWebAppLogonCustomWidget->setEnabled(true);
    ui()->serverAdvancedWebAppLogonCustomLineEdit->setEnabled(cfg->webLogonCustomApp());
}

void ServerPage::rdauUpdateConfig()
{
    m_twoFactorPage->rdauUpdateConfig();
    m_npsPage->rdauUpdateNPS();
    AppContextQuorvaneAdmin* ctx = context();
    m_twoFactorUsersPage->setTabShown(ctx->isMFASupported() && ctx->rdauServerConfig());
}

void ServerPage::rdauSetTabsVisible(bool visible)
{
    m_twoFactorUsersPage->setTabShown(visible);
    // Whether the server offers NPS is for the two-factor settings to say;
    // without two-factor support the three two-factor tabs go, as the fill
    // hides them (the "2FA" tab would take edits that go nowhere).
    if (!visible) {
        m_twoFactorPage->setTabShown(false);
        m_npsPage->setTabShown(false);
    }
}

void ServerPage::showConnected(bool connected)
{
    m_overviewTab->showConnected(connected);
    if (!connected) {
        ui()->updateLinkTextLabel->hide();
        ui()->m_serverTabWidget->setCurrentIndex(0);
    }
}

void ServerPage::showUpdateNotice(const QString& text, Qt::TextFormat format, const QPalette& palette)
{
    QLabel* label = ui()->updateLinkTextLabel;
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->setTextFormat(format);
    label->setText(text);
    label->show();
}

bool ServerPage::showRoute(MainWindowRoute route)
{
    Ui::ServerPage* form = ui();
    QTabWidget* server = form->m_serverTabWidget;
    auto advancedTab = [&](QWidget* inner) {
        return selectTab(server, form->m_serverAdvancedTab) && selectTab(form->serverAdvancedTabWidget, inner);
    };
    switch (route) {
    case ServerOverview: return selectTab(server, m_overviewTab);
    case ServerSettings: return selectTab(server, form->m_serverSettingTab);
    case ServerCertificate: return selectTab(server, m_certificatePage);
    case ServerAdvancedSettings:
    case ServerAdvancedAllowedManager: return advancedTab(form->serverAdvancedAllowedManagerTab);
    case ServerAdvancedAuthentication: return advancedTab(form->serverAdvancedAuthenticationTab);
    case ServerAdvancedSSL: return advancedTab(form->serverAdvancedSSLSSLTab);
    case ServerAdvancedWebApp: return advancedTab(form->serverAdvancedWebAppTab);
    case ServerAdvancedReverseProxy: return advancedTab(form->serverAdvancedReverseProxyTab);
    case ServerAdvancedWOL: return advancedTab(m_wakeOnLanPage);
    case ServerAdvancedBackup: return advancedTab(form->serverAdvancedBackupTab);
    case ServerAdvancedKDC: return advancedTab(form->serverAdvancedKDCProxyTab);
    case Server2FA: return selectTab(server, m_twoFactorPage);
    case Server2FAUsers: return selectTab(server, m_twoFactorUsersPage);
    case ServerNPS: return selectTab(server, m_npsPage);
    case ServerLogging: return selectTab(server, form->m_serverLoggingTab);
    case ServerWarningsErrors: return selectTab(server, m_warningsTab);
    default: return false;
    }
}

} // namespace veltrano::gui::server
