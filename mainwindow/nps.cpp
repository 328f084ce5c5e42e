// The "NPS" tab of the server page: NPS support over RADIUS with its host,
// port, time-out, shared secret, switches, relaxed time and the users and
// groups it applies to.

#include "twofactorpage.h"

#include "AppContextQuorvaneAdmin.h"
#include "qlistviewtextonempty.h"
#include "ui_mainwindow.h"
#include "usergroupselectiondialog.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QIntValidator>
#include <QMenu>
#include <QScopedPointer>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStringListModel>

#include <limits>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui {

namespace {

// The picker's object types.
constexpr int kPickUsersAndGroups = 3;
// Both limits are unsigned 32-bit, the type the number fields are read into, so a value can be
// compared with its limit before it is narrowed for the setter: 65535 for the 16-bit fields,
// 2147483647 for the signed one.
constexpr quint32 kMaxUInt16 = std::numeric_limits<quint16>::max();
constexpr quint32 kMaxInt32 = static_cast<quint32>(std::numeric_limits<qint32>::max());

// Takes the int of QCheckBox::stateChanged, where 0 is unchecked, 1 partially checked and 2
// checked, so a partial check counts as on.
bool isOn(int state)
{
    return state != Qt::Unchecked;
}

// Runs `write` on the widget with the widget's signals blocked; the blocker puts the earlier state
// back when it leaves scope. Without it, showing a stored value would run the field's own slot,
// which writes to the configuration and evaluates Save again. Whatever else that slot does must
// then be done by the caller, as rdauUpdateNPS does for the enabled state.
template <typename Widget, typename Write>
void writeQuietly(Widget* widget, Write&& write)
{
    const QSignalBlocker blocker(widget);
    write(widget);
}

} // namespace

// Needs m_rdau to exist already, since the widgets, model and actions made here are kept in it. It
// is meant to run once: a second run would connect every slot twice.
void MainWindow::rdauInitNPSTab()
{
    // QGroupBox::toggled carries a bool, so the slot's int parameter receives 0 or 1 here, not a
    // Qt::CheckState.
    QObject::connect(ui->npsEnabledGroupBox, &QGroupBox::toggled, this, &MainWindow::rdauNPSEnabledCheckBox);
    QObject::connect(ui->npsHostEdit, &QLineEdit::textChanged, this, &MainWindow::rdauNPSHostChanged);
    QObject::connect(ui->npsPortEdit, &QLineEdit::textChanged, this, &MainWindow::rdauNPSPortChanged);
    QObject::connect(ui->npsTimeoutEdit, &QLineEdit::textChanged, this, &MainWindow::rdauNPSTimeOutChanged);
    QObject::connect(ui->npsSecretEdit, &QLineEdit::textChanged, this, &MainWindow::rdauNPSSecretChanged);
    QObject::connect(ui->npsUserGroupsAdd, &QPushButton::clicked, this, &MainWindow::rdauNPSAddUserGroups);
    QObject::connect(ui->npsUserGroupsRemove, &QPushButton::clicked, this, &MainWindow::rdauNPSRemoveUserGroups);

    // The shared secret is not shown unless asked for: "Show" beside it
    // switches to clear text while checked.
    ui->npsSecretEdit->setEchoMode(QLineEdit::Password);
    // As a child of npsTopWidget, the check box is greyed out together with it when NPS is turned
    // off.
    m_rdau->npsSecretShowCheckBox = new QCheckBox(tr("Show"), ui->npsTopWidget);
    m_rdau->npsSecretShowCheckBox->setObjectName(QStringLiteral("npsSecretShowCheckBox"));
    if (auto* grid = qobject_cast<QGridLayout*>(ui->npsTopWidget->layout())) {
        // It takes the place of the spacer beside the secret.
        if (QLayoutItem* item = grid->itemAtPosition(1, 4); item && item->spacerItem()) {
            // removeItem only takes the spacer out of the layout and leaves its ownership to the
            // caller, hence the delete that follows.
            grid->removeItem(item);
            delete item;
        }
        grid->addWidget(m_rdau->npsSecretShowCheckBox, 1, 4, 1, 2, Qt::AlignLeft);
    }
    QObject::connect(m_rdau->npsSecretShowCheckBox, &QCheckBox::toggled, this, [this](bool show) {
        ui->npsSecretEdit->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    });

    QListViewTextOnEmpty* list = ui->npsUserGroupsList;
    // A view does not own its model, so the window is made the parent and deletes it.
    m_rdau->npsUserGroupsModel = new QStringListModel(this);
    list->setTextOnEmpty(tr("Any user"), Qt::AlignLeft);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setModel(m_rdau->npsUserGroupsModel);
    // This has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would not be to the one in use.
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     [this](const QItemSelection& p_selected, const QItemSelection&) {
                         rdauNPSUserGroupsSelectionChanged(p_selected);
                     });

    // The actions belong to the window and outlive the context menu, which is built anew for each
    // request and only borrows them.
    m_rdau->npsAddAction = new QAction(tr("Add"), this);
    m_rdau->npsDeleteAction = new QAction(tr("Delete"), this);
    QObject::connect(m_rdau->npsAddAction, &QAction::triggered, this, &MainWindow::rdauNPSAddUserGroups);
    QObject::connect(m_rdau->npsDeleteAction, &QAction::triggered, this, &MainWindow::rdauNPSRemoveUserGroups);

    QObject::connect(list, &QWidget::customContextMenuRequested, this, &MainWindow::rdgwNPSUserGroupsContextMenu);

    QObject::connect(ui->npsRDGatewayEnabledCheckBox, &QCheckBox::stateChanged, this,
                     &MainWindow::rdauNPSRDGatewayEnabled);
    QObject::connect(ui->npsRDLogonEnabledCheckBox, &QCheckBox::stateChanged, this,
                     &MainWindow::rdauNPSLogonWebSiteEnabled);
    QObject::connect(ui->npsRDWebClientConnectionEnabledCheckBox, &QCheckBox::stateChanged, this,
                     &MainWindow::rdauNPSRDWebClientConnectionEnabled);
    QObject::connect(ui->npsRelaxedTimeLineEdit, &QLineEdit::textChanged, this, &MainWindow::rdauNPSRelaxTimeChanged);

    // A QIntValidator without a range keeps letters out but lets through zero, negative numbers
    // and an empty field; rdauNPSRelaxTimeChanged sets the real bounds.
    ui->npsRelaxedTimeLineEdit->setValidator(new QIntValidator(this));
}

