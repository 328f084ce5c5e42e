// The "Settings" tab (general, web apps, security with the allowed origins,
// logging), the root folder of the custom integration, and the "Logon
// Message" and "System Message" tabs. Every change goes into the current
// web-client configuration; Save writes it.

#include "webclientpage.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "clientpoliciestab.h"
#include "inputchecks.h"
#include "listeditdialog.h"
#include "logonmessagetab.h"
#include "systemmessagetab.h"
#include "serverpoliciestab.h"
#include "ui_webclientgeneraltab.h"
#include "ui_webclientloggingtab.h"
#include "ui_webclientsecuritytab.h"
#include "ui_webclientwebappstab.h"
#include "ui_webclientcustomintegrationtab.h"
#include "webclientgeneraltab.h"
#include "webclientloggingtab.h"
#include "webclientsecuritytab.h"
#include "webclientsettingstab.h"
#include "webclientwebappstab.h"
#include "webclientcustomintegrationtab.h"
#include "webclient/QServerConfig.h"

#include <QIntValidator>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTextDocument>

#include <algorithm>

namespace veltrano::gui::webclient {

using veltrano::data::rdwebclient::QServerConfig;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::data::rdwebclient::QServerConfigPtr;

namespace {

constexpr int kMaxIdleTimeout = 32000;
// maxConnections travels as a signed 16-bit number.
constexpr uint kMaxConnections = 32767;

bool isChecked(int state)
{
    return state != Qt::Unchecked;
}

// Sets a widget from the cache without running its change slot.
template <typename Widget, typename Set>
void quietly(Widget* widget, Set set)
{
    const QSignalBlocker blocker(widget);
    set(widget);
}

// A link to one of the server's web applications; with a reason why there
// is none, the reason as text in its place.
QString link(const QString& url, const QString& text, const QString& refusal)
{
    if (!refusal.isEmpty() || url.isEmpty())
        return refusal.toHtmlEscaped();
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped());
}

// Why the server's web applications get no links; empty when they do.
QString linkRefusal(const AppContextQuorvaneAdmin& context)
{
    const AppContextQuorvaneAdmin::ServiceHost service = context.serviceHost();
    return veltrano::gui::InputCheck::serviceHostProblem(service.host, service.port);
}

void showLinks(QLabel* label)
{
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setOpenExternalLinks(true);
}

} // namespace

