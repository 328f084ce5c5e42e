// The Logon Hours tab: the switch of logon-hours protection and the rules per
// user or group, edited in the logon-hours dialog, and the check of the hours
// that take effect for a user.

#include "logonhourstab.h"

#include "logonhourstab_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "listmenu.h"
#include "columnfit.h"
#include "rowactions.h"
#include "logonhoursdialog.h"
#include "logonhoursinfodialog.h"
#include "mytableview.h"
#include "security/QLogonHoursModel.h"
#include "ui_logonhourstab.h"
#include "servertext.h"
#include "usergroupselectiondialog.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QSignalBlocker>

namespace veltrano::gui::security {

using veltrano::data::security::QLogonHours;
using veltrano::data::security::QLogonHoursFilterProxyModel;
using veltrano::data::security::QLogonHoursModel;
using veltrano::data::security::QLogonHoursPtr;

namespace {

// Object types of the user and group picker.
constexpr int kPickUsers = 1;
constexpr int kPickUsersAndGroups = 3;
// Type of a resolved name that is a group.
constexpr int kGroupType = 2;

// A rule for an account that has none yet: always allowed, with working
// hours preset for when the administrator chooses custom hours.
QLogonHoursPtr defaultRule(const QString& name, bool isGroup)
{
    QLogonHoursPtr rule(new QLogonHours);
    rule->setLastUpdated(0);
    rule->setName(name);
    rule->setIsGroup(isGroup);
    rule->setLogonType(QLogonHours::AlwaysAllowed);
    rule->setDisconnectAfterHours(false);
    for (int day = 0; day < QLogonHours::DaysPerWeek; ++day) {
        const auto weekday = QLogonHours::Weekday(day);
        rule->setDayEnabled(weekday, weekday <= QLogonHours::Friday);
        rule->setDayFromTime(weekday, QTime(7, 0));
        rule->setDayToTime(weekday, QTime(18, 0));
    }
    return rule;
}

} // namespace

LogonHoursTab::LogonHoursTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::LogonHoursTab>())
{
    setObjectName(QStringLiteral("bastorinLogonHoursTab"));
}

LogonHoursTab::~LogonHoursTab() = default;

void LogonHoursTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_logonhourstab);
    auto* form = ui();
    connect(form->bastorinLogonHoursEnableGroupBox, &QGroupBox::toggled, this, &LogonHoursTab::rdsecLogonHoursEnabled);
    MyTableView* view = form->bastorinLogonHoursListView;
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &LogonHoursTab::rdsecLogonHoursContextMenu);
    connect(form->bastorinLogonHoursAddPushButton, &QPushButton::clicked, this, &LogonHoursTab::rdsecLogonHoursAdd);
    connect(form->bastorinLogonHoursEditPushButton, &QPushButton::clicked, this, &LogonHoursTab::rdsecLogonHoursEdit);
    connect(form->bastorinLogonHoursRemovePushButton, &QPushButton::clicked, this,
            &LogonHoursTab::rdsecLogonHoursRemove);
    connect(view, &QAbstractItemView::doubleClicked, this, &LogonHoursTab::rdsecLogonHoursEdit);
    m_rdsecLogonHoursAddAction = new QAction(tr("Add"), this);
    m_rdsecLogonHoursEditAction = new QAction(tr("Edit"), this);
    m_rdsecLogonHoursDeleteAction = new QAction(tr("Deletes"), this);
    connect(m_rdsecLogonHoursAddAction, &QAction::triggered, this, &LogonHoursTab::rdsecLogonHoursAdd);
    connect(m_rdsecLogonHoursEditAction, &QAction::triggered, this, &LogonHoursTab::rdsecLogonHoursEdit);
    connect(m_rdsecLogonHoursDeleteAction, &QAction::triggered, this, &LogonHoursTab::rdsecLogonHoursRemove);
    // Return edits, Delete deletes the selected rows; the menu names the keys.
    addRowKeys(view, m_rdsecLogonHoursEditAction, m_rdsecLogonHoursDeleteAction);

    m_rdsecLogonHoursModel =
        new QLogonHoursModel(QList<QLogonHoursPtr>(), this, host().dialogParent()->devicePixelRatioF());
    m_rdsecLogonHoursProxyModel = new QLogonHoursFilterProxyModel(this);
    m_rdsecLogonHoursProxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_rdsecLogonHoursProxyModel->setSourceModel(m_rdsecLogonHoursModel);
    view->setModel(m_rdsecLogonHoursProxyModel);
    // Later fills keep the column and order the administrator sorted by.
    // Through the view, so that the header's indicator agrees.
    view->sortByColumn(0, Qt::AscendingOrder);
    // Without a session the list shows its columns as they fit; a session's
    // rules come with the refill that follows the build.
    if (!host().sessionLoaded())
        rdsecUpdateLogonHoursList();
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LogonHoursTab::rdsecLogonHoursSelectionChanged);
    enableWithSelection(view, {form->bastorinLogonHoursRemovePushButton, form->bastorinLogonHoursEditPushButton});
    connect(form->bastorinLogonHoursShowLogonHoursPushButton, &QPushButton::clicked, this,
            &LogonHoursTab::rdsecLogonHoursCheckUser);
    // The summary is rich text with the names escaped.
    form->bastorinLogonHoursInfoLabel->setTextFormat(Qt::RichText);
}