// Fills the tab from the loaded configuration without changing it; does nothing while there is no
// configuration or the tab's data does not exist. The writes are quiet, so the parts that normally
// follow from signals are called by hand at the end.
void MainWindow::rdauUpdateNPS()
{
    const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig();
    if (!config || !m_rdau)
        return;
    QTabWidget* tabs = ui->m_serverTabWidget;
    tabs->setTabVisible(tabs->indexOf(ui->serverNPSTab), true);

    const bool enabled = config->npsEnabled();
    writeQuietly(ui->npsEnabledGroupBox, [&](QGroupBox* box) { box->setChecked(enabled); });

    // The labels show what the stored values lack while NPS is on; those are
    // no refused texts, so Save is not held back for them.
    const QString red = QStringLiteral("QLabel { color : red; }");
    writeQuietly(ui->npsHostEdit, [&](QLineEdit* edit) { edit->setText(config->npsServer()); });
    // Red needs both a missing value and NPS switched on. The empty style sheet in the other case
    // also clears a red left by earlier input. The port and time-out labels follow the same rule,
    // with 0 as the missing value: port 0 turns its label red while NPS is on and leaves it plain
    // while it is off.
    ui->npsHostLabel->setStyleSheet(config->npsServer().isEmpty() && enabled ? red : QString());
    writeQuietly(ui->npsPortEdit, [&](QLineEdit* edit) { edit->setText(QString::number(config->npsPort())); });
    ui->npsPortLabel->setStyleSheet(config->npsPort() == 0 && enabled ? red : QString());
    writeQuietly(ui->npsTimeoutEdit, [&](QLineEdit* edit) { edit->setText(QString::number(config->npsTimeout())); });
    ui->npsTimeoutLabel->setStyleSheet(config->npsTimeout() == 0 && enabled ? red : QString());
    writeQuietly(ui->npsSecretEdit, [&](QLineEdit* edit) { edit->setText(config->npsSecret()); });

    writeQuietly(ui->npsRDGatewayEnabledCheckBox,
                 [&](QCheckBox* box) { box->setChecked(config->npsEnableRDGateway()); });
    ui->npsRDLogonEnabledCheckBox->show();
    writeQuietly(ui->npsRDLogonEnabledCheckBox, [&](QCheckBox* box) { box->setChecked(config->npsEnableLogon()); });

    // The value is shown as unsigned, so a stored -1 would appear as 4294967295.
    writeQuietly(ui->npsRelaxedTimeLineEdit, [&](QLineEdit* edit) {
        edit->setText(QString::number(static_cast<quint32>(config->npsRelaxedMFATime())));
    });
    // Unlike the labels above, this one is cleared whatever value is stored; it is not checked on
    // loading.
    ui->npsRelaxedTimeLabel->setStyleSheet(QString());

    // Where the option is not available the box is hidden, but its state is still loaded.
    ui->npsRDWebClientConnectionEnabledCheckBox->setVisible(config->enableRDWebClientConnectionAvailable());
    writeQuietly(ui->npsRDWebClientConnectionEnabledCheckBox,
                 [&](QCheckBox* box) { box->setChecked(config->npsEnableRDWebClientConnection()); });

    m_rdau->npsUserGroupsModel->setStringList(config->npsUserGroups());
    // setModel would replace the selection model and with it the object the selection slot is
    // connected to, so it is called only if the view shows another model.
    if (ui->npsUserGroupsList->model() != m_rdau->npsUserGroupsModel)
        ui->npsUserGroupsList->setModel(m_rdau->npsUserGroupsModel);

    // The group box was set with its signals blocked, so its slot did not pass the state on to the
    // content.
    rdauNPSContentEnabled(enabled);
    // setStringList resets the model, which clears the selection without a selectionChanged; the
    // empty selection turns Remove off.
    rdauNPSUserGroupsSelectionChanged(QItemSelection());
}

