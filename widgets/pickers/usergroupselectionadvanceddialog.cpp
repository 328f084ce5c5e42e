/*
 * Searches a domain for users or groups and gathers the picked results in m_selection, as names
 * joined by semicolons. init() fills the form and builds the models, so it has to run before a
 * search does anything. search() puts its results into m_model, the view shows them through a
 * sorting proxy, and selectionChanged() rebuilds m_selection from the picked rows and has
 * updateOkButton() tell what is still lacking. Credentials typed after a refused search are kept
 * per location until the dialog closes. The derived class supplies the domains and the search
 * itself from the application context.
 */
#include "usergroupselectionadvanceddialog.h"

#include "AppContextQuorvaneAdmin.h"
#include "QueryPermission.h"
#include "SecretText.h"
#include "closeifsessionended.h"
#include "directory/QUserGroupInfoModel.h"
#include "firstrowkeys.h"
#include "refusalline.h"
#include "ui_usergroupselectionadvanceddialog.h"
#include "servertext.h"
#include "usergrouppassworddialog.h"
#include "rowactions.h"
#include "tableviews.h"
#include "dialogflags.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>

namespace veltrano::gui {

using veltrano::user::QDomainInfo;
using veltrano::user::QUserGroupInfo;
using veltrano::user::QUserGroupInfoModel;

UserGroupSelectionAdvancedDialogBase::UserGroupSelectionAdvancedDialogBase(QString location, int objectType,
                                                                           bool multiSelection, QWidget* parent,
                                                                           Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_objectType(objectType)
    , m_location(std::move(location))
    , m_multiSelection(multiSelection)
    , m_ui(std::make_unique<Ui::UserGroupSelectionAdvancedDialog>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(m_ui->oKButton, &QPushButton::clicked, this, &UserGroupSelectionAdvancedDialogBase::save);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &UserGroupSelectionAdvancedDialogBase::cancel);
    connect(m_ui->searchButton, &QPushButton::clicked, this, &UserGroupSelectionAdvancedDialogBase::search);
    m_refusal = std::make_unique<RefusalLine>(this, m_ui->oKButton);

    // Room for a name of some length beside the match mode, and for a
    // handful of results without scrolling.
    const QFontMetrics metrics = fontMetrics();
    m_ui->searchFilterLineEdit->setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('x')) * 24);
    if (auto* row = qobject_cast<QBoxLayout*>(m_ui->frame->layout()))
        row->setStretchFactor(m_ui->searchFilterLineEdit, 1);
    // Seven rows, each at least the 32 pixels init() gives a row: a font 16 high yields max(32,
    // 24) * 7 = 224, one 30 high yields 38 * 7 = 266.
    m_ui->userGroupTableView->setMinimumHeight(qMax(32, metrics.height() + 8) * 7);
}

UserGroupSelectionAdvancedDialogBase::~UserGroupSelectionAdvancedDialogBase()
{
    // For a dialog destroyed without passing through done(); after done() there is nothing left to
    // wipe.
    forgetCredentials();
}

