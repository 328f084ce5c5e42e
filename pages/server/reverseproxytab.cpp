// The "Reverse Proxy" tab of the server page's advanced settings. Addresses
// go through the IPv4-or-IPv6 dialog, which hands them back normalised.
// Every change goes to the context's current configuration, refills the
// server page and re-evaluates Save.

#include "reverseproxytab.h"

#include "addresslists.h"
#include "reverseproxytab_tabstops.h"
#include "ui_reverseproxytab.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "PageHost.h"
#include "ipv4orv6dialog.h"
#include "listmenu.h"
#include "server/QReverseProxyModel.h"
#include "server/QServerConfigData.h"
#include "rowactions.h"

#include <QAction>
#include <QMenu>

namespace veltrano::gui::server {

ReverseProxyTab::ReverseProxyTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::ReverseProxyTab>())
{
    setObjectName(QStringLiteral("serverAdvancedReverseProxyTab"));
}

ReverseProxyTab::~ReverseProxyTab() = default;

void ReverseProxyTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_reverseproxytab);
    // Created here and not in the constructor, so the pointer is null until the form is built. The
    // tab is its parent and deletes it.
    m_reverseProxyModel = new veltrano::data::QReverseProxyModel(this);

    ui()->serverAdvancedReverseProxyList->setTextOnEmpty(tr("No reverse proxy defined"), Qt::AlignLeft);
    ui()->serverAdvancedReverseProxyList->setModel(m_reverseProxyModel);

    QObject::connect(ui()->serverAdvancedReverseProxyAdd, &QPushButton::clicked, this,
                     &ReverseProxyTab::addReverseProxy);
    QObject::connect(ui()->serverAdvancedReverseProxyRemove, &QPushButton::clicked, this,
                     &ReverseProxyTab::removeReverseProxy);

    // Must follow setModel(): the view gets a new selection model with each model, and a
    // connection made earlier would stay with the old one.
    QObject::connect(ui()->serverAdvancedReverseProxyList->selectionModel(), &QItemSelectionModel::selectionChanged,
                     this, &ReverseProxyTab::reverseProxySelectionChanged);
    ui()->serverAdvancedReverseProxyList->setContextMenuPolicy(Qt::CustomContextMenu);
    openMenusFromKeyboard(ui()->serverAdvancedReverseProxyList);
    QObject::connect(ui()->serverAdvancedReverseProxyList, &QWidget::customContextMenuRequested, this,
                     &ReverseProxyTab::reverseProxyContextMenu);

    // The actions belong to the tab and outlive each menu, so the context menu and the row keys
    // can share them.
    m_reverseProxyAddAction = new QAction(tr("Add"), this);
    m_reverseProxyDeleteAction = new QAction(tr("Delete"), this);
    QObject::connect(m_reverseProxyAddAction, &QAction::triggered, this, &ReverseProxyTab::addReverseProxy);
    QObject::connect(m_reverseProxyDeleteAction, &QAction::triggered, this, &ReverseProxyTab::removeReverseProxy);
    // Delete deletes the selected rows; the menu names the key.
    addRowKeys(ui()->serverAdvancedReverseProxyList, nullptr, m_reverseProxyDeleteAction);
}

void ReverseProxyTab::refill()
{
    updateReverseProxyList();
}

void ReverseProxyTab::updateReverseProxyList()
{
    // The build check also protects the model, which does not exist before build().
    const auto cfg = context()->serverConfig();
    if (!isBuilt() || !cfg)
        return;
    if (cfg->reverseProxyIpsIsSet()) {
        ui()->serverAdvancedReverseWidget->setEnabled(true);
        m_reverseProxyModel->setStringList(cfg->reverseProxyIps());
        // The rows have just been replaced, so Remove waits for a new selection.
        ui()->serverAdvancedReverseProxyRemove->setEnabled(false);
    } else {
        // Only switches the area off; the model keeps the rows it had.
        ui()->serverAdvancedReverseWidget->setEnabled(false);
    }
}

void ReverseProxyTab::sessionEnded()
{
    m_reverseProxyModel->setStringList({});
}

void ReverseProxyTab::reverseProxySelectionChanged(const QItemSelection&, const QItemSelection&)
{
    // Asks the view for its whole selection, because the signal's arguments carry only the
    // difference: when one of two selected rows is deselected, the newly selected part is empty
    // although a row is still selected.
    ui()->serverAdvancedReverseProxyRemove->setEnabled(hasSelectedRow(ui()->serverAdvancedReverseProxyList));
}

void ReverseProxyTab::reverseProxyContextMenu(const QPoint&)
{
    m_reverseProxyDeleteAction->setEnabled(hasSelectedRow(ui()->serverAdvancedReverseProxyList));
    m_reverseProxyAddAction->setEnabled(true);

    // The menu lives on the stack for this one call. addAction() does not take ownership, so the
    // tab's actions remain when it goes.
    QMenu menu(host().dialogParent());
    menu.addAction(m_reverseProxyAddAction);
    menu.addAction(m_reverseProxyDeleteAction);
    execListMenu(menu, ui()->serverAdvancedReverseProxyList);
}

void ReverseProxyTab::addReverseProxy()
{
    Ipv4Orv6 dialog(host().dialogParent());
    // The order of the tests matters: nothing is stored unless the dialog was accepted, and the
    // configuration is fetched only after it closed. An empty address or one already listed ends
    // here too, without a refill.
    if (dialog.exec() != QDialog::Accepted
        || !prependAddress(context()->serverConfig().data(), kReverseProxies, dialog.address()))
        return;
    // The new address reached only the configuration; this refill brings it into the list on
    // screen.
    host().fillers().updateServerSettings();
    host().updateSaveEnabled();
}

void ReverseProxyTab::removeReverseProxy()
{
    // Lives to the end of the method, beyond the refill below.
    const SelectionClearedAfterDelete cleared(ui()->serverAdvancedReverseProxyList);
    // The stored text, "::ffff:" included, not the shortened one shown.
    removeSelectedAddresses(context()->serverConfig().data(), kReverseProxies,
                            ui()->serverAdvancedReverseProxyList->selectionModel()->selectedIndexes(), Qt::EditRole);
    // The refill comes after the removal because the removal reads its texts through the selected
    // indexes, which refer to the rows the refill replaces.
    ui()->serverAdvancedReverseProxyRemove->setEnabled(false);
    host().fillers().updateServerSettings();
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::server