void WebClientPage::initSettings()
{
    connect(m_integrationTab, &PageTab::built, this, [this] {
        Ui::WebClientCustomIntegrationTab* form = integrationForm();
        connect(form->webclientSettingsCustomIntegrationExtraServerLineEdit, &QLineEdit::textChanged, this,
                &WebClientPage::rdwcCustomIntegrationExtraServerChanged);
        showLinks(form->webclientCustomIntegrationText);
    });

    // The Settings tab creates its four tabs when it is built; each is wired
    // and filled when it is built in turn.
    connect(m_settingsTab, &WebClientSettingsTab::tabsCreated, this, [this] {
        connect(m_settingsTab->general(), &PageTab::built, this, [this] {
            Ui::WebClientGeneralTab* form = generalForm();
            connect(form->webclientSettingsMaxConnectionsLineEdit, &QLineEdit::textChanged, this,
                    &WebClientPage::rdwcMaxConnections);
            connect(form->webclientSettingsClientDisabledCheckBox, &QCheckBox::stateChanged, this,
                    &WebClientPage::rdwcClientDisabledCheckBox);
            connect(form->webclientSettingsPortalDisabledCheckBox, &QCheckBox::stateChanged, this,
                    &WebClientPage::rdwcPortalDisabledCheckBox);
            connect(form->webclientSettingsCustomIntegrationDisabledCheckBox, &QCheckBox::stateChanged, this,
                    &WebClientPage::rdwcCustomIntegrationDisabledCheckBox);
            showLinks(form->webclientSettingsClientLinkLabel);
            showLinks(form->webclientSettingsPortalLinkLabel);
            if (fillsTabs())
                fillGeneral(config());
        });
        connect(m_settingsTab->webApps(), &PageTab::built, this, [this] {
            Ui::WebClientWebAppsTab* form = webAppsForm();
            connect(form->webclientSettingsCoreCustomWebAppCheckBox, &QCheckBox::stateChanged, this,
                    &WebClientPage::rdwcCustomCoreWebAppCheckbox);
            connect(form->webclientSettingsClientCustomWebAppCheckBox, &QCheckBox::stateChanged, this,
                    &WebClientPage::rdwcCustomClientWebAppCheckbox);
            connect(form->webclientSettingsPortalCustomWebAppCheckBox, &QCheckBox::stateChanged, this,
                    &WebClientPage::rdwcCustomPortalWebAppCheckbox);
            connect(form->webclientSettingsCustomIntegrationCustomWebAppCheckBox, &QCheckBox::stateChanged, this,
                    &WebClientPage::rdwcCustomCustomIntegrationWebAppCheckbox);
            connect(form->webclientSettingsCoreCustomWebAppLineEdit, &QLineEdit::textChanged, this,
                    &WebClientPage::rdwcCustomCoreWebAppPathChanged);
            connect(form->webclientSettingsClientCustomWebAppLineEdit, &QLineEdit::textChanged, this,
                    &WebClientPage::rdwcCustomClientWebAppPathChanged);
            connect(form->webclientSettingsPortalCustomWebAppLineEdit, &QLineEdit::textChanged, this,
                    &WebClientPage::rdwcCustomPortalWebAppPathChanged);
            connect(form->webclientSettingsCustomIntegrationCustomWebAppLineEdit, &QLineEdit::textChanged, this,
                    &WebClientPage::rdwcCustomCustomIntegrationWebAppPathChanged);
            form->webclientSettingsWebAppsIdleTimeoutLineEdit->setValidator(
                new QIntValidator(0, kMaxIdleTimeout, form->webclientSettingsWebAppsIdleTimeoutLineEdit));
            connect(form->webclientSettingsWebAppsIdleTimeoutLineEdit, &QLineEdit::textChanged, this,
                    &WebClientPage::rdwcWebAppIdleTimeoutChanged);
            if (fillsTabs())
                fillWebApps(config());
        });
        connect(m_settingsTab->security(), &PageTab::built, this, [this] {
            Ui::WebClientSecurityTab* form = securityForm();
            connect(form->webclientSettingsSecurityStrictCertificateCheckBox, &QCheckBox::stateChanged, this,
                    &WebClientPage::rdwcStrictCertificateCheckingCheckBox);
            connect(form->webclientSettingsSecurityStrictAuthenticationCheckBox, &QCheckBox::stateChanged, this,
                    &WebClientPage::rdwcStrictUserAuthenticationCheckBox);
            connect(form->webclientSettingsOriginsConfigurePushButton, &QPushButton::clicked, this,
                    &WebClientPage::rdwcSettingsConfigureOrigins);
            form->webclientSettingsOriginsListView->setModel(&m_rdwcOriginsModel);
            form->webclientSettingsOriginsListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
            form->webclientSettingsOriginsListView->setSelectionMode(QAbstractItemView::NoSelection);
            if (fillsTabs())
                fillSecurity(config());
        });
        connect(m_settingsTab->logging(), &PageTab::built, this, [this] {
            Ui::WebClientLoggingTab* form = loggingForm();
            connect(form->webclientSettingsAccessLogCheckBox, &QCheckBox::stateChanged, this,
                    &WebClientPage::rdwcAccessLogCheckbox);
            connect(form->webclientSettingsAccessLogEventLogCheckBox, &QCheckBox::stateChanged, this,
                    &WebClientPage::rdwcAccessLogWindowsCheckbox);
            if (fillsTabs())
                fillLogging(config());
        });
    });
}

// ---- fill ---------------------------------------------------------------------------

void WebClientPage::rdwcUpdateConfig()
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    // Only the built tabs: a tab built later fills itself.
    host().rejectedInput().acceptWithin(this);
    m_logonMessageTab->fill();
    m_systemMessageTab->fill();
    fillGeneral(cfg);
    fillLogging(cfg);
    m_clientPoliciesTab->fillSwitch();
    m_serverPoliciesTab->fillSwitch();
    fillWebApps(cfg);
    fillSecurity(cfg);
    fillIntegration(cfg);
}