// ---- switches ---------------------------------------------------------------

void MainWindow::rdauNPSEnabledCheckBox(int p_checked)
{
    const bool enabled = p_checked != 0;
    // The content follows the switch even when no configuration is loaded; only the setter depends
    // on one.
    rdauNPSContentEnabled(enabled);
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setNpsEnabled(enabled);
    rdauReevaluateSave();
}

void MainWindow::rdauNPSContentEnabled(bool p_enabled)
{
    ui->npsLine->setEnabled(p_enabled);
    ui->npsTopWidget->setEnabled(p_enabled);
    ui->npsUserGroupsFrame->setEnabled(p_enabled);
    ui->npsUserGroupsLabel->setEnabled(p_enabled);
}

void MainWindow::rdauNPSRDGatewayEnabled(int p_state)
{
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setNpsEnableRDGateway(isOn(p_state));
    rdauReevaluateSave();
}

void MainWindow::rdauNPSLogonWebSiteEnabled(int p_state)
{
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setNpsEnableLogon(isOn(p_state));
    rdauReevaluateSave();
}

void MainWindow::rdauNPSRDWebClientConnectionEnabled(int p_state)
{
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setNpsEnableRDWebClientConnection(isOn(p_state));
    rdauReevaluateSave();
}

// ---- text fields ------------------------------------------------------------
//
// A refused text turns the label red, leaves the stored value as it was and
// keeps Save off until the field is valid again. Port and time-out are
// 16-bit numbers: larger ones are refused, never stored cut.

void MainWindow::rdauNPSHostChanged(const QString& p_new_val)
{
    // Only an empty host is refused; other text is stored as typed, without a check of its form.
    // This path returns early, so it turns Save off itself.
    if (p_new_val.isEmpty()) {
        rdauSetInputValid(NpsInputHost, false);
        setSaveEnabled(false);
        return;
    }
    // The mark is cleared before Save is evaluated again, because Save stays off while a field
    // holds rejected input.
    rdauSetInputValid(NpsInputHost, true);
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setNpsServer(p_new_val);
    rdauReevaluateSave();
}

void MainWindow::rdauNPSPortChanged(const QString& p_new_val)
{
    quint32 port = 0;
    // The check against 65535 comes before the cast, which would otherwise turn 70000 into 4464
    // (70000 - 65536) without notice.
    if (!rdauReadNumberInput(p_new_val, 1, kMaxUInt16, NpsInputPort, &port))
        return;
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setNpsPort(static_cast<quint16>(port));
    rdauReevaluateSave();
}

