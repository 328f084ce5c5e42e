// The "Allowed Manager" and "Reverse Proxy" tabs of the server page's
// advanced settings: the administrator IP ranges and the reverse-proxy
// addresses of the server configuration, with add, edit (ranges only),
// delete and their context menus. Addresses go through the IP address
// dialogs, which hand them back normalised. Every change goes to the
// context's current configuration, refills the server page and re-evaluates
// Save.

#include "serverpage.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "ipaddressdialog.h"
#include "ipv4orv6dialog.h"
#include "server/QReverseProxyModel.h"
#include "server/QServerConfigData.h"
#include "ui_serverpage.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QStringListModel>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui::server {

namespace {

// One of the configuration's address lists: how it is read and stored.
struct AddressList {
    // Pointers to member functions, called as (config->*which.get)(). The getter gives a reference
    // to the stored list, the setter takes a list by value; a further list needs a pair with
    // exactly these signatures.
    const QStringList& (veltrano::data::QServerConfigData::*get)() const;
    void (veltrano::data::QServerConfigData::*set)(QStringList);
};

// Pairs the getter and setter of one list, so that the two helpers below serve both tabs without
// knowing which list they change.
constexpr AddressList kAdminIpRanges{&veltrano::data::QServerConfigData::adminIpRanges,
                                     &veltrano::data::QServerConfigData::setAdminIpRanges};
constexpr AddressList kReverseProxies{&veltrano::data::QServerConfigData::reverseProxyIps,
                                      &veltrano::data::QServerConfigData::setReverseProxyIps};

// Puts a typed address in front of the list; false when it is empty, there
// is no configuration, or the list holds it already (in any case).
bool prependAddress(veltrano::data::QServerConfigData* config, const AddressList& which, const QString& typed)
{
    const QString value = typed.trimmed();
    if (value.isEmpty() || !config)
        return false;
    // A copy: the configuration changes only through the setter at the end, so an early return
    // leaves it untouched.
    QStringList list = (config->*which.get)();
    // Ignoring case matters for the hex digits of IPv6: "FE80::1" is refused when "fe80::1" is
    // listed.
    if (list.contains(value, Qt::CaseInsensitive))
        return false;
    list.prepend(value);
    (config->*which.set)(list);
    // Tells the caller that the list really changed and that the page needs a refill and Save a
    // new look.
    return true;
}

// Removes the stored texts `role` gives for the selected rows of a view.
void removeSelectedAddresses(veltrano::data::QServerConfigData* config, const AddressList& which,
                             const QModelIndexList& selected, int role)
{
    if (!config)
        return;
    // Works on a copy and removes by text, not by row number, so rows moving up during the loop do
    // no harm and the order of the selection is irrelevant. Each index takes out at most one
    // entry, the first equal one; a text that is not found is passed over.
    QStringList list = (config->*which.get)();
    for (const QModelIndex& index : selected)
        list.removeOne(index.data(role).toString());
    (config->*which.set)(list);
}

} // namespace

// Expects the form to be set up and m_adminIpRangeModel to exist. Buttons, menu actions and
// double-click all end in the same three slots, so a change to one of these applies to every way
// of reaching it.
void ServerPage::initAdminIpRangeTab()
{
    QObject::connect(ui()->adminIpRangeAdd, &QPushButton::clicked, this, &ServerPage::addAdminIpRange);
    QObject::connect(ui()->adminIpRangeRemove, &QPushButton::clicked, this, &ServerPage::removeAdminIpRange);
    QObject::connect(ui()->adminIpRangeEdit, &QPushButton::clicked, this, &ServerPage::editAdminIpRange);

    ui()->adminIpRangeList->setTextOnEmpty(tr("any"), Qt::AlignLeft);
    ui()->adminIpRangeList->setModel(m_adminIpRangeModel);

    // Connected after setModel(), which gives the view the selection model meant here.
    QObject::connect(ui()->adminIpRangeList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     &ServerPage::adminIpRangeSelectionChanged);
    ui()->adminIpRangeList->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(ui()->adminIpRangeList, &QWidget::customContextMenuRequested, this,
                     &ServerPage::adminIpRangeContextMenu);

    // Created once with the page as parent; adminIpRangeContextMenu() only enables them and puts
    // them into a short-lived menu.
    m_adminIpRangeAddAction = new QAction(tr("Add"), this);
    m_adminIpRangeEditAction = new QAction(tr("Edit"), this);
    m_adminIpRangeDeleteAction = new QAction(tr("Delete"), this);
    QObject::connect(m_adminIpRangeAddAction, &QAction::triggered, this, &ServerPage::addAdminIpRange);
    QObject::connect(m_adminIpRangeEditAction, &QAction::triggered, this, &ServerPage::editAdminIpRange);
    QObject::connect(m_adminIpRangeDeleteAction, &QAction::triggered, this, &ServerPage::removeAdminIpRange);

    // The double-clicked row is also the selected one.
    QObject::connect(ui()->adminIpRangeList, &QAbstractItemView::doubleClicked, this, &ServerPage::editAdminIpRange);
}

