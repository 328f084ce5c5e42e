/*
 * Edits one group through a pointer the dialog does not own. The constructor fills the fields and
 * the member table first and connects the signals afterwards, because the slots rely on the models
 * and the refusal line being there. addUser() and removeUser() change the group's member names and
 * then call updateUsersView(), which asks the context for the matching users again and refills the
 * table. The name is checked while it is typed, and save() writes it together with the description
 * when OK is clicked.
 */
#include "qvumgroup.h"

#include "AppContextQuorvaneAdmin.h"
#include "accountlists.h"
#include "accountnames.h"
#include "qvumusergroupselection.h"
#include "refusalline.h"
#include "ui_qvumgroup.h"
#include "dialogflags.h"
#include "rowactions.h"
#include "tableviews.h"
#include "storedtext.h"

#include <QHeaderView>
#include <QPushButton>

namespace veltrano::gui::qvusermanagement {

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::user::QUserGroupInfoResolved;
using veltrano::user::management::QQVGroup;
using veltrano::user::management::QQVUserFilterProxyModel;
using veltrano::user::management::QQVUserModel;
using veltrano::user::management::QQVUserPtr;

// The group must outlive the dialog, which reads and writes it through the bare pointer until it
// closes.
qvumGroup::qvumGroup(QQVGroup* group, bool isNew, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::qvumGroupGui>())
    , m_group(group)
    , m_isNew(isNew)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(m_ui->qvumGroupButtonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &qvumGroup::acceptInput);
    connect(m_ui->qvumGroupButtonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &qvumGroup::cancelInput);

    showStoredText(m_ui->qvumGroupNameLineEdit, m_group->name());
    // A stored description longer than the field takes when typed comes back whole.
    showStoredText(m_ui->qvumGroupDescriptionLineEdit, m_group->description());
    m_ui->qvumGroupNameLineEdit->setEnabled(m_isNew);

    // Has to run before selectionModel() is used below: the view has no selection model until a
    // model is set.
    updateUsersView();

    QTableView* table = m_ui->userGroupTableView;
    // No menu on a right click (nothing is connected to it).
    setUpTableView(table, QAbstractItemView::ExtendedSelection);

    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &qvumGroup::userSelectionChanged);
    connect(m_ui->qvumGroupUsersAddPushButton, &QPushButton::clicked, this, &qvumGroup::addUser);
    connect(m_ui->qvumGroupUsersRemovePushButton, &QPushButton::clicked, this, &qvumGroup::removeUser);
    m_ui->qvumGroupUsersRemovePushButton->setEnabled(false);

    // Connected only after the stored name went into the field: checkInputUser() uses m_refusals,
    // which does not exist until the next statement.
    connect(m_ui->qvumGroupNameLineEdit, &QLineEdit::textChanged, this, &qvumGroup::checkInputUser);
    m_refusals = std::make_unique<FieldRefusals>(m_ui->qvumGroupButtonBox->button(QDialogButtonBox::Ok),
                                                 std::initializer_list<QLabel*>{m_ui->qvumGroupNameErrorLabel});
    // The check at the start gives a new group's empty name its message before anything is typed.
    // It is left out for an existing group, whose own name is already in the cache and would be
    // refused as taken.
    if (m_isNew) {
        m_ui->qvumGroupNameLineEdit->setFocus();
        checkInputUser(m_ui->qvumGroupNameLineEdit->text());
    }
}

qvumGroup::~qvumGroup()
{
    // The view goes with the form after this body; it lets go of the proxy first.
    m_ui->userGroupTableView->setModel(nullptr);
}

// The text is trimmed before it is judged, so a name of blanks alone counts as empty. An empty
// message means that the name is accepted.
void qvumGroup::checkInputUser(const QString& text)
{
    const QString message = accountNameMessage(text, {tr("Groupname cannot be empty!"),
                                                      tr("Groupname contains a forbidden char!"),
                                                      tr("Groupname cannot end with '.' !")});
    m_refusals->show(m_ui->qvumGroupNameErrorLabel, message);
    m_fieldReasons.tell(m_ui->qvumGroupNameLineEdit, message);
}

