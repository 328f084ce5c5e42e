/*
 * Shows the cached users in a table, narrows them by name on request and keeps the uid of the
 * chosen row for the caller. The table reads through a sort proxy over a model that starts with
 * the whole cached list; a search swaps the model's list and leaves the cache alone. OK and a
 * double click both end in save(), which stores the uid and then accepts.
 */
#include "qvumuserselection.h"

#include "AppContextQuorvaneAdmin.h"
#include "accountlists.h"
#include "accountnames.h"
#include "ui_qvumuserselection.h"
#include "dialogflags.h"
#include "rowactions.h"
#include "tableviews.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>

namespace veltrano::gui::qvusermanagement {

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::user::management::QQVUserModel;
using veltrano::user::management::QQVUserPtr;

namespace {

constexpr int kRowHeight = 32;

} // namespace

qvumUserSelection::qvumUserSelection(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::qvumUserSelectionGui>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(m_ui->qvumUserSelectionOKButton, &QPushButton::clicked, this, &qvumUserSelection::save);
    connect(m_ui->qvumUserSelectionCancelButton, &QPushButton::clicked, this, &qvumUserSelection::cancel);
    connect(m_ui->qvumUserSelectionSearchButton, &QPushButton::clicked, this, &qvumUserSelection::search);
    m_ui->qvumUserSelectionOKButton->setEnabled(false);

    QComboBox* options = m_ui->qvumUserSelectionSearchComboBox;
    // Each entry carries its match mode as item data, so search() does not depend on the
    // translated text or the entry's position.
    options->addItem(tr("Contains"), int(Contains));
    options->addItem(tr("Starts with"), int(StartsWith));
    options->addItem(tr("Ends with"), int(EndsWith));
    options->addItem(tr("Exactly"), int(Exactly));
    options->setCurrentIndex(0);

    m_model = new QQVUserModel(AppContextQuorvaneAdmin::instance()->qvumUsers(), this, devicePixelRatioF());
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setSourceModel(m_model);

    QTableView* table = m_ui->qvumUserSelectionTableView;
    table->setModel(m_proxy);
    // No menu on a right click (nothing is connected to it).
    setUpTableView(table);
    // The first column is the icon: the users stand in the cache's order.
    showInModelOrder(table);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(0, static_cast<int>(usermanagement::kAccountIconColumnWidth * devicePixelRatioF()));
    table->setShowGrid(false);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);

    // Must follow setModel(): the view gets a new selection model there, and a connection to an
    // earlier one would hear nothing.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &qvumUserSelection::selectionChanged);
    connect(table, &QAbstractItemView::doubleClicked, this, &qvumUserSelection::doubleSelected);
    m_selectedUid = 0;
}

qvumUserSelection::~qvumUserSelection()
{
    // Detaches the view while the dialog is still whole, before its child models are destroyed.
    m_ui->qvumUserSelectionTableView->setModel(nullptr);
}

void qvumUserSelection::search()
{
    const int option = m_ui->qvumUserSelectionSearchComboBox->currentData().toInt();
    const QString filter = m_ui->qvumUserSelectionSearchFilterLineEdit->text();
    QList<QQVUserPtr> kept;
    for (const QQVUserPtr& user : AppContextQuorvaneAdmin::instance()->qvumUsers()) {
        // Null entries in the cache are skipped.
        if (user && accountNameMatches(user->name(), filter, option))
            kept << user;
    }
    // Resetting a model clears the selection without a selectionChanged signal, so OK has to be
    // disabled by hand below.
    m_model->setList(kept);
    showInModelOrder(m_ui->qvumUserSelectionTableView);
    // The reset took the selection with it.
    m_ui->qvumUserSelectionOKButton->setEnabled(false);
}

void qvumUserSelection::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    Q_UNUSED(deselected);
    // Holds only the newly selected rows: going from row 2 to row 5 brings row 5, clearing the
    // selection brings nothing.
    m_ui->qvumUserSelectionOKButton->setEnabled(!selected.isEmpty());
}

void qvumUserSelection::save()
{
    // The view's index belongs to the proxy, while the uid is read from the source model.
    const QModelIndex source = m_proxy->mapToSource(selectedRowIndex(m_ui->qvumUserSelectionTableView));
    // With no row selected the dialog stays open and the uid unchanged.
    if (!source.isValid())
        return;
    m_selectedUid = static_cast<int>(m_model->data(source, QQVUserModel::UidRole).toUInt());
    accept();
}

void qvumUserSelection::doubleSelected()
{
    save();
}

void qvumUserSelection::cancel()
{
    reject();
}

} // namespace veltrano::gui::qvusermanagement