void ServerPage::initReverseProxyTab()
{
    ui()->serverAdvancedReverseProxyList->setTextOnEmpty(tr("No reverse proxy defined"), Qt::AlignLeft);
    ui()->serverAdvancedReverseProxyList->setModel(m_reverseProxyModel);

    QObject::connect(ui()->serverAdvancedReverseProxyAdd, &QPushButton::clicked, this, &ServerPage::addReverseProxy);
    QObject::connect(ui()->serverAdvancedReverseProxyRemove, &QPushButton::clicked, this,
                     &ServerPage::removeReverseProxy);

    // Like the ranges list, this needs the selection model that setModel() has just installed.
    QObject::connect(ui()->serverAdvancedReverseProxyList->selectionModel(), &QItemSelectionModel::selectionChanged,
                     this, &ServerPage::reverseProxySelectionChanged);
    ui()->serverAdvancedReverseProxyList->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(ui()->serverAdvancedReverseProxyList, &QWidget::customContextMenuRequested, this,
                     &ServerPage::reverseProxyContextMenu);

    m_reverseProxyAddAction = new QAction(tr("Add"), this);
    m_reverseProxyDeleteAction = new QAction(tr("Delete"), this);
    QObject::connect(m_reverseProxyAddAction, &QAction::triggered, this, &ServerPage::addReverseProxy);
    QObject::connect(m_reverseProxyDeleteAction, &QAction::triggered, this, &ServerPage::removeReverseProxy);
}

void ServerPage::updateAdminIpRangeList()
{
    // With no configuration the list and its buttons stay as they are.
    const auto cfg = context()->serverConfig();
    if (!cfg)
        return;
    if (cfg->adminIpRangesIsSet()) {
        ui()->adminIpRangeWidget->setEnabled(true);
        m_adminIpRangeModel->setStringList(cfg->adminIpRanges());
        // Remove and Edit act on selected rows, and the list was just replaced, so both wait for a
        // new selection.
        ui()->adminIpRangeRemove->setEnabled(false);
        ui()->adminIpRangeEdit->setEnabled(false);
    } else {
        // The server keeps no such list: the whole area goes grey, but the model is not emptied.
        ui()->adminIpRangeWidget->setEnabled(false);
    }
}

void ServerPage::updateReverseProxyList()
{
    const auto cfg = context()->serverConfig();
    if (!cfg)
        return;
    if (cfg->reverseProxyIpsIsSet()) {
        ui()->serverAdvancedReverseWidget->setEnabled(true);
        m_reverseProxyModel->setStringList(cfg->reverseProxyIps());
        // Off until a row of the new list is selected.
        ui()->serverAdvancedReverseProxyRemove->setEnabled(false);
    } else {
        ui()->serverAdvancedReverseWidget->setEnabled(false);
    }
}

void ServerPage::adminIpRangeSelectionChanged(const QItemSelection& p_selected, const QItemSelection&)
{
    const bool any = !p_selected.isEmpty();
    ui()->adminIpRangeRemove->setEnabled(any);
    ui()->adminIpRangeEdit->setEnabled(any);
}

void ServerPage::reverseProxySelectionChanged(const QItemSelection& p_selected, const QItemSelection&)
{
    ui()->serverAdvancedReverseProxyRemove->setEnabled(!p_selected.isEmpty());
}

