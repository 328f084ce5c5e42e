/*
 * Edits which local devices a resource redirects, as a tree with a drive group and a device group
 * plus a set of check boxes. The constructor translates the stored strings and flag bytes into
 * check states, and save() translates them back into the same object. A partly checked box or
 * child stands for a value that on and off cannot express, and leaving it alone keeps that value.
 * The order of the tree's items is a contract between buildTree(), which lays them out, and the
 * two store-string methods, which read them by position.
 */
#include "localdevicesdialog.h"

#include "ui_localdevicesdialog.h"

#include "resourcemultiedit.h"
#include "webaccess/QResourceData.h"
#include "dialogflags.h"
#include "plaintooltip.h"
#include "servertext.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidgetItem>

#include <functional>

namespace veltrano::gui::rdwebaccess {

namespace {

// A stored list is either "*" for everything or entries joined by semicolons, such as
// "C:\;DynamicDrives". These texts are compared and written as they stand, so they are not
// translated as the captions are.
const QString kAll = QStringLiteral("*");
const QString kDynamicDrives = QStringLiteral("DynamicDrives");
const QString kDynamicDevices = QStringLiteral("DynamicDevices");
// Also the position of the "plug in later" child in the drive group, right after the letters 0 to
// 25.
constexpr int kDriveLetters = 26;

// A group's state from its children: checked when all are, partly checked
// when some are (or when they stand for a mixed list), else unchecked.
Qt::CheckState stateOfChildren(const QTreeWidgetItem* group)
{
    int checked = 0;
    bool mixed = false;
    for (int i = 0; i < group->childCount(); ++i) {
        const Qt::CheckState state = group->child(i)->checkState(0);
        checked += state == Qt::Checked ? 1 : 0;
        mixed = mixed || state == Qt::PartiallyChecked;
    }
    // The test for more than zero keeps a group without children from counting as fully checked,
    // since 0 would equal 0. With 27 children, 27 checked gives checked and 5 gives partly
    // checked.
    if (checked > 0 && checked == group->childCount())
        return Qt::Checked;
    return checked > 0 || mixed ? Qt::PartiallyChecked : Qt::Unchecked;
}

// Opening state of a group: "*" checks it, the mixed marker partly checks
// it, any other list shows what its children hold.
Qt::CheckState groupState(const QString& list, const QTreeWidgetItem* group)
{
    if (list == kAll)
        return Qt::Checked;
    if (list == differentOptions())
        return Qt::PartiallyChecked;
    return stateOfChildren(group);
}

// The group's own state cannot answer this: it is partly checked both for a mixed list and for one
// with just some entries checked.
bool holdsMixedChild(const QTreeWidgetItem* group)
{
    for (int i = 0; i < group->childCount(); ++i) {
        if (group->child(i)->checkState(0) == Qt::PartiallyChecked)
            return true;
    }
    return false;
}

// Opening state of a child that stands for `entry` of the list.
Qt::CheckState childState(const QString& list, const QString& entry)
{
    // Whole entries are compared, with case: "C:\;D:\" checks C and D but not E, and "c:\" does
    // not check C. An empty list matches none of the entries.
    if (list == kAll || list.split(QLatin1Char(';')).contains(entry))
        return Qt::Checked;
    if (list == differentOptions())
        return Qt::PartiallyChecked;
    return Qt::Unchecked;
}

// Maps 0 to "A:\" and 25 to "Z:\"; callers keep the number within that range.
QString driveEntry(int letter)
{
    return QString(QChar('A' + letter)) + QStringLiteral(":\\");
}

// The entries of a drive list that have no item of their own (lower case
// letters, other names), in their stored order.
QStringList unknownDriveEntries(const QString& list)
{
    QStringList unknown;
    // These two are not lists of entries; without this return "*" would be taken for an unknown
    // entry and get an item of its own.
    if (list == kAll || list == differentOptions())
        return unknown;
    // Empty parts are skipped and repeats are kept once: "C:\;c:\;;DynamicDrives;c:\" yields just
    // "c:\".
    for (const QString& entry : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool known = entry == kDynamicDrives;
        for (int i = 0; i < kDriveLetters && !known; ++i)
            known = entry == driveEntry(i);
        if (!known && !unknown.contains(entry))
            unknown.append(entry);
    }
    return unknown;
}

QTreeWidgetItem* checkableItem(const QString& text, Qt::CheckState state)
{
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Needed even for an unchecked item, because Qt draws no check box until a state has been set.
    item->setCheckState(0, state);
    return item;
}

// The group's text: "*", the marker (children still mixed), or its checked
// children's entries.
QString storeString(const QTreeWidgetItem* group, const std::function<QString(int)>& entryOf)
{
    // A fully checked group is stored as "*" even if it was loaded from a list naming each entry.
    // Otherwise C, D and the later drives give "C:\;D:\;DynamicDrives", and nothing checked gives
    // an empty string.
    if (group->checkState(0) == Qt::Checked)
        return kAll;
    if (holdsMixedChild(group))
        return differentOptions();
    QStringList entries;
    for (int i = 0; i < group->childCount(); ++i) {
        if (group->child(i)->checkState(0) == Qt::Checked)
            entries.append(entryOf(i));
    }
    return entries.join(QLatin1Char(';'));
}

} // namespace

// The resource is not owned, and save() writes to it, so it must outlive the dialog's use.
LocalDevicesDialog::LocalDevicesDialog(veltrano::data::rdwebaccess::QResourceData* resource, QWidget* parent,
                                       Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::LocalDevices>())
    , m_resource(resource)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    // The tree is filled before itemChanged is connected, so that loading cannot count as a change
    // by the administrator.
    buildTree();
    connect(m_ui->localDevicesTreeWidget, &QTreeWidget::itemChanged, this, &LocalDevicesDialog::treeWidgetItemChanged);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->okButton, &QPushButton::clicked, this, &LocalDevicesDialog::save);

    loadFlag(m_ui->comports_checkBox, m_resource->redirect_comports());
    loadFlag(m_ui->smartcards_checkbox, m_resource->redirect_smartcards());
    // save() reads this box whether or not it is visible, so it is loaded in both cases.
    m_ui->locationCheckBox->setVisible(m_resource->redirectLocationIsSet());
    loadFlag(m_ui->locationCheckBox, m_resource->redirectLocation());
    m_ui->webAuthNCheckBox->setVisible(m_resource->redirectWebAuthnIsSet());
    loadFlag(m_ui->webAuthNCheckBox, m_resource->redirectWebAuthn());

    m_ui->camerasCheckBox->setVisible(m_resource->camerasToRedirectIsSet());
    // A list of specific cameras has no state of its own: the box opens unchecked and the list
    // goes into the tooltip. The opening state is remembered so that save() can tell an untouched
    // box, whose list must be kept, from a changed one.
    const QString& cameras = m_resource->camerasToRedirect();
    if (cameras == kAll) {
        m_loadedCameraState = Qt::Checked;
    } else if (cameras == differentOptions()) {
        m_loadedCameraState = Qt::PartiallyChecked;
        m_ui->camerasCheckBox->setTristate(true);
    } else {
        m_loadedCameraState = Qt::Unchecked;
        if (!cameras.isEmpty()) {
            // The server's list: its start, and its length where it is long.
            QString tip = tr("Specific cameras: %1").arg(veltrano::gui::serverText(cameras));
            const QString note = veltrano::gui::serverTextNote(cameras);
            if (!note.isEmpty())
                tip += QLatin1Char('\n') + note;
            m_ui->camerasCheckBox->setToolTip(veltrano::gui::plainToolTip(tip));
        }
    }
    m_ui->camerasCheckBox->setCheckState(m_loadedCameraState);
}

