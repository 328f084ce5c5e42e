/*
 * Lists the application context's standard settings and lets the user add, edit, delete or restore
 * them. Edits and deletions change the context's own objects and only need the view refreshed,
 * while adding and restoring go through the context and need reloadList(). A setting's lastUpdated
 * carries its state: 0 for new or changed, -1 for deleted.
 */
#include "stdvaluedialog.h"

#include "ui_stdvaluedialog.h"

#include "editorsupport.h"
#include "stdvalueeditdialog.h"
#include "rowactions.h"

#include "AppContextQuorvaneAdmin.h"
#include "webaccess/QStandardSettingsDataModel.h"
#include "dialogflags.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

namespace veltrano::gui::rdwebaccess {

using veltrano::data::rdwebaccess::QStandardSettingsData;
using veltrano::data::rdwebaccess::QStandardSettingsDataPtr;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

StdValueDialog::StdValueDialog(QString title, QWidget* parent, Qt::WindowFlags f)
    : StdValueListDialog(parent, f, MenuOrder::AddEditDelete)
    , m_ui(std::make_unique<Ui::StdValuesDialog>())
    , m_title(std::move(title))
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    // The model shares the context's objects: every edit is in the cache at once.
    setUpList({m_ui->stdValueView, m_ui->StdValueAddButton, m_ui->StdValueDeleteButton, m_ui->StdValueEditButton},
              AppContextQuorvaneAdmin::instance()->rdwaStandardSettings(), true);
    m_ui->stdValueView->horizontalHeader()->setStretchLastSection(true);
    connect(m_ui->StdValueRestoreDefaultButton, &QPushButton::clicked, this, &StdValueDialog::startRestoreDefault);
    connect(m_ui->saveButton, &QPushButton::clicked, this, &StdValueDialog::closeDiag);

    // Reads the member, since the title parameter was moved from in the initialiser list.
    m_ui->label->setText(m_title);
}

StdValueDialog::~StdValueDialog() = default;

void StdValueDialog::reloadList()
{
    m_model->setList(AppContextQuorvaneAdmin::instance()->rdwaStandardSettings());
}

void StdValueDialog::startAdd()
{
    QStandardSettingsData setting;
    StdValueEditDialog editor(&setting, false, this);
    if (editor.exec() != QDialog::Accepted)
        return;
    // Marked before the hand-over, because this local object ends with the method.
    setting.setLastUpdated(0);
    AppContextQuorvaneAdmin::instance()->rdwaAddStandardSetting(setting);
    reloadList();
}

void StdValueDialog::startEdit()
{
    const QStandardSettingsDataPtr setting = currentSetting();
    if (!setting)
        return;
    // The editor works on a copy, so cancelling leaves the cached setting untouched. Accepting
    // without a change returns below as well, and the setting is not marked as changed.
    QStandardSettingsData copy = *setting;
    StdValueEditDialog editor(&copy, true, this);
    if (editor.exec() != QDialog::Accepted || copy == *setting)
        return;
    *setting = copy;
    // Set after the assignment, so that the copy's older mark cannot replace it.
    setting->setLastUpdated(0);
    m_model->refresh();
}

void StdValueDialog::startDelete()
{
    const QStandardSettingsDataPtr setting = currentSetting();
    if (!setting)
        return;
    // Lives until the method returns, so its destructor runs after the model refresh and the
    // proxy's new filtering.
    const SelectionClearedAfterDelete cleared(listView());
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
    // Enter picks No, the default button. Any result but RestoreDefaults ends here, before the
    // context is called.
    if (question.exec() != QMessageBox::RestoreDefaults)
        return;
    // A failed call has ended the session; the list then shows what the
    // context holds after it.
    AppContextQuorvaneAdmin::instance()->rdwaRestoreDefaultStdSettings();
    reloadList();
}

void StdValueDialog::closeDiag()
{
    // The context is asked to refresh before accept() closes the dialog with an accepted result.
    AppContextQuorvaneAdmin::instance()->refreshAllIfModified();
    accept();
}

} // namespace veltrano::gui::rdwebaccess