void qvumGroup::save()
{
    // The name is stored in the form in which it was checked: " staff " becomes "staff". An
    // existing group's name is not written at all.
    if (m_isNew)
        m_group->setName(storedAccountName(m_ui->qvumGroupNameLineEdit->text()));
    m_group->setDescription(m_ui->qvumGroupDescriptionLineEdit->text());
}

void qvumGroup::acceptInput()
{
    save();
    accept();
}

// Takes nothing back: members added or removed so far stay changed in the group, so the caller
// must drop it.
void qvumGroup::cancelInput()
{
    reject();
}

void qvumGroup::updateUsersView()
{
    // The lookup gets a copy, since a shared pointer made around m_group itself would delete a
    // group that the dialog does not own.
    m_members = AppContextQuorvaneAdmin::instance()->qvumGroupMembers(QSharedPointer<QQVGroup>::create(*m_group));
    // Model and proxy are made once and refilled later, so the view keeps the selection model that
    // the constructor connected to.
    if (!m_model) {
        m_model = new QQVUserModel(m_members, this, devicePixelRatioF());
        m_proxy = new QQVUserFilterProxyModel(this);
        m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
        m_proxy->setSourceModel(m_model);
    } else {
        m_model->setList(m_members);
    }
    QTableView* table = m_ui->userGroupTableView;
    table->setModel(m_proxy);
    // The first column is the icon: the members stand in the cache's order,
    // with no sort indicator.
    showInModelOrder(table);
    table->horizontalHeader()->setStretchLastSection(true);
    // The cast drops the fraction: 38 pixels at a ratio of 1, 47 at 1.25 and 57 at 1.5.
    table->setColumnWidth(0, static_cast<int>(usermanagement::kAccountIconColumnWidth * devicePixelRatioF()));
}

void qvumGroup::userSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    Q_UNUSED(selected);
    Q_UNUSED(deselected);
    // Remove acts on the rows selected now, whatever this change added.
    const QModelIndex source = m_proxy->mapToSource(selectedRowIndex(m_ui->userGroupTableView));
    // The button needs a row that maps to a model entry holding a user; with no such row,
    // removeUser() would have nothing to remove.
    m_ui->qvumGroupUsersRemovePushButton->setEnabled(
        source.isValid() && !m_model->data(source, QQVUserModel::EntryRole).value<QQVUserPtr>().isNull());
}

void qvumGroup::addUser()
{
    qvumUserGroupSelectionDialog picker(1, true, this, Qt::WindowFlags());
    picker.init();
    if (picker.exec() != QDialog::Accepted)
        return;
    for (const QUserGroupInfoResolved& entry : picker.selectedUserGroups()) {
        // "DOMAIN\user": the user's name as stored.
        const QStringList parts = entry.nameResolved().split(QLatin1Char('\\'), Qt::SkipEmptyParts);
        // "CORP\anna" gives the parts "CORP" and "anna", and "anna" is added. A name without a
        // backslash is its own last part, and an empty one has no parts and is skipped.
        if (!parts.isEmpty())
            m_group->addGroupUser(parts.last());
    }
    updateUsersView();
}

void qvumGroup::removeUser()
{
    const QModelIndexList rows = m_ui->userGroupTableView->selectionModel()->selectedRows(0);
    // The users are collected before anything is removed, so a row that fails to map ends the slot
    // with the group unchanged.
    QList<QQVUserPtr> users;
    for (const QModelIndex& row : rows) {
        const QModelIndex source = m_proxy->mapToSource(row);
        if (!source.isValid())
            return;
        if (const auto user = m_model->data(source, QQVUserModel::EntryRole).value<QQVUserPtr>())
            users << user;
    }
    // A member is listed when its name matches the user's ignoring letter
    // case; it leaves the same way, whatever case the member name has.
    for (const QQVUserPtr& user : qAsConst(users)) {
        for (const QString& member : m_group->groupUsers()) {
            if (member.compare(user->name(), Qt::CaseInsensitive) == 0)
                m_group->removeGroupUser(member);
        }
    }
    updateUsersView();
}

} // namespace veltrano::gui::qvusermanagement