void LogonHoursTab::refill()
{
    if (context()->isBastorinSupported())
        updateConfig();
}

void LogonHoursTab::updateConfig()
{
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;
    {
        const QSignalBlocker blocker(ui()->bastorinLogonHoursEnableGroupBox);
        ui()->bastorinLogonHoursEnableGroupBox->setChecked(config->logonHoursEnabled());
    }
    rdsecUpdateLogonHoursList();
}

void LogonHoursTab::sessionEnded()
{
    m_rdsecLogonHoursModel->setList({});
    ui()->bastorinLogonHoursInfoLabel->setText(tr("Select a user or a group."));
    noteServerText(ui()->bastorinLogonHoursInfoLabel, QString());
}

void LogonHoursTab::rdsecUpdateLogonHoursList()
{
    MyTableView* view = ui()->bastorinLogonHoursListView;
    const auto config = context()->rdsecServerConfig();
    // The model keeps the selection on its rules; a rule gone from the list
    // (one added since a reload) leaves no other row selected in its place.
    m_rdsecLogonHoursModel->setList(config ? config->logonHours() : QList<QLogonHoursPtr>());
    fitColumnsToContents(view, 0);
    view->horizontalHeader()->setStretchLastSection(true);
    // A row kept across the refill sends no selection signal, but its rule
    // may have changed (an edit changes it in place): the buttons and the
    // summary follow the rows selected now.
    rdsecLogonHoursSelectionChanged(view->selectionModel()->selection(), QItemSelection());
}

QLogonHoursPtr LogonHoursTab::selectedLogonHours() const
{
    const QModelIndex source = selectedSourceIndex(ui()->bastorinLogonHoursListView, m_rdsecLogonHoursProxyModel);
    if (!source.isValid())
        return QLogonHoursPtr();
    return m_rdsecLogonHoursModel->data(source, QLogonHoursModel::RuleRole).value<QLogonHoursPtr>();
}

void LogonHoursTab::rdsecLogonHoursEnabled(bool checked)
{
    if (const auto config = context()->rdsecServerConfig())
        config->setLogonHoursEnabled(checked);
    host().updateSaveEnabled();
}

void LogonHoursTab::rdsecLogonHoursSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    auto* form = ui();
    updateSelectionButtons(form->bastorinLogonHoursListView);
    // The summary follows the rule an edit would open: a row deselected by
    // a Ctrl+click leaves another selected one to describe.
    // A long account name shows its start there, its length noted.
    if (const QLogonHoursPtr rule = selectedLogonHours()) {
        form->bastorinLogonHoursInfoLabel->setText(LogonHoursInfoDialog::describeLogonHours(rule));
        noteServerText(form->bastorinLogonHoursInfoLabel, rule->name());
    } else {
        form->bastorinLogonHoursInfoLabel->setText(tr("Select a user or a group."));
        noteServerText(form->bastorinLogonHoursInfoLabel, QString());
    }
}

