/*
 * Keeps a working list of RDP settings and lets the administrator add to it, change it and shorten
 * it. Adding and editing both go through editSetting(), which repeats the setting editor until the
 * result fits the text form or the editor is cancelled. The handlers then change m_stdValues, or
 * an object in it, and bring m_model up to date, so the list and the model have to be changed
 * together.
 */
#include "resourceeditstdvaluedialog.h"

#include "rowactions.h"

#include "ui_resourceeditstdvaluedialog.h"

#include "AppContextQuorvaneAdmin.h"
#include "stdvalueeditdialog.h"
#include "webaccess/QStandardSettingsDataModel.h"

#include "dialogflags.h"
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

namespace veltrano::gui::rdwebaccess {

using veltrano::data::rdwebaccess::QStandardSettingsData;
using veltrano::data::rdwebaccess::QStandardSettingsDataPtr;

namespace {

// The text form ("name:s:text;name:i:number;") has no escaping.
bool fitsTextForm(const QStandardSettingsData& setting)
{
    if (setting.name().contains(QLatin1Char(':')) || setting.name().contains(QLatin1Char(';')))
        return false;
    // A colon is allowed in the text: "a:b" passes, while "a;b" is refused because the semicolon
    // ends an entry. Type 0 is decided by the name alone.
    return setting.type() == 0 || !setting.stringdata().contains(QLatin1Char(';'));
}

} // namespace

ResourceEditStdValueDialog::ResourceEditStdValueDialog(QString title, QList<QStandardSettingsDataPtr> stdValues,
                                                       QWidget* parent, Qt::WindowFlags f)
    : StdValueListDialog(parent, f, MenuOrder::EditAddDelete)
    , m_ui(std::make_unique<Ui::ResourceEditStdValuesDialog>())
    , m_title(std::move(title))
    , m_stdValues(std::move(stdValues))
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    setUpList({m_ui->stdValueView, m_ui->StdValueAddButton, m_ui->StdValueDeleteButton, m_ui->StdValueEditButton},
              m_stdValues, false);
    QHeaderView* header = m_ui->stdValueView->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    connect(m_ui->saveButton, &QPushButton::clicked, this, &ResourceEditStdValueDialog::closeDialog);

    m_ui->label->setText(m_title);
}

ResourceEditStdValueDialog::~ResourceEditStdValueDialog() = default;

// The editor works on setting directly, and refused values stay in it for the next round.
// Cancelling after a refusal leaves them there, so pass an object that can be thrown away, as
// startAdd() and startEdit() do.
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
    // Cancelling drops the copy, and accepting it unchanged returns here too, before the listed
    // setting is marked as updated.
    if (!editSetting(copy, true) || copy == *current)
        return;
    *current = copy;
    current->setLastUpdated(0);
    // The list still holds the same pointer, so the model needs no new list.
    m_model->refresh();
}

void ResourceEditStdValueDialog::startDelete()
{
    const QStandardSettingsDataPtr current = currentSetting();
    if (!current)
        return;
    const SelectionClearedAfterDelete cleared(listView());
    for (int i = 0; i < m_stdValues.size(); ++i) {
        // Pointers are compared, not contents: another entry with the same name and value stays.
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