void ServerPage::adminIpRangeContextMenu(const QPoint&)
{
    const bool current = ui()->adminIpRangeList->currentIndex().isValid();
    m_adminIpRangeEditAction->setEnabled(current);
    m_adminIpRangeDeleteAction->setEnabled(current);
    // Adding needs no row, so it is offered on an empty list too.
    m_adminIpRangeAddAction->setEnabled(true);

    // exec() returns only when the menu has closed, so a local object is enough; the actions are
    // the page's and survive it.
    QMenu menu(host().dialogParent());
    menu.addAction(m_adminIpRangeAddAction);
    menu.addAction(m_adminIpRangeEditAction);
    menu.addAction(m_adminIpRangeDeleteAction);
    menu.exec(QCursor::pos());
}

void ServerPage::reverseProxyContextMenu(const QPoint&)
{
    m_reverseProxyDeleteAction->setEnabled(ui()->serverAdvancedReverseProxyList->currentIndex().isValid());
    m_reverseProxyAddAction->setEnabled(true);

    QMenu menu(host().dialogParent());
    menu.addAction(m_reverseProxyAddAction);
    menu.addAction(m_reverseProxyDeleteAction);
    menu.exec(QCursor::pos());
}

void ServerPage::addAdminIpRange()
{
    IpAddress dialog(host().dialogParent());
    // The dialog result is tested first, so a cancelled dialog never touches the configuration. A
    // blank or already listed address also returns here, with no refill.
    if (dialog.exec() != QDialog::Accepted
        || !prependAddress(context()->serverConfig().data(), kAdminIpRanges, dialog.address()))
        return;
    // The list on screen is filled from the configuration, so the new range appears only through
    // this refill.
    updateServerSettings();
    host().updateSaveEnabled();
}

// Edits one range at a time: with several rows selected it takes the first of the returned list,
// and with none it opens no dialog.
void ServerPage::editAdminIpRange()
{
    const QModelIndexList rows = ui()->adminIpRangeList->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return;
    editAdminIpRangeIndex(rows.first());
}

// Uses the row number as the position in the configuration's list, so the view must show the
// ranges in stored order. A row past the end of that list is ignored.
void ServerPage::editAdminIpRangeIndex(const QModelIndex& p_index)
{
    const auto cfg = context()->serverConfig();
    if (!p_index.isValid() || !cfg)
        return;
    const QStringList current = cfg->adminIpRanges();
    if (p_index.row() >= current.size())
        return;
    // Kept as text, because the replacement below looks for the old value and not for the row.
    const QString old = current.at(p_index.row());

    IpAddress dialog(host().dialogParent());
    dialog.setAddress(old);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString value = dialog.address();
    // An accepted but empty address leaves the old range in place; Remove is the way to delete
    // one.
    if (value.isEmpty())
        return;

    QStringList list;
    list.reserve(current.size());
    for (const QString& range : current)
        list.append(range == old ? value : range);
    cfg->setAdminIpRanges(list);
    updateServerSettings();
    host().updateSaveEnabled();
}

void ServerPage::removeAdminIpRange()
{
    // Matches the displayed text against the stored ranges, so this relies on the model showing
    // each range exactly as it is stored.
    removeSelectedAddresses(context()->serverConfig().data(), kAdminIpRanges,
                            ui()->adminIpRangeList->selectionModel()->selectedIndexes(), Qt::DisplayRole);
    ui()->adminIpRangeRemove->setEnabled(false);
    ui()->adminIpRangeEdit->setEnabled(false);
    // Runs after the removal, which still needs the selected indexes of the old rows.
    updateServerSettings();
    host().updateSaveEnabled();
}

void ServerPage::addReverseProxy()
{
    Ipv4Orv6 dialog(host().dialogParent());
    // Fetches the configuration only once the dialog has closed with OK, and goes on only if the
    // address was really added.
    if (dialog.exec() != QDialog::Accepted
        || !prependAddress(context()->serverConfig().data(), kReverseProxies, dialog.address()))
        return;
    updateServerSettings();
    host().updateSaveEnabled();
}

void ServerPage::removeReverseProxy()
{
    // The stored text, "::ffff:" included, not the shortened one shown.
    removeSelectedAddresses(context()->serverConfig().data(), kReverseProxies,
                            ui()->serverAdvancedReverseProxyList->selectionModel()->selectedIndexes(), Qt::EditRole);
    ui()->serverAdvancedReverseProxyRemove->setEnabled(false);
    // Refills the list from the shortened configuration before Save is judged.
    updateServerSettings();
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::server
