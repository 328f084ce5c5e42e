// The "KDC Proxy" tab of the server page's advanced settings: the switch of
// the server's KDC proxy and the status the server reported with the last
// load.

#include "kdcproxytab.h"

#include "kdcproxytab_tabstops.h"
#include "statuscolours.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "server/QKDCProxyInfo.h"
#include "QDataDisplay.h"
#include "server/QServerConfigData.h"
#include "shownstringlistmodel.h"
#include "ui_kdcproxytab.h"

#include <QSignalBlocker>
#include <QStringListModel>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui::server {

// Shows the state of the server's KDC proxy and lets the user switch it. A fill copies the switch
// from the configuration and then has updateKDCServerInfos() write the status and the proxy list
// from the context's proxy info. A click goes the other way: it writes the configuration first and
// then runs the same status step, which reads the setting back to show or hide the group box.
KdcProxyTab::KdcProxyTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::KdcProxyTab>())
{
    setObjectName(QStringLiteral("serverAdvancedKDCProxyTab"));
}

KdcProxyTab::~KdcProxyTab() = default;

void KdcProxyTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_kdcproxytab);
    // A proxy of megabytes shows by its start.
    m_kdcProxyModel = new ShownStringListModel(this);
    // The server's message is shown as sent, never as markup.
    ui()->serverAdvancedKDCProxyStatusLabel->setTextFormat(Qt::PlainText);
    QObject::connect(ui()->serverAdvancedKDCProxyCheckBox, &QCheckBox::stateChanged, this,
                     &KdcProxyTab::kdcProxyEnabledCheckBox);
}

void KdcProxyTab::refill()
{
    updateKDCProxySettings();
}

void KdcProxyTab::updateKDCProxySettings()
{
    AppContextQuorvaneAdmin* ctx = context();
    const auto cfg = ctx->serverConfig();
    if (!isBuilt() || !cfg || !ctx->isKDCProxySupported())
        return;
    {
        // Without the blocker, setChecked() could emit stateChanged, and the slot would write the
        // value just read back to the configuration and re-evaluate Save in the middle of a fill.
        const QSignalBlocker blocker(ui()->serverAdvancedKDCProxyCheckBox);
        ui()->serverAdvancedKDCProxyCheckBox->setChecked(cfg->kdcProxyEnabled());
    }
    updateKDCServerInfos();
}

void KdcProxyTab::updateKDCServerInfos()
{
    const QSharedPointer<veltrano::data::QKDCProxyInfo> info = context()->kdcProxyInfo();
    QLabel* status = ui()->serverAdvancedKDCProxyStatusLabel;
    if (!info) {
        status->setText(tr("No KDC info."));
        status->setStyleSheet(veltrano::gui::errorStyleSheet());
        return;
    }
    // Both conditions must hold: a proxy reported as active that still carries a deactivation
    // message is shown as an error with that message.
    if (info->active() && info->deactivationMessage().isEmpty()) {
        status->setText(tr("OK, working properly."));
        status->setStyleSheet(veltrano::gui::goodStyleSheet());
    } else {
        status->setStyleSheet(veltrano::gui::errorStyleSheet());
        // A message of megabytes by its start.
        status->setText(veltrano::data::shownInCell(info->deactivationMessage()));
    }

    m_kdcProxyModel->setStringList(info->kdcProxies());
    // The view does not take ownership of the model, which stays a child of this tab.
    ui()->serverAdvancedKDCProxyListView->setModel(m_kdcProxyModel);

    const auto cfg = context()->serverConfig();
    // The setting is read afresh, so a click shows its effect at once; with no configuration the
    // box is hidden.
    ui()->serverAdvancedKDCProxyGroupBox->setVisible(cfg && cfg->kdcProxyEnabled());
}

void KdcProxyTab::sessionEnded()
{
    ui()->serverAdvancedKDCProxyStatusLabel->clear();
    {
        // Blocked so that clearing the box at the end of a session is not taken for a click, which
        // would store the proxy as switched off.
        const QSignalBlocker blocker(ui()->serverAdvancedKDCProxyCheckBox);
        ui()->serverAdvancedKDCProxyCheckBox->setChecked(false);
    }
    m_kdcProxyModel->setStringList({});
}

void KdcProxyTab::kdcProxyEnabledCheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setKdcProxyEnabled(p_state != Qt::Unchecked);
    // Has to follow the write above, because it decides the group box's visibility from the stored
    // setting.
    updateKDCServerInfos();
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::server
