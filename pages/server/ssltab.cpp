// The "SSL" tab of the server page's advanced settings: one switch per TLS
// version, written into the context's current configuration. This console
// connects with TLS 1.2 or 1.3 only: a change of the versions that leaves
// neither on is refused (the server, restarted with it, would shut this
// console out); the versions as the server stores them are never refused.

#include "ssltab.h"

#include "serverfields.h"
#include "ssltab_tabstops.h"
#include "ui_ssltab.h"

#include "AppContextQuorvaneAdmin.h"
#include "server/QServerConfigData.h"
#include "PageHost.h"
#include "RejectedInput.h"

#include <QCheckBox>
#include <initializer_list>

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
    // The switches show the stored versions again.
    host().rejectedInput().acceptWithin(this);
    setCheckedQuietly(ui()->tls10CheckBox, cfg->tlsv10());
    setCheckedQuietly(ui()->tls11CheckBox, cfg->tlsv11());
    setCheckedQuietly(ui()->tls12CheckBox, cfg->tlsv12());
    setCheckedQuietly(ui()->tls13CheckBox, cfg->tlsv13());
    ui()->sslSettingsWidget->setEnabled(cfg->sslConfigIsSet());
}

void SslTab::sessionEnded()
{
    host().rejectedInput().acceptWithin(this);
    for (QCheckBox* box : {ui()->tls10CheckBox, ui()->tls11CheckBox, ui()->tls12CheckBox, ui()->tls13CheckBox})
        setCheckedQuietly(box, false);
}

void SslTab::tlsv10CheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setTlsv10(isSet(p_state));
    checkVersions(ui()->tls10CheckBox);
    host().updateSaveEnabled();
}

void SslTab::tlsv11CheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setTlsv11(isSet(p_state));
    checkVersions(ui()->tls11CheckBox);
    host().updateSaveEnabled();
}

void SslTab::tlsv12CheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setTlsv12(isSet(p_state));
    checkVersions(ui()->tls12CheckBox);
    host().updateSaveEnabled();
}

void SslTab::tlsv13CheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setTlsv13(isSet(p_state));
    checkVersions(ui()->tls13CheckBox);
    host().updateSaveEnabled();
}

void SslTab::checkVersions(QCheckBox* changed)
{
    const auto cfg = context()->serverConfig();
    const auto baseline = context()->serverConfigBaseline();
    if (!cfg)
        return;
    const bool changedVersions = !baseline || cfg->tlsv10() != baseline->tlsv10()
        || cfg->tlsv11() != baseline->tlsv11() || cfg->tlsv12() != baseline->tlsv12()
        || cfg->tlsv13() != baseline->tlsv13();
    const bool consoleShutOut = !cfg->tlsv12() && !cfg->tlsv13();
    RejectedInput& rejected = host().rejectedInput();
    const std::initializer_list<QCheckBox*> boxes{ui()->tls10CheckBox, ui()->tls11CheckBox, ui()->tls12CheckBox,
                                                  ui()->tls13CheckBox};
    if (!changedVersions || !consoleShutOut) {
        for (QCheckBox* box : boxes)
            rejected.accept(box);
        return;
    }
    // One switch carries the reason: the one just changed, or the first the
    // administrator can change (TLS 1.2 and 1.3 are only shown).
    QCheckBox* field = changed && changed->isEnabled() ? changed : ui()->tls10CheckBox;
    if (!field->isEnabled())
        field = ui()->tls11CheckBox;
    for (QCheckBox* box : boxes) {
        if (box != field)
            rejected.accept(box);
    }
    rejected.reject(field, ui()->serverAdvancedSSLLabel,
                    tr("TLS 1.2 or TLS 1.3 has to stay on: this console connects with these only, so after its "
                       "restart the server would accept no connection from it. Switch the versions back as "
                       "stored."));
}

} // namespace veltrano::gui::server