// Not part of the constructor: getDomains() is answered by the derived class, which a call from
// the base constructor would not reach.
void UserGroupSelectionAdvancedDialogBase::init()
{
    const QList<QDomainInfo> domains = getDomains();
    int current = -1;
    for (int i = 0; i < domains.size(); ++i) {
        const QDomainInfo& domain = domains.at(i);
        const QString name = domain.localDomain() ? domain.netBiosName() : domain.dnsName();
        addServerItem(m_ui->locationComboBox, name, name);
        // Either name of a domain may have been given as the location, in any case. The last match
        // wins; without one, current stays -1 and the box shows no location.
        if (m_location.compare(domain.netBiosName(), Qt::CaseInsensitive) == 0
            || m_location.compare(domain.dnsName(), Qt::CaseInsensitive) == 0)
            current = i;
    }
    m_ui->locationComboBox->setCurrentIndex(current);

    updateOkButton();

    QString typeText;
    switch (m_objectType) {
    case 1: typeText = tr("Users"); break;
    case 2: typeText = tr("Groups"); break;
    case 3: typeText = tr("Users and Groups"); break;
    default: break;
    }
    m_ui->objectTypeEdit->setText(typeText);
    setWindowTitle(tr("Select ") + typeText);

    // search() reads the mode from the item's data, so the entries can be reordered or translated
    // without changing what is searched.
    m_ui->searchOptionComboBox->addItem(tr("Contains"), int(Contains));
    m_ui->searchOptionComboBox->addItem(tr("Starts with"), int(StartsWith));
    m_ui->searchOptionComboBox->addItem(tr("Ends with"), int(EndsWith));
    m_ui->searchOptionComboBox->addItem(tr("Exactly"), int(Exactly));
    m_ui->searchOptionComboBox->setCurrentIndex(0);

    m_model = new QUserGroupInfoModel(QList<QUserGroupInfo>(), this, devicePixelRatioF());
    m_proxyModel = new QSortFilterProxyModel(this);
    m_proxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_proxyModel->setSourceModel(m_model);

    QTableView* view = m_ui->userGroupTableView;
    view->setModel(m_proxyModel);
    // No menu on a right click (nothing is connected to it).
    setUpTableView(view, m_multiSelection ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Set while the model is still empty: the proxy sorts later results the same way until a
    // header click changes the order.
    view->sortByColumn(0, Qt::AscendingOrder);
    view->verticalHeader()->setMinimumSectionSize(32);
    view->verticalHeader()->setDefaultSectionSize(32);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->setShowGrid(false);

    // Has to follow setModel(), which gives the view a new selection model; a connection made
    // earlier would stay with the old one.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &UserGroupSelectionAdvancedDialogBase::selectionChanged);
    connect(view, &QAbstractItemView::doubleClicked, this, &UserGroupSelectionAdvancedDialogBase::doubleSelected);
}

void UserGroupSelectionAdvancedDialogBase::search()
{
    if (!m_model)
        return;
    // Each round reads the form again and searches; a refusal asks for credentials and starts
    // another round. A first search thus goes out with empty credentials, and wrong ones are asked
    // for again. The loop ends with a result or when the user cancels the question, which leaves
    // the old rows and picks as they were.
    for (;;) {
        const auto filterOption = static_cast<uint8_t>(m_ui->searchOptionComboBox->currentData(Qt::UserRole).toUInt());
        const QString filter = m_ui->searchFilterLineEdit->text();
        const QString domain = m_ui->locationComboBox->currentData(Qt::UserRole).toString();
        // Only what was given for this location goes with its search.
        const DirectoryCredentials given = m_credentials.value(domain.toLower());
        try {
            // This call may close the dialog when the session has ended, and done() then empties
            // m_credentials while the search is still under way; the arguments come from a copy
            // and do not depend on it.
            const QList<QUserGroupInfo> found
                = searchUserGroups(domain, given.username, given.password, filter, filterOption, m_objectType);
            m_model->setUserGroups(found);
            // A reset drops the view's selection without telling anyone; the
            // names picked among the old rows must not outlive them.
            m_selection.clear();
            m_picked = false;
            // Set for an empty result too, so that the reason shown changes from "search first" to
            // "found nothing".
            m_searched = true;
            updateOkButton();
            break;
        } catch (const QueryPermission&) {
            UserGroupPasswordDialog credentials(domain, this, Qt::WindowFlags());
            if (credentials.exec() != QDialog::Accepted)
                break;
            // Keyed in lower case like the lookup above, so "Lab.Local" and "lab.local" share one
            // entry; refused credentials are overwritten.
            DirectoryCredentials& kept = m_credentials[domain.toLower()];
            kept.username = credentials.username();
            kept.password = credentials.password();
        }
    }
    // The credentials stay for every later search of this location in this
    // dialog; they are wiped when it closes.
}

void UserGroupSelectionAdvancedDialogBase::selectionChanged(const QItemSelection& selected,
                                                            const QItemSelection& deselected)
{
    Q_UNUSED(deselected);
    // Built anew from the whole selection, since the signal carries only the difference. The rows
    // are the proxy's and must be mapped before m_model is asked: picking "anna" and "ben" gives
    // "anna;ben".
    QStringList names;
    const QModelIndexList rows = m_ui->userGroupTableView->selectionModel()->selectedRows(0);
    for (const QModelIndex& row : rows) {
        const QModelIndex source = m_proxyModel->mapToSource(row);
        names << m_model->data(source, Qt::UserRole).toString();
    }
    m_selection = names.join(QLatin1Char(';'));
    // OK follows a pick: a change that only took rows out leaves it off.
    m_picked = !selected.isEmpty();
    // With two rows picked, a Ctrl+click that takes one out leaves a name in m_selection but
    // m_picked false, so a reason is shown again.
    updateOkButton();
}

// An empty reason means that a pick stands. Otherwise the text also goes to the widget where the
// user can act on it: the search field before a search or after an empty one, the table once it
// has rows. The other widget is given an empty text, so that no old reason stays there.
void UserGroupSelectionAdvancedDialogBase::updateOkButton()
{
    QString reason;
    if (m_selection.isEmpty() || !m_picked) {
        if (!m_searched)
            reason = tr("Search for a name, then pick an entry of the list.");
        else if (!m_model || m_model->rowCount() == 0)
            reason = tr("The search found nothing: change the name or the location and search again.");
        else
            reason = m_multiSelection ? tr("Pick one or more entries of the list.") : tr("Pick an entry of the list.");
    }
    m_refusal->show(reason);
    const bool aboutTheList = m_searched && m_model && m_model->rowCount() > 0;
    m_fieldReasons.tell(m_ui->searchFilterLineEdit, aboutTheList ? QString() : reason);
    m_fieldReasons.tell(m_ui->userGroupTableView, aboutTheList ? reason : QString());
}

void UserGroupSelectionAdvancedDialogBase::doubleSelected()
{
    if (!m_proxyModel)
        return;
    // An invalid index maps to an invalid one, so the check below also covers the case of no
    // selected row.
    const QModelIndex source = m_proxyModel->mapToSource(selectedRowIndex(m_ui->userGroupTableView));
    if (!source.isValid())
        return;
    // Replaces whatever was gathered: a double click takes this one row, even where several may be
    // picked.
    m_selection = m_model->data(source, Qt::UserRole).toString();
    accept();
}

void UserGroupSelectionAdvancedDialogBase::save()
{
    // Nothing is left to collect, as m_selection follows each change of the selection.
    accept();
}

void UserGroupSelectionAdvancedDialogBase::cancel()
{
    reject();
}

// QDialog's accept() and reject() both end here, so the wiping needs no other place while the
// dialog is being closed.
void UserGroupSelectionAdvancedDialogBase::done(int result)
{
    // Closed in any way (OK, Cancel, a double click, Escape, the end of the
    // session): nothing later searches with the credentials.
    forgetCredentials();
    QDialog::done(result);
}

void UserGroupSelectionAdvancedDialogBase::forgetCredentials()
{
    // Overwritten where this dialog holds the only copy, then released.
    for (auto it = m_credentials.begin(); it != m_credentials.end(); ++it) {
        // Pointers, because a list of QString values would hold copies, and wiping those would
        // leave the stored strings untouched.
        for (QString* secret : {&it->username, &it->password})
            veltrano::data::wipeSecret(*secret);
    }
    m_credentials.clear();
}

UserGroupSelectionAdvancedDialog::UserGroupSelectionAdvancedDialog(QString location, int objectType,
                                                                   bool multiSelection, QWidget* parent,
                                                                   Qt::WindowFlags flags)
    : UserGroupSelectionAdvancedDialogBase(std::move(location), objectType, multiSelection, parent, flags)
{
}

QList<QDomainInfo> UserGroupSelectionAdvancedDialog::getDomains()
{
    return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->getDomainsInfo();
}

QList<QUserGroupInfo> UserGroupSelectionAdvancedDialog::searchUserGroups(QString domain, QString username,
                                                                        QString password, QString filter,
                                                                        uint8_t filterOption, int objectType)
{
    const auto found = veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->getUserGroupsInfo(
        domain, username, password, filter, filterOption, objectType);
    // Rejects this dialog, and the dialogs directly above it in the parent chain, if the call
    // ended the session. The result is still returned, and search() fills the model of the dialog
    // just closed.
    closeIfSessionEnded(this);
    return found;
}

} // namespace veltrano::gui