void WebClientPage::fillGeneral(const QServerConfigPtr& cfg)
{
    if (!cfg || !isTabBuilt(m_settingsTab->general()))
        return;
    Ui::WebClientGeneralTab* form = generalForm();
    AppContextQuorvaneAdmin* ctx = context();
    host().rejectedInput().acceptWithin(m_settingsTab->general());
    quietly(form->webclientSettingsClientDisabledCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->clientWebAppDisabled()); });
    quietly(form->webclientSettingsPortalDisabledCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->portalWebAppDisabled()); });
    quietly(form->webclientSettingsCustomIntegrationDisabledCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->customIntegrationDisabled()); });

    // The host comes from the server: no link from a host the host check
    // refuses.
    const QString refusal = linkRefusal(*ctx);
    form->webclientSettingsClientLinkLabel->setText(link(ctx->webClientUrl(), tr("Start client webapp"), refusal));
    form->webclientSettingsPortalLinkLabel->setText(link(ctx->webPortalUrl(), tr("Start portal webapp"), refusal));

    quietly(form->webclientSettingsMaxConnectionsLineEdit,
            [&](QLineEdit* w) { w->setText(QString::number(cfg->maxConnections())); });
}

void WebClientPage::fillLogging(const QServerConfigPtr& cfg)
{
    if (!cfg || !isTabBuilt(m_settingsTab->logging()))
        return;
    Ui::WebClientLoggingTab* form = loggingForm();
    quietly(form->webclientSettingsAccessLogCheckBox, [&](QCheckBox* w) {
        w->setChecked(cfg->accessLogEnabled());
        w->setText(tr("Enable Access Log (csv format)\nLog File: ") + cfg->accessLogFileName());
    });
    quietly(form->webclientSettingsAccessLogEventLogCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->windowsEventLog()); });
}

void WebClientPage::fillWebApps(const QServerConfigPtr& cfg)
{
    if (!cfg || !isTabBuilt(m_settingsTab->webApps()))
        return;
    Ui::WebClientWebAppsTab* form = webAppsForm();
    host().rejectedInput().acceptWithin(m_settingsTab->webApps());
    quietly(form->webclientSettingsCoreCustomWebAppCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->customCoreWebApp()); });
    quietly(form->webclientSettingsCoreCustomWebAppLineEdit,
            [&](QLineEdit* w) { w->setText(cfg->customCoreWebAppPath()); });
    quietly(form->webclientSettingsClientCustomWebAppCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->customClientWebApp()); });
    quietly(form->webclientSettingsClientCustomWebAppLineEdit,
            [&](QLineEdit* w) { w->setText(cfg->customClientWebAppPath()); });
    quietly(form->webclientSettingsPortalCustomWebAppCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->customPortalWebApp()); });
    quietly(form->webclientSettingsPortalCustomWebAppLineEdit,
            [&](QLineEdit* w) { w->setText(cfg->customPortalWebAppPath()); });
    quietly(form->webclientSettingsCustomIntegrationCustomWebAppCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->customCustomIntegrationWebApp()); });
    quietly(form->webclientSettingsCustomIntegrationCustomWebAppLineEdit,
            [&](QLineEdit* w) { w->setText(cfg->customCustomIntegrationWebAppPath()); });
    quietly(form->webclientSettingsWebAppsIdleTimeoutLineEdit,
            [&](QLineEdit* w) { w->setText(QString::number(static_cast<quint32>(cfg->webAppIdleTimeout()))); });
    rdwcUpdateCustomCoreWebApp();
    rdwcUpdateCustomClientWebApp();
    rdwcUpdateCustomPortalWebApp();
    rdwcUpdateCustomCustomIntegrationWebApp();
}

void WebClientPage::fillSecurity(const QServerConfigPtr& cfg)
{
    if (!cfg || !isTabBuilt(m_settingsTab->security()))
        return;
    Ui::WebClientSecurityTab* form = securityForm();
    quietly(form->webclientSettingsSecurityStrictCertificateCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->strictCertificateChecking()); });
    quietly(form->webclientSettingsSecurityStrictAuthenticationCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->strictUserAuthentication()); });
    rdwcUpdateSettingsOrigins();
}

