/*
 * Shows the web client's general settings in a form and writes accepted edits into the current
 * configuration object. Data runs both ways: updateConfig() copies the configuration into the
 * widgets, and the slots connected in build() carry edits back. Qt's stateChanged and textChanged
 * also fire when code sets a value, so each such fill goes through quietly(); otherwise loading
 * would count as an edit. The widgets exist only after build() has run, and sessionEnded() empties
 * the links and the limit.
 */
#include "webclientgeneraltab.h"

#include "webclientgeneraltab_tabstops.h"

#include "ui_webclientgeneraltab.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "storedtext.h"
#include "storedvalue.h"
#include "webclient/QServerConfig.h"
#include "webclientfields.h"

#include <optional>

namespace veltrano::gui::webclient {

using veltrano::data::rdwebclient::QServerConfig;
using veltrano::data::rdwebclient::QServerConfigPtr;

namespace {

// maxConnections travels as a signed 16-bit number.
constexpr uint kMaxConnections = 32767;

} // namespace

WebClientGeneralTab::WebClientGeneralTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::WebClientGeneralTab>())
{
    setObjectName(QStringLiteral("webclientSettingsGeneralWidget"));
}

// Defined here and not in the header because the header only forward-declares the form class, and
// unique_ptr needs the complete type to delete it.
WebClientGeneralTab::~WebClientGeneralTab() = default;

void WebClientGeneralTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_webclientgeneraltab);
    connect(m_ui->webclientSettingsMaxConnectionsLineEdit, &QLineEdit::textChanged, this,
            &WebClientGeneralTab::rdwcMaxConnections);
    connect(m_ui->webclientSettingsClientDisabledCheckBox, &QCheckBox::stateChanged, this,
            &WebClientGeneralTab::rdwcClientDisabledCheckBox);
    connect(m_ui->webclientSettingsPortalDisabledCheckBox, &QCheckBox::stateChanged, this,
            &WebClientGeneralTab::rdwcPortalDisabledCheckBox);
    connect(m_ui->webclientSettingsCustomIntegrationDisabledCheckBox, &QCheckBox::stateChanged, this,
            &WebClientGeneralTab::rdwcCustomIntegrationDisabledCheckBox);
    showLinks(m_ui->webclientSettingsClientLinkLabel);
    showLinks(m_ui->webclientSettingsPortalLinkLabel);
}

void WebClientGeneralTab::refill()
{
    if (context()->isRDWebClientSupported())
        updateConfig();
}

void WebClientGeneralTab::updateConfig()
{
    const QServerConfigPtr cfg = currentConfig();
    // The form's widget pointers are not set until setupUi() has run, and without a configuration
    // there is nothing to copy, so in both cases the form stays as it is.
    if (!cfg || !isBuilt())
        return;
    host().rejectedInput().acceptWithin(this);
    quietly(m_ui->webclientSettingsClientDisabledCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->clientWebAppDisabled()); });
    quietly(m_ui->webclientSettingsPortalDisabledCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->portalWebAppDisabled()); });
    quietly(m_ui->webclientSettingsCustomIntegrationDisabledCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->customIntegrationDisabled()); });

    // The host comes from the server: no link from a host the host check
    // refuses.
    const QString refusal = linkRefusal();
    m_ui->webclientSettingsClientLinkLabel->setText(
        webAppLink(context()->webClientUrl(), tr("Start client webapp"), refusal));
    m_ui->webclientSettingsPortalLinkLabel->setText(
        webAppLink(context()->webPortalUrl(), tr("Start portal webapp"), refusal));

    // A stored limit the check would refuse (0 or below) is shown as it is
    // and given back as stored.
    quietly(m_ui->webclientSettingsMaxConnectionsLineEdit,
            [&](QLineEdit* w) { showStoredNumber(w, cfg->maxConnections()); });
}

void WebClientGeneralTab::sessionEnded()
{
    // Nothing of the server the console no longer talks to stays behind.
    m_ui->webclientSettingsClientLinkLabel->clear();
    m_ui->webclientSettingsPortalLinkLabel->clear();
    quietly(m_ui->webclientSettingsMaxConnectionsLineEdit, [](QLineEdit* w) { showStoredText(w, QString()); });
}

// The setter goes along as a member pointer, so the three check box slots differ only in which
// flag they name. The state is a Qt::CheckState number: 0 for unchecked, 2 for checked.
void WebClientGeneralTab::rdwcClientDisabledCheckBox(int state)
{
    storeFlag(host(), &QServerConfig::setClientWebAppDisabled, state);
}

void WebClientGeneralTab::rdwcPortalDisabledCheckBox(int state)
{
    storeFlag(host(), &QServerConfig::setPortalWebAppDisabled, state);
}

void WebClientGeneralTab::rdwcCustomIntegrationDisabledCheckBox(int state)
{
    storeFlag(host(), &QServerConfig::setCustomIntegrationDisabled, state);
}

void WebClientGeneralTab::rdwcMaxConnections(const QString& text)
{
    const QServerConfigPtr cfg = currentConfig();
    if (!cfg)
        return;
    // Kept as it was when refused; a number that does not fit is never
    // wrapped.
    const std::optional<qint16> value = checkTypedNumber<qint16>(
        host().rejectedInput(), m_ui->webclientSettingsMaxConnectionsLineEdit,
        m_ui->webclientSettingsMaxConnectionsLabel, text, 1, kMaxConnections,
        tr("Max concurrent connections must be a number from 1 to %1.").arg(kMaxConnections));
    // Typing 32767 is still in range and is stored. Typing 40000 is over the upper bound, so the
    // optional stays empty and the configuration keeps its last accepted limit; forced into 16
    // bits it would have become -25536.
    if (value)
        cfg->setMaxConnections(*value);
    // Runs after a refused entry as well as an accepted one, since both can change whether saving
    // is possible.
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::webclient
