#include "acmelogdialog.h"

#include "QDataDisplay.h"

#include "AppContextQuorvaneAdmin.h"
#include "security/QACMELog.h"
#include "ui_acmelogdialog.h"
#include "servertext.h"
#include "dialogflags.h"

#include <QHeaderView>
#include <QTableView>
#include <QSortFilterProxyModel>

namespace veltrano::gui::security {

using veltrano::data::security::QACMELogEntryPtr;
using veltrano::data::security::QACMELogModel;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

constexpr int kLogIdColumn = 3;

} // namespace

AcmeLogDialog::AcmeLogDialog(QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::AcmeLog>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    connect(m_ui->ButtonFrameExitButton, &QPushButton::clicked, this, &AcmeLogDialog::acceptInput);
    connect(m_ui->ButtonFrameRefreshButton, &QPushButton::clicked, this, &AcmeLogDialog::refresh);
    // The server's texts are shown as they are, never as markup.
    m_ui->detailsLabel->setTextFormat(Qt::PlainText);

    m_model = new QACMELogModel(AppContextQuorvaneAdmin::instance()->rdsecAcmeLog(), this);
    m_proxyModel = new QSortFilterProxyModel(this);
    m_proxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_proxyModel->setSourceModel(m_model);
    // Newest first: the server numbers its entries upwards.
    m_proxyModel->setSortRole(Qt::DisplayRole);
    m_proxyModel->sort(kLogIdColumn, Qt::DescendingOrder);

    QTableView* view = m_ui->logTableView;
    view->horizontalHeader()->setStretchLastSection(true);
    view->setModel(m_proxyModel);
    // Header clicks do not sort: the log stays newest first.
    view->setSortingEnabled(false);
    view->hideColumn(kLogIdColumn);
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    view->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    connect(view, &QAbstractItemView::clicked, this, &AcmeLogDialog::updateDetails);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &AcmeLogDialog::updateDetails);
}

AcmeLogDialog::~AcmeLogDialog() = default;

void AcmeLogDialog::acceptInput()
{
    done(QDialog::Accepted);
}

void AcmeLogDialog::updateDetails()
{
    const QModelIndex source = m_proxyModel->mapToSource(m_ui->logTableView->currentIndex());
    if (!source.isValid()) {
        veltrano::gui::setServerText(m_ui->detailsLabel, QString());
        return;
    }
    const auto entry = m_model->data(source, QACMELogModel::EntryRole).value<QACMELogEntryPtr>();
    // Details of megabytes are shown by their start, on one line, their
    // length noted.
    veltrano::gui::setServerText(m_ui->detailsLabel, tr("Details: ") + QStringLiteral("%1"),
                                 entry ? entry->details() : QString());
}

void AcmeLogDialog::refresh()
{
    // The model keeps the selection on the lines by their log ids; a line
    // gone leaves nothing selected rather than the line now on its row.
    m_model->setList(AppContextQuorvaneAdmin::instance()->rdsecAcmeLog());
    updateDetails();
}

} // namespace veltrano::gui::security