void WebClientPage::fillIntegration(const QServerConfigPtr& cfg)
{
    if (!cfg || !isTabBuilt(m_integrationTab))
        return;
    Ui::WebClientCustomIntegrationTab* form = integrationForm();
    AppContextQuorvaneAdmin* ctx = context();
    const QString refusal = linkRefusal(*ctx);
    quietly(form->webclientSettingsCustomIntegrationExtraServerLineEdit,
            [&](QLineEdit* w) { w->setText(cfg->customIntegrationExtraServerPath()); });
    quietly(form->webclientCustomIntegrationText, [&](QLabel* w) {
        w->setText(QStringLiteral("<br/>") + tr("To get started please use our ")
                   + link(ctx->customIntegrationQuickstartUrl(), tr("QuickStart"), refusal) + tr(" documentation.")
                   + QStringLiteral("<br/><br/>"));
    });
}

// ---- general, webapps, security, logging ---------------------------------------------

template <typename Setter>
void WebClientPage::storeFlag(Setter setter, int state)
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    ((*cfg).*setter)(isChecked(state));
    host().updateSaveEnabled();
}

void WebClientPage::rdwcClientDisabledCheckBox(int state)
{
    storeFlag(&QServerConfig::setClientWebAppDisabled, state);
}

void WebClientPage::rdwcPortalDisabledCheckBox(int state)
{
    storeFlag(&QServerConfig::setPortalWebAppDisabled, state);
}

void WebClientPage::rdwcCustomIntegrationDisabledCheckBox(int state)
{
    storeFlag(&QServerConfig::setCustomIntegrationDisabled, state);
}

void WebClientPage::rdwcStrictCertificateCheckingCheckBox(int state)
{
    storeFlag(&QServerConfig::setStrictCertificateChecking, state);
}

void WebClientPage::rdwcStrictUserAuthenticationCheckBox(int state)
{
    storeFlag(&QServerConfig::setStrictUserAuthentication, state);
}

void WebClientPage::rdwcAccessLogCheckbox(int state)
{
    storeFlag(&QServerConfig::setAccessLogEnabled, state);
}

void WebClientPage::rdwcAccessLogWindowsCheckbox(int state)
{
    storeFlag(&QServerConfig::setWindowsEventLog, state);
}

void WebClientPage::rdwcMaxConnections(const QString& text)
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    // Kept as it was when refused; a number that does not fit is never
    // wrapped.
    const std::optional<quint64> value = host().rejectedInput().checkNumber(
        generalForm()->webclientSettingsMaxConnectionsLineEdit, generalForm()->webclientSettingsMaxConnectionsLabel, text, 1,
        kMaxConnections, tr("Max concurrent connections must be a number from 1 to %1.").arg(kMaxConnections));
    if (value)
        cfg->setMaxConnections(static_cast<qint16>(*value));
    host().updateSaveEnabled();
}

void WebClientPage::rdwcWebAppIdleTimeoutChanged(const QString& text)
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    // The validator lets a number above its range through on the way to
    // another one, and an emptied field is no number: both are refused, the
    // stored value stays.
    const std::optional<quint64> value = host().rejectedInput().checkNumber(
        webAppsForm()->webclientSettingsWebAppsIdleTimeoutLineEdit, webAppsForm()->webclientSettingsWebAppsIdleTimeoutLabel, text, 0,
        kMaxIdleTimeout, tr("WebApp idle timeout must be a number from 0 to %1.").arg(kMaxIdleTimeout));
    if (value)
        cfg->setWebAppIdleTimeout(static_cast<qint32>(*value));
    host().updateSaveEnabled();
}

void WebClientPage::updateCustomWebAppRow(QWidget* checkBox, QWidget* pathLabel, QWidget* pathEdit, bool flag)
{
    const auto serverConfig = context()->serverConfig();
    const bool roleDisabled = serverConfig && serverConfig->rdwebClientDisabled();
    if (roleDisabled) {
        checkBox->setEnabled(false);
        pathLabel->setEnabled(false);
        pathEdit->setEnabled(false);
        return;
    }
    checkBox->setEnabled(true);
    pathLabel->setEnabled(true);
    pathEdit->setEnabled(flag);
}