void LogonHoursTab::rdsecLogonHoursAdd()
{
    UserGroupSelectionDialog picker(kPickUsersAndGroups, false, host().dialogParent());
    picker.init();
    if (picker.exec() != QDialog::Accepted)
        return;
    const auto config = context()->rdsecServerConfig();
    const auto picked = picker.selectedUserGroups();
    if (!config || picked.isEmpty() || picked.first().nameResolved().isEmpty())
        return;
    const QString name = picked.first().nameResolved();
    const bool isGroup = picked.first().type() == kGroupType;

    // One rule per name: an account that has one (a deleted one too) edits it.
    QList<QLogonHoursPtr> list = config->logonHours();
    QLogonHoursPtr existing;
    for (const QLogonHoursPtr& rule : qAsConst(list)) {
        if (rule->name() == name) {
            existing = rule;
            break;
        }
    }
    const QLogonHoursPtr edited = existing ? QLogonHoursPtr(new QLogonHours(*existing)) : defaultRule(name, isGroup);
    LogonHoursDialog dialog(edited.data(), host().dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (existing) {
        // The account's rule as it was, listed: an untouched OK marks
        // nothing. A deleted one comes back, changed or not.
        if (existing->lastUpdated() >= 0 && *edited == *existing)
            return;
        *existing = *edited;
        existing->setLastUpdated(0);
    } else {
        list.append(edited);
    }
    config->setLogonHours(list);
    rdsecUpdateLogonHoursList();
    host().updateSaveEnabled();
}

void LogonHoursTab::rdsecLogonHoursEdit()
{
    const QLogonHoursPtr rule = selectedLogonHours();
    if (!rule)
        return;
    QLogonHours copy(*rule);
    LogonHoursDialog dialog(&copy, host().dialogParent());
    if (dialog.exec() != QDialog::Accepted || copy == *rule)
        return;
    *rule = copy;
    rule->setLastUpdated(0);
    rdsecUpdateLogonHoursList();
    host().updateSaveEnabled();
}

void LogonHoursTab::rdsecLogonHoursRemove()
{
    QList<QLogonHoursPtr> rules;
    for (const QModelIndex& index : selectedRowIndexes(ui()->bastorinLogonHoursListView)) {
        const QModelIndex source = m_rdsecLogonHoursProxyModel->mapToSource(index);
        if (const auto rule = m_rdsecLogonHoursModel->data(source, QLogonHoursModel::RuleRole).value<QLogonHoursPtr>())
            rules.append(rule);
    }
    if (rules.isEmpty())
        return;
    const SelectionClearedAfterDelete cleared(ui()->bastorinLogonHoursListView);
    for (const QLogonHoursPtr& rule : qAsConst(rules))
        rule->setLastUpdated(-1);
    rdsecUpdateLogonHoursList();
    host().updateSaveEnabled();
}

void LogonHoursTab::rdsecLogonHoursContextMenu(const QPoint&)
{
    QMenu menu(host().dialogParent());
    const bool onRow = hasSelectedRow(ui()->bastorinLogonHoursListView);
    m_rdsecLogonHoursEditAction->setEnabled(onRow);
    m_rdsecLogonHoursDeleteAction->setEnabled(onRow);
    menu.addAction(m_rdsecLogonHoursAddAction);
    menu.addAction(m_rdsecLogonHoursEditAction);
    menu.addAction(m_rdsecLogonHoursDeleteAction);
    execListMenu(menu, ui()->bastorinLogonHoursListView);
}

void LogonHoursTab::rdsecLogonHoursCheckUser()
{
    UserGroupSelectionDialog picker(kPickUsers, false, host().dialogParent());
    picker.init();
    if (picker.exec() != QDialog::Accepted)
        return;
    const auto picked = picker.selectedUserGroups();
    if (picked.isEmpty())
        return;
    const QString userName = picked.first().nameResolved();
    QLogonHoursPtr result;
    QStringList groups;
    // The server evaluates the rules as the console holds them now.
    if (!context()->rdsecCheckLogonHoursForUser(userName, result, groups)) {
        // A failed call ended the session and said why; a check the server
        // could not make (an account it does not know) has no result to show.
        if (context()->isLoggedIn()) {
            // The name is the one the server resolved: shown as it stands.
            QMessageBox box(QMessageBox::Warning, tr("Check Logon Hours"),
                            tr("The server could not check the logon hours of \"%1\". No result is shown.")
                                .arg(userName),
                            QMessageBox::Ok, host().dialogParent());
            box.setTextFormat(Qt::PlainText);
            box.exec();
        }
        return;
    }
    const auto config = context()->rdsecServerConfig();
    LogonHoursInfoDialog dialog(userName, groups, result, config ? config->logonHours() : QList<QLogonHoursPtr>(),
                                host().dialogParent());
    dialog.exec();
}

} // namespace veltrano::gui::security
