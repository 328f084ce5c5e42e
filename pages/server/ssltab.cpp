// The "SSL" tab of the server page's advanced settings: one switch per TLS
// version, written into the context's current configuration.

#include "ssltab.h"

#include "serverfields.h"
#include "ssltab_tabstops.h"
#include "ui_ssltab.h"

#include "AppContextQuorvaneAdmin.h"
#include "server/QServerConfigData.h"
#include "PageHost.h"

namespace veltrano::gui::server {

SslTab::SslTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::SslTab>())
{
    setObjectName(QStringLiteral("serverAdvancedSSLSSLTab"));
}

SslTab::~SslTab() = default;

void SslTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_ssltab);
    QObject::connect(ui()->tls10CheckBox, &QCheckBox::stateChanged, this, &SslTab::tlsv10CheckBox);
    QObject::connect(ui()->tls11CheckBox, &QCheckBox::stateChanged, this, &SslTab::tlsv11CheckBox);
    QObject::connect(ui()->tls12CheckBox, &QCheckBox::stateChanged, this, &SslTab::tlsv12CheckBox);
    QObject::connect(ui()->tls13CheckBox, &QCheckBox::stateChanged, this, &SslTab::tlsv13CheckBox);
    ui()->tls12CheckBox->setEnabled(false);
    ui()->tls13CheckBox->setEnabled(false);
}

void SslTab::refill()
{
    updateServerSettings();
}

void SslTab::updateServerSettings()
{
    const auto cfg = context()->serverConfig();
    if (!isBuilt() || !cfg)
        return;
    setCheckedQuietly(ui()->tls10CheckBox, cfg->tlsv10());
    setCheckedQuietly(ui()->tls11CheckBox, cfg->tlsv11());
    setCheckedQuietly(ui()->tls12CheckBox, cfg->tlsv12());
    setCheckedQuietly(ui()->tls13CheckBox, cfg->tlsv13());
    ui()->sslSettingsWidget->setEnabled(cfg->sslConfigIsSet());
}

void SslTab::sessionEnded()
{
    for (QCheckBox* box : {ui()->tls10CheckBox, ui()->tls11CheckBox, ui()->tls12CheckBox, ui()->tls13CheckBox})
        setCheckedQuietly(box, false);
}

void SslTab::tlsv10CheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setTlsv10(isSet(p_state));
    host().updateSaveEnabled();
}

void SslTab::tlsv11CheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setTlsv11(isSet(p_state));
    host().updateSaveEnabled();
}

void SslTab::tlsv12CheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setTlsv12(isSet(p_state));
    host().updateSaveEnabled();
}

void SslTab::tlsv13CheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setTlsv13(isSet(p_state));
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::server