void WebClientPage::checkCustomWebAppPath(QCheckBox* checkBox, QLabel* pathLabel, QLineEdit* pathEdit)
{
    // A ticked custom web app without its folder would be stored as such; an
    // unticked row disables the field, which drops the refusal by itself.
    if (checkBox->isChecked() && pathEdit->text().trimmed().isEmpty()) {
        host().rejectedInput().reject(pathEdit, pathLabel,
                                      tr("%1 is ticked: type its root folder on the server, or untick it.")
                                          .arg(checkBox->text().trimmed()));
        return;
    }
    host().rejectedInput().accept(pathEdit);
}

void WebClientPage::rdwcUpdateCustomCoreWebApp()
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    updateCustomWebAppRow(webAppsForm()->webclientSettingsCoreCustomWebAppCheckBox,
                          webAppsForm()->webclientSettingsCoreCustomWebAppPathLabel,
                          webAppsForm()->webclientSettingsCoreCustomWebAppLineEdit, cfg->customCoreWebApp());
}

void WebClientPage::rdwcUpdateCustomClientWebApp()
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    updateCustomWebAppRow(webAppsForm()->webclientSettingsClientCustomWebAppCheckBox,
                          webAppsForm()->webclientSettingsClientCustomWebAppPathLabel,
                          webAppsForm()->webclientSettingsClientCustomWebAppLineEdit, cfg->customClientWebApp());
}

void WebClientPage::rdwcUpdateCustomPortalWebApp()
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    updateCustomWebAppRow(webAppsForm()->webclientSettingsPortalCustomWebAppCheckBox,
                          webAppsForm()->webclientSettingsPortalCustomWebAppPathLabel,
                          webAppsForm()->webclientSettingsPortalCustomWebAppLineEdit, cfg->customPortalWebApp());
}

void WebClientPage::rdwcUpdateCustomCustomIntegrationWebApp()
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    updateCustomWebAppRow(webAppsForm()->webclientSettingsCustomIntegrationCustomWebAppCheckBox,
                          webAppsForm()->webclientSettingsCustomIntegrationCustomWebAppPathLabel,
                          webAppsForm()->webclientSettingsCustomIntegrationCustomWebAppLineEdit,
                          cfg->customCustomIntegrationWebApp());
}

void WebClientPage::rdwcCustomCoreWebAppCheckbox(int state)
{
    if (const QServerConfigPtr cfg = config()) {
        cfg->setCustomCoreWebApp(isChecked(state));
        rdwcUpdateCustomCoreWebApp();
        checkCustomWebAppPath(webAppsForm()->webclientSettingsCoreCustomWebAppCheckBox,
                              webAppsForm()->webclientSettingsCoreCustomWebAppPathLabel,
                              webAppsForm()->webclientSettingsCoreCustomWebAppLineEdit);
        host().updateSaveEnabled();
    }
}

void WebClientPage::rdwcCustomClientWebAppCheckbox(int state)
{
    if (const QServerConfigPtr cfg = config()) {
        cfg->setCustomClientWebApp(isChecked(state));
        rdwcUpdateCustomClientWebApp();
        checkCustomWebAppPath(webAppsForm()->webclientSettingsClientCustomWebAppCheckBox,
                              webAppsForm()->webclientSettingsClientCustomWebAppPathLabel,
                              webAppsForm()->webclientSettingsClientCustomWebAppLineEdit);
        host().updateSaveEnabled();
    }
}

void WebClientPage::rdwcCustomPortalWebAppCheckbox(int state)
{
    if (const QServerConfigPtr cfg = config()) {
        cfg->setCustomPortalWebApp(isChecked(state));
        rdwcUpdateCustomPortalWebApp();
        checkCustomWebAppPath(webAppsForm()->webclientSettingsPortalCustomWebAppCheckBox,
                              webAppsForm()->webclientSettingsPortalCustomWebAppPathLabel,
                              webAppsForm()->webclientSettingsPortalCustomWebAppLineEdit);
        host().updateSaveEnabled();
    }
}