LocalDevicesDialog::~LocalDevicesDialog() = default;

void LocalDevicesDialog::buildTree()
{
    QTreeWidget* tree = m_ui->localDevicesTreeWidget;
    const QString& drives = m_resource->drivestoredirect();
    const QString& devices = m_resource->devicestoredirect();

    QTreeWidgetItem* driveGroup = checkableItem(tr("Drives"), Qt::Unchecked);
    for (int i = 0; i < kDriveLetters; ++i) {
        const QString letter = QString(QChar('A' + i)) + QLatin1Char(':');
        driveGroup->addChild(checkableItem(letter, childState(drives, driveEntry(i))));
    }
    driveGroup->addChild(checkableItem(tr("Drives that I plug in later"), childState(drives, kDynamicDrives)));
    // Entries the list above has no item for are shown as stored and kept
    // while checked.
    for (const QString& entry : unknownDriveEntries(drives)) {
        QTreeWidgetItem* item = checkableItem(entry, Qt::Checked);
        // The stored text is kept apart from the caption, and GetDriveStoreString() reads it back
        // for items after the fixed ones.
        item->setData(0, Qt::UserRole, entry);
        item->setToolTip(0, tr("An entry as the server stores it; it is kept while checked."));
        driveGroup->addChild(item);
    }

    QTreeWidgetItem* deviceGroup = checkableItem(tr("Other supported Plug and Play (PnP) devices"), Qt::Unchecked);
    deviceGroup->addChild(checkableItem(tr("Devices that I plug in later"), childState(devices, kDynamicDevices)));
    // Set after the children are in place, because for an ordinary list the state is worked out
    // from them.
    driveGroup->setCheckState(0, groupState(drives, driveGroup));
    deviceGroup->setCheckState(0, groupState(devices, deviceGroup));

    tree->addTopLevelItem(driveGroup);
    tree->addTopLevelItem(deviceGroup);
    tree->collapseAll();

    // The texts are shown whole: the column is as wide as its widest text,
    // and the tree at least as wide as the groups' texts.
    tree->setTextElideMode(Qt::ElideNone);
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree->resizeColumnToContents(0);
    // Room for a scroll bar is included, so that one appearing when a group is expanded does not
    // cover the text.
    tree->setMinimumWidth(tree->columnWidth(0) + 2 * tree->frameWidth()
                          + tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void LocalDevicesDialog::loadFlag(QCheckBox* box, quint8 value)
{
    if (value == 1) {
        box->setCheckState(Qt::Checked);
    } else if (value == 0) {
        box->setCheckState(Qt::Unchecked);
    } else {
        // With the third state allowed, the administrator can click back to the loaded value after
        // trying the others.
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    }
}

// Reverses loadFlag(): a loaded 7 opens partly checked and comes back as 7 if left so, while
// checking the box gives 1 and clearing it gives 0.
quint8 LocalDevicesDialog::flagOf(const QCheckBox* box, quint8 loaded)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        // The value it was loaded from: one the box has no state for, or
        // the marker of differing resources.
        return loaded;
    default:
        return 0;
    }
}