void MainWindow::rdauNPSTimeOutChanged(const QString& p_new_val)
{
    quint32 timeout = 0;
    // The same limit as for the port: 65536 would be cut to 0 by the cast below.
    if (!rdauReadNumberInput(p_new_val, 1, kMaxUInt16, NpsInputTimeout, &timeout))
        return;
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setNpsTimeout(static_cast<quint16>(timeout));
    rdauReevaluateSave();
}

void MainWindow::rdauNPSRelaxTimeChanged(const QString& p_new_val)
{
    quint32 minutes = 0;
    // The setter takes a signed 32-bit number, so the limit is 2147483647; one more would become
    // negative in the cast.
    if (!rdauReadNumberInput(p_new_val, 1, kMaxInt32, NpsInputRelaxedTime, &minutes))
        return;
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setNpsRelaxedMFATime(static_cast<qint32>(minutes));
    rdauReevaluateSave();
}

void MainWindow::rdauNPSSecretChanged(const QString& p_new_val)
{
    // No text is refused here: an empty secret is stored too and does not hold Save back.
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setNpsSecret(p_new_val);
    rdauReevaluateSave();
}

// ---- users and groups -------------------------------------------------------

void MainWindow::rdauNPSUserGroupsSelectionChanged(const QItemSelection& p_selection)
{
    // The selection handed in holds only the newly selected entries. In a single-selection list
    // that is enough: moving to another row brings that row, and clearing the selection brings
    // nothing.
    ui->npsUserGroupsRemove->setEnabled(!p_selection.isEmpty());
}

void MainWindow::rdauNPSAddUserGroups()
{
    const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig();
    UserGroupSelectionDialog picker(kPickUsersAndGroups, true, this, Qt::WindowFlags());
    picker.init();
    // The picker opens even without a configuration; its result is then dropped, as it is on
    // Cancel.
    if (picker.exec() != QDialog::Accepted || !config)
        return;
    QStringList names = config->npsUserGroups();
    for (const auto& picked : picker.selectedUserGroups()) {
        const QString name = picked.nameResolved();
        // The comparison ignores case and runs against the growing list, so duplicates within one
        // pick are dropped as well. With "A" stored and "B", "C", "a" picked, the list becomes
        // "C", "B", "A".
        if (name.isEmpty() || names.contains(name, Qt::CaseInsensitive))
            continue;
        // The last one picked comes first.
        names.prepend(name);
    }
    config->setNpsUserGroups(names);
    m_rdau->npsUserGroupsModel->setStringList(names);
    if (ui->npsUserGroupsList->model() != m_rdau->npsUserGroupsModel)
        ui->npsUserGroupsList->setModel(m_rdau->npsUserGroupsModel);
    // The reset dropped the selection without telling.
    ui->npsUserGroupsRemove->setEnabled(false);
    rdauReevaluateSave();
}

void MainWindow::rdauNPSRemoveUserGroups()
{
    const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig();
    if (!config)
        return;
    QStringList names = config->npsUserGroups();
    const QModelIndexList selected = ui->npsUserGroupsList->selectionModel()
        ? ui->npsUserGroupsList->selectionModel()->selectedIndexes()
        : QModelIndexList();
    // The context menu enables Delete by the current index, not by the selection, so the selection
    // may be empty here; the list is then written back unchanged.
    if (!selected.isEmpty()) {
        // Exactly the selected entry: names that differ only in case stay.
        const QString name = m_rdau->npsUserGroupsModel->data(selected.first(), Qt::DisplayRole).toString();
        names.removeOne(name);
    }
    config->setNpsUserGroups(names);
    m_rdau->npsUserGroupsModel->setStringList(names);
    if (ui->npsUserGroupsList->model() != m_rdau->npsUserGroupsModel)
        ui->npsUserGroupsList->setModel(m_rdau->npsUserGroupsModel);
    ui->npsUserGroupsRemove->setEnabled(false);
    rdauReevaluateSave();
}

void MainWindow::rdgwNPSUserGroupsContextMenu(const QPoint& /*p_widgetXY*/)
{
    // The scoped pointer deletes the menu when the method returns; with the window as its only
    // owner, each request would leave one more menu behind until the window closes.
    QScopedPointer<QMenu> menu(new QMenu(this));
    m_rdau->npsDeleteAction->setEnabled(ui->npsUserGroupsList->currentIndex().isValid());
    menu->addAction(m_rdau->npsAddAction);
    menu->addAction(m_rdau->npsDeleteAction);
    menu->exec(QCursor::pos());
}

} // namespace veltrano::gui