void WebClientPage::rdwcCustomCustomIntegrationWebAppCheckbox(int state)
{
    if (const QServerConfigPtr cfg = config()) {
        cfg->setCustomCustomIntegrationWebApp(isChecked(state));
        rdwcUpdateCustomCustomIntegrationWebApp();
        checkCustomWebAppPath(webAppsForm()->webclientSettingsCustomIntegrationCustomWebAppCheckBox,
                              webAppsForm()->webclientSettingsCustomIntegrationCustomWebAppPathLabel,
                              webAppsForm()->webclientSettingsCustomIntegrationCustomWebAppLineEdit);
        host().updateSaveEnabled();
    }
}

void WebClientPage::rdwcCustomCoreWebAppPathChanged(const QString& text)
{
    if (const QServerConfigPtr cfg = config()) {
        cfg->setCustomCoreWebAppPath(text);
        checkCustomWebAppPath(webAppsForm()->webclientSettingsCoreCustomWebAppCheckBox,
                              webAppsForm()->webclientSettingsCoreCustomWebAppPathLabel,
                              webAppsForm()->webclientSettingsCoreCustomWebAppLineEdit);
        host().updateSaveEnabled();
    }
}

void WebClientPage::rdwcCustomClientWebAppPathChanged(const QString& text)
{
    if (const QServerConfigPtr cfg = config()) {
        cfg->setCustomClientWebAppPath(text);
        checkCustomWebAppPath(webAppsForm()->webclientSettingsClientCustomWebAppCheckBox,
                              webAppsForm()->webclientSettingsClientCustomWebAppPathLabel,
                              webAppsForm()->webclientSettingsClientCustomWebAppLineEdit);
        host().updateSaveEnabled();
    }
}

void WebClientPage::rdwcCustomPortalWebAppPathChanged(const QString& text)
{
    if (const QServerConfigPtr cfg = config()) {
        cfg->setCustomPortalWebAppPath(text);
        checkCustomWebAppPath(webAppsForm()->webclientSettingsPortalCustomWebAppCheckBox,
                              webAppsForm()->webclientSettingsPortalCustomWebAppPathLabel,
                              webAppsForm()->webclientSettingsPortalCustomWebAppLineEdit);
        host().updateSaveEnabled();
    }
}

void WebClientPage::rdwcCustomCustomIntegrationWebAppPathChanged(const QString& text)
{
    if (const QServerConfigPtr cfg = config()) {
        cfg->setCustomCustomIntegrationWebAppPath(text);
        checkCustomWebAppPath(webAppsForm()->webclientSettingsCustomIntegrationCustomWebAppCheckBox,
                              webAppsForm()->webclientSettingsCustomIntegrationCustomWebAppPathLabel,
                              webAppsForm()->webclientSettingsCustomIntegrationCustomWebAppLineEdit);
        host().updateSaveEnabled();
    }
}

void WebClientPage::rdwcCustomIntegrationExtraServerChanged(const QString& text)
{
    if (const QServerConfigPtr cfg = config()) {
        cfg->setCustomIntegrationExtraServerPath(text);
        host().updateSaveEnabled();
    }
}

void WebClientPage::rdwcUpdateSettingsOrigins()
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    QStringList origins = cfg->extraCORSOrigins();
    // The server's own origin first; a reason in its place when the host
    // the server gives is refused.
    const QString refusal = linkRefusal(*context());
    const QString own = context()->serviceBaseUrl();
    origins.prepend(refusal.isEmpty() ? own : refusal);
    m_rdwcOriginsModel.setStringList(origins);
    securityForm()->webclientSettingsOriginsListView->setModel(&m_rdwcOriginsModel);
}

void WebClientPage::rdwcSettingsConfigureOrigins()
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    QStringList edited = cfg->extraCORSOrigins();
    ListEditDialog dialog(&edited, ListEditDialog::OriginMode, 0, host().dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog may have outlived the session.
    if (config() != cfg)
        return;

    QStringList before = cfg->extraCORSOrigins();
    QStringList after = edited;
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    if (before != after) {
        // A mere change of order is not stored.
        cfg->setExtraCORSOrigins(edited);
        const QSignalBlocker blocker(securityForm()->webclientSettingsOriginsListView);
        rdwcUpdateSettingsOrigins();
    }
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::webclient
