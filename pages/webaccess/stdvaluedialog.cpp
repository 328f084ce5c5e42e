#include "stdvaluedialog.h"

#include "ui_stdvaluedialog.h"

#include "editorsupport.h"
#include "stdvalueeditdialog.h"

#include "AppContextQuorvaneAdmin.h"
#include "webaccess/QStandardSettingsDataModel.h"

#include "tableviews.h"
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>

namespace veltrano::gui::rdwebaccess {

using veltrano::data::rdwebaccess::QStandardSettingsData;
using veltrano::data::rdwebaccess::QStandardSettingsDataFilterProxyModel;
using veltrano::data::rdwebaccess::QStandardSettingsDataModel;
using veltrano::data::rdwebaccess::QStandardSettingsDataPtr;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

StdValueDialog::StdValueDialog(QString title, QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::StdValuesDialog>())
    , m_title(std::move(title))
{
    m_ui->setupUi(this);
    setWindowFlags(kEditorWindowFlags);
    m_menu = new QMenu(this);
    m_editAction = new QAction(tr("Edit"), this);
    m_addAction = new QAction(tr("Add"), this);
    m_deleteAction = new QAction(tr("Delete"), this);

    // The model shares the context's objects: every edit is in the cache at once.
    m_model = new QStandardSettingsDataModel(AppContextQuorvaneAdmin::instance()->rdwaStandardSettings(), this);
    m_proxyModel = new QStandardSettingsDataFilterProxyModel(this);
    m_proxyModel->setSourceModel(m_model);
    m_proxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);

    QTableView* view = m_ui->stdValueView;
    view->setModel(m_proxyModel);
    m_proxyModel->sort(0, Qt::AscendingOrder);
    view->setSortingEnabled(true);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(view, &QWidget::customContextMenuRequested, this, &StdValueDialog::customMenuRequested);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) { selectionChanged(selected); });
    connect(view, &QAbstractItemView::doubleClicked, this, &StdValueDialog::startEdit);
    connect(m_ui->StdValueAddButton, &QPushButton::clicked, this, &StdValueDialog::startAdd);
    connect(m_ui->StdValueDeleteButton, &QPushButton::clicked, this, &StdValueDialog::startDelete);
    connect(m_ui->StdValueEditButton, &QPushButton::clicked, this, &StdValueDialog::startEdit);
    connect(m_ui->StdValueRestoreDefaultButton, &QPushButton::clicked, this, &StdValueDialog::startRestoreDefault);
    connect(m_ui->saveButton, &QPushButton::clicked, this, &StdValueDialog::closeDiag);
    connect(m_editAction, &QAction::triggered, this, &StdValueDialog::startEdit);
    connect(m_addAction, &QAction::triggered, this, &StdValueDialog::startAdd);
    connect(m_deleteAction, &QAction::triggered, this, &StdValueDialog::startDelete);

    m_ui->label->setText(m_title);
    enableWithSelection(m_ui->stdValueView, {m_ui->StdValueDeleteButton, m_ui->StdValueEditButton});
}

StdValueDialog::~StdValueDialog() = default;

QStandardSettingsDataPtr StdValueDialog::currentSetting() const
{
    const QModelIndex source = selectedSourceIndex(m_ui->stdValueView, m_proxyModel);
    return m_model->itemAt(source);
}

void StdValueDialog::reloadList()
{
    m_model->setList(AppContextQuorvaneAdmin::instance()->rdwaStandardSettings());
}

void StdValueDialog::customMenuRequested(QPoint p_pos)
{
    m_menu->clear();
    const bool hasRow = selectedSourceIndex(m_ui->stdValueView, m_proxyModel).isValid();
    m_addAction->setEnabled(!hasRow);
    m_menu->addAction(m_addAction);
    m_editAction->setEnabled(hasRow);
    m_menu->addAction(m_editAction);
    m_deleteAction->setEnabled(hasRow);
    m_menu->addAction(m_deleteAction);
    m_menu->popup(m_ui->stdValueView->viewport()->mapToGlobal(p_pos));
}

void StdValueDialog::selectionChanged(QItemSelection)
{
    updateSelectionButtons(m_ui->stdValueView);
}

void StdValueDialog::startAdd()
{
    QStandardSettingsData setting;
    StdValueEditDialog editor(&setting, false, this);
    if (editor.exec() != QDialog::Accepted)
        return;
    setting.setLastUpdated(0);
    AppContextQuorvaneAdmin::instance()->rdwaAddStandardSetting(setting);
    reloadList();
}

void StdValueDialog::startEdit()
{
    const QStandardSettingsDataPtr setting = currentSetting();
    if (!setting)
        return;
    QStandardSettingsData copy = *setting;
    StdValueEditDialog editor(&copy, true, this);
    if (editor.exec() != QDialog::Accepted || copy == *setting)
        return;
    *setting = copy;
    setting->setLastUpdated(0);
    m_model->refresh();
}

void StdValueDialog::startDelete()
{
    const QStandardSettingsDataPtr setting = currentSetting();
    if (!setting)
        return;
    setting->setLastUpdated(-1);
    m_model->refresh();
    // The proxy re-filters on the change: the row is gone.
    m_proxyModel->invalidate();
}

void StdValueDialog::startRestoreDefault()
{
    QMessageBox question(this);
    question.setText(tr("Restore ALL default values and remove ANY MANUALLY added values!"));
    question.setInformativeText(tr("Do you want to continue?"));
    question.setStandardButtons(QMessageBox::RestoreDefaults | QMessageBox::No);
    question.setDefaultButton(QMessageBox::No);
    if (question.exec() != QMessageBox::RestoreDefaults)
        return;
    // A failed call has ended the session; the list then shows what the
    // context holds after it.
    AppContextQuorvaneAdmin::instance()->rdwaRestoreDefaultStdSettings();
    reloadList();
}

void StdValueDialog::closeDiag()
{
    AppContextQuorvaneAdmin::instance()->refreshAllIfModified();
    accept();
}

} // namespace veltrano::gui::rdwebaccess