void LocalDevicesDialog::treeWidgetItemChanged(QTreeWidgetItem* item, int column)
{
    if (!item)
        return;
    // The state changes below would otherwise call this slot again for each item. Only the
    // widget's signals are blocked, not its model's, so the view still repaints.
    const QSignalBlocker blocker(m_ui->localDevicesTreeWidget);

    QTreeWidgetItem* group = item->parent();
    // Whether a group or one of its children changed, the list it belongs to is marked, and save()
    // rewrites just the marked lists.
    const QTreeWidgetItem* top = group ? group : item;
    if (top == m_ui->localDevicesTreeWidget->topLevelItem(0))
        m_drivesTouched = true;
    else
        m_devicesTouched = true;
    if (!group) {
        // A change on the group is passed down to its children, which also settles mixed ones; the
        // group needs no recalculation, as they now agree with it.
        const Qt::CheckState state = item->checkState(column) == Qt::Checked ? Qt::Checked : Qt::Unchecked;
        for (int i = 0; i < item->childCount(); ++i)
            item->child(i)->setCheckState(column, state);
        return;
    }

    // A decided child decides its mixed siblings (off); the group shows
    // what its children now hold.
    if (item->checkState(column) != Qt::Checked)
        item->setCheckState(column, Qt::Unchecked);
    // Checking C in a mixed drive list turns the other children off and leaves the group partly
    // checked, so the list is stored as "C:\".
    for (int i = 0; i < group->childCount(); ++i) {
        QTreeWidgetItem* sibling = group->child(i);
        if (sibling->checkState(column) == Qt::PartiallyChecked)
            sibling->setCheckState(column, Qt::Unchecked);
    }
    // Comes last, since it counts the siblings' final states.
    group->setCheckState(column, stateOfChildren(group));
}

QString LocalDevicesDialog::GetDriveStoreString()
{
    QTreeWidget* tree = m_ui->localDevicesTreeWidget;
    if (tree->topLevelItemCount() != 2)
        return QString();
    const QTreeWidgetItem* group = tree->topLevelItem(0);
    // Relies on the order built by buildTree(): child 2 gives "C:\", child 26 the later drives,
    // and from 27 on the text saved with the item.
    return storeString(group, [group](int i) {
        if (i < kDriveLetters)
            return driveEntry(i);
        if (i == kDriveLetters)
            return kDynamicDrives;
        return group->child(i)->data(0, Qt::UserRole).toString();
    });
}

QString LocalDevicesDialog::GetDeviceStoreString()
{
    QTreeWidget* tree = m_ui->localDevicesTreeWidget;
    if (tree->topLevelItemCount() != 2)
        return QString();
    // The group has a single child, so checking that child checks the group too, and a touched
    // list is stored as "*" or as an empty string.
    return storeString(tree->topLevelItem(1), [](int) { return kDynamicDevices; });
}

void LocalDevicesDialog::save()
{
    // A list the administrator left alone goes back exactly as stored.
    if (m_devicesTouched)
        m_resource->setDevicestoredirect(GetDeviceStoreString());
    if (m_drivesTouched)
        m_resource->setDrivestoredirect(GetDriveStoreString());
    // The resource still holds the loaded value when flagOf() is evaluated, so a partly checked
    // box writes back what was there.
    m_resource->setRedirect_comports(flagOf(m_ui->comports_checkBox, m_resource->redirect_comports()));
    m_resource->setRedirect_smartcards(flagOf(m_ui->smartcards_checkbox, m_resource->redirect_smartcards()));
    m_resource->setRedirectLocation(flagOf(m_ui->locationCheckBox, m_resource->redirectLocation()));
    m_resource->setRedirectWebAuthn(flagOf(m_ui->webAuthNCheckBox, m_resource->redirectWebAuthn()));

    const Qt::CheckState cameras = m_ui->camerasCheckBox->checkState();
    // Comparing with the opening state keeps a list of specific cameras when the box is checked
    // and cleared again; a box left checked replaces it with "*".
    if (cameras != m_loadedCameraState) {
        if (cameras == Qt::Checked)
            m_resource->setCamerasToRedirect(kAll);
        else if (cameras == Qt::PartiallyChecked)
            m_resource->setCamerasToRedirect(differentOptions());
        else
            m_resource->setCamerasToRedirect(QString());
    }
    accept();
}

} // namespace veltrano::gui::rdwebaccess
