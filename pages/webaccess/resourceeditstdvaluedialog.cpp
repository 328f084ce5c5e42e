#include "resourceeditstdvaluedialog.h"

#include "ui_resourceeditstdvaluedialog.h"

#include "AppContextQuorvaneAdmin.h"
#include "stdvalueeditdialog.h"
#include "webaccess/QStandardSettingsDataModel.h"

#include "tableviews.h"
#include "dialogflags.h"
#include <QAction>
#include <QHeaderView>
#include <QItemSelection>
#include <QMenu>
#include <QMessageBox>

namespace veltrano::gui::rdwebaccess {

using veltrano::data::rdwebaccess::QStandardSettingsData;
using veltrano::data::rdwebaccess::QStandardSettingsDataFilterProxyModel;
using veltrano::data::rdwebaccess::QStandardSettingsDataModel;
using veltrano::data::rdwebaccess::QStandardSettingsDataPtr;

namespace {

// The text form ("name:s:text;name:i:number;") has no escaping.
bool fitsTextForm(const QStandardSettingsData& setting)
{
    if (setting.name().contains(QLatin1Char(':')) || setting.name().contains(QLatin1Char(';')))
        return false;
    return setting.type() == 0 || !setting.stringdata().contains(QLatin1Char(';'));
}

} // namespace

ResourceEditStdValueDialog::ResourceEditStdValueDialog(QString title, QList<QStandardSettingsDataPtr> stdValues,
                                                       QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::ResourceEditStdValuesDialog>())
    , m_title(std::move(title))
    , m_stdValues(std::move(stdValues))
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    m_menu = new QMenu(this);
    m_editAction = new QAction(tr("Edit"), this);
    m_addAction = new QAction(tr("Add"), this);
    m_deleteAction = new QAction(tr("Delete"), this);

    m_model = new QStandardSettingsDataModel(m_stdValues, this);
    m_proxyModel = new QStandardSettingsDataFilterProxyModel(this);
    m_proxyModel->setSourceModel(m_model);
    m_proxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);

    QTableView* view = m_ui->stdValueView;
    view->setModel(m_proxyModel);
    view->setSortingEnabled(true);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    view->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    view->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    view->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(view, &QWidget::customContextMenuRequested, this, &ResourceEditStdValueDialog::customMenuRequested);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResourceEditStdValueDialog::selectionChanged);
    connect(view, &QAbstractItemView::doubleClicked, this, &ResourceEditStdValueDialog::startEdit);
    connect(m_ui->StdValueAddButton, &QPushButton::clicked, this, &ResourceEditStdValueDialog::startAdd);
    connect(m_ui->StdValueDeleteButton, &QPushButton::clicked, this, &ResourceEditStdValueDialog::startDelete);
    connect(m_ui->StdValueEditButton, &QPushButton::clicked, this, &ResourceEditStdValueDialog::startEdit);
    connect(m_ui->saveButton, &QPushButton::clicked, this, &ResourceEditStdValueDialog::closeDialog);
    connect(m_editAction, &QAction::triggered, this, &ResourceEditStdValueDialog::startEdit);
    connect(m_addAction, &QAction::triggered, this, &ResourceEditStdValueDialog::startAdd);
    connect(m_deleteAction, &QAction::triggered, this, &ResourceEditStdValueDialog::startDelete);

    m_ui->label->setText(m_title);
    enableWithSelection(m_ui->stdValueView, {m_ui->StdValueDeleteButton, m_ui->StdValueEditButton});
}

ResourceEditStdValueDialog::~ResourceEditStdValueDialog() = default;

QStandardSettingsDataPtr ResourceEditStdValueDialog::currentSetting() const
{
    const QModelIndex source = selectedSourceIndex(m_ui->stdValueView, m_proxyModel);
    if (!source.isValid())
        return {};
    return m_model->data(source, QStandardSettingsDataModel::SettingRole).value<QStandardSettingsDataPtr>();
}

void ResourceEditStdValueDialog::customMenuRequested(QPoint p_pos)
{
    m_menu->clear();
    const bool hasRow = selectedSourceIndex(m_ui->stdValueView, m_proxyModel).isValid();
    m_menu->addAction(m_editAction);
    m_editAction->setEnabled(hasRow);
    m_menu->addAction(m_addAction);
    m_addAction->setEnabled(!hasRow);
    m_menu->addAction(m_deleteAction);
    m_deleteAction->setEnabled(hasRow);
    m_menu->popup(m_ui->stdValueView->viewport()->mapToGlobal(p_pos));
}

void ResourceEditStdValueDialog::selectionChanged(const QItemSelection&)
{
    updateSelectionButtons(m_ui->stdValueView);
}

bool ResourceEditStdValueDialog::editSetting(QStandardSettingsData& setting, bool isEdit)
{
    for (;;) {
        StdValueEditDialog editor(&setting, isEdit, this);
        if (editor.exec() != QDialog::Accepted)
            return false;
        if (fitsTextForm(setting))
            return true;
        QMessageBox::warning(this, m_title,
                             tr("A name must not contain \":\" or \";\", and a text value must not contain \";\": "
                                "they separate the custom settings of a resource."));
    }
}

void ResourceEditStdValueDialog::startAdd()
{
    QStandardSettingsData setting;
    if (!editSetting(setting, false))
        return;
    setting.setLastUpdated(0);
    m_stdValues.append(QStandardSettingsDataPtr::create(setting));
    m_model->setList(m_stdValues);
}

void ResourceEditStdValueDialog::startEdit()
{
    const QStandardSettingsDataPtr current = currentSetting();
    if (!current)
        return;
    QStandardSettingsData copy = *current;
    if (!editSetting(copy, true) || copy == *current)
        return;
    *current = copy;
    current->setLastUpdated(0);
    m_model->refresh();
}

void ResourceEditStdValueDialog::startDelete()
{
    const QStandardSettingsDataPtr current = currentSetting();
    if (!current)
        return;
    for (int i = 0; i < m_stdValues.size(); ++i) {
        if (m_stdValues.at(i) == current) {
            m_stdValues.removeAt(i);
            break;
        }
    }
    m_model->setList(m_stdValues);
}

void ResourceEditStdValueDialog::closeDialog()
{
    veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->rdwaRefreshResourcesIfModified();
    accept();
}

} // namespace veltrano::gui::rdwebaccess
