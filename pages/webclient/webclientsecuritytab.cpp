/*
 * Shows and changes the strict checks and the allowed origins of the current web client
 * configuration. build() makes the widgets and connects them; refill() and updateConfig() then
 * copy the configuration into them with the change slots kept quiet. In the other direction the
 * check box slots store one flag each, and the origins go through a dialog that edits a copy. The
 * configuration is fetched anew in each method instead of being kept, because it can change or
 * vanish between calls.
 */
#include "webclientsecuritytab.h"

#include "webclientsecuritytab_tabstops.h"

#include "ui_webclientsecuritytab.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "listeditdialog.h"
#include "webclient/QServerConfig.h"
#include "webclientfields.h"

#include <algorithm>

namespace veltrano::gui::webclient {

using veltrano::data::rdwebclient::QServerConfig;
using veltrano::data::rdwebclient::QServerConfigPtr;

WebClientSecurityTab::WebClientSecurityTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::WebClientSecurityTab>())
{
    // Set before setupUi, which names the widget only if it has no name yet, so this name stays.
    setObjectName(QStringLiteral("webclientSettingsSecurityWidget"));
}

// Defaulted here and not in the header, where the form class is only declared: unique_ptr needs
// the complete type to delete it.
WebClientSecurityTab::~WebClientSecurityTab() = default;

void WebClientSecurityTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_webclientsecuritytab);
    connect(m_ui->webclientSettingsSecurityStrictCertificateCheckBox, &QCheckBox::stateChanged, this,
            &WebClientSecurityTab::rdwcStrictCertificateCheckingCheckBox);
    connect(m_ui->webclientSettingsSecurityStrictAuthenticationCheckBox, &QCheckBox::stateChanged, this,
            &WebClientSecurityTab::rdwcStrictUserAuthenticationCheckBox);
    connect(m_ui->webclientSettingsOriginsConfigurePushButton, &QPushButton::clicked, this,
            &WebClientSecurityTab::rdwcSettingsConfigureOrigins);
    m_ui->webclientSettingsOriginsListView->setModel(&m_rdwcOriginsModel);
    // The list only displays. Its rows are changed through the dialog, which also keeps the
    // server's own origin in the first row out of reach of editing.
    m_ui->webclientSettingsOriginsListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui->webclientSettingsOriginsListView->setSelectionMode(QAbstractItemView::NoSelection);
}

void WebClientSecurityTab::refill()
{
    if (context()->isRDWebClientSupported())
        updateConfig();
}

// Needs the built form as well as a configuration, since the widget pointers are set by setupUi.
// Without either it leaves everything as it is.
void WebClientSecurityTab::updateConfig()
{
    const QServerConfigPtr cfg = currentConfig();
    if (!cfg || !isBuilt())
        return;
    // A plain setChecked would emit stateChanged on a difference and so run the slot that stores
    // the flag, turning a mere fill into a change.
    quietly(m_ui->webclientSettingsSecurityStrictCertificateCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->strictCertificateChecking()); });
    quietly(m_ui->webclientSettingsSecurityStrictAuthenticationCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->strictUserAuthentication()); });
    rdwcUpdateSettingsOrigins();
}

void WebClientSecurityTab::sessionEnded()
{
    // Nothing of the server the console no longer talks to stays behind.
    m_rdwcOriginsModel.setStringList({});
}

void WebClientSecurityTab::rdwcStrictCertificateCheckingCheckBox(int state)
{
    storeFlag(host(), &QServerConfig::setStrictCertificateChecking, state);
}

void WebClientSecurityTab::rdwcStrictUserAuthenticationCheckBox(int state)
{
    storeFlag(host(), &QServerConfig::setStrictUserAuthentication, state);
}

void WebClientSecurityTab::rdwcUpdateSettingsOrigins()
{
    const QServerConfigPtr cfg = currentConfig();
    if (!cfg)
        return;
    // A local copy, so the prepend below never reaches the stored extras. With extras A and B and
    // own origin S the list shows S, A, B; a row therefore stands one below its place in the
    // stored list.
    QStringList origins = cfg->extraCORSOrigins();
    // The server's own origin first; a reason in its place when the host
    // the server gives is refused.
    const QString refusal = linkRefusal();
    const QString own = context()->serviceBaseUrl();
    origins.prepend(refusal.isEmpty() ? own : refusal);
    m_rdwcOriginsModel.setStringList(origins);
    m_ui->webclientSettingsOriginsListView->setModel(&m_rdwcOriginsModel);
}

void WebClientSecurityTab::rdwcSettingsConfigureOrigins()
{
    const QServerConfigPtr cfg = currentConfig();
    if (!cfg)
        return;
    // The dialog writes into this copy, so cancelling leaves the configuration untouched. It gets
    // the extra origins only, without the server's own.
    QStringList edited = cfg->extraCORSOrigins();
    ListEditDialog dialog(&edited, ListEditDialog::OriginMode, 0, host().dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog may have outlived the session.
    if (currentConfig() != cfg)
        return;

    // Sorted copies are compared, while edited keeps the order of the dialog for storing. A, B
    // against B, A counts as unchanged; A against A, A counts as a change, since duplicates are
    // not merged.
    QStringList before = cfg->extraCORSOrigins();
    QStringList after = edited;
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    if (before != after) {
        // A mere change of order is not stored.
        cfg->setExtraCORSOrigins(edited);
        const QSignalBlocker blocker(m_ui->webclientSettingsOriginsListView);
        rdwcUpdateSettingsOrigins();
    }
    // Reached after every accepted dialog whose configuration is still current, even if nothing
    // was stored.
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::webclient
