#include "stdvalueeditdialog.h"
#include "storedtext.h"

#include "ui_stdvalueeditdialog.h"

#include "editorsupport.h"

#include "webaccess/QStandardSettingsData.h"
#include "dialogflags.h"

namespace veltrano::gui::rdwebaccess {

using veltrano::data::rdwebaccess::QStandardSettingsData;

namespace {

constexpr int kNumber = 0;
constexpr int kString = 1;

} // namespace

StdValueEditDialog::StdValueEditDialog(QStandardSettingsData* data, bool isEdit, QWidget* parent,
                                       Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::StdValueEditDialog>())
    , m_data(data)
    , m_isEdit(isEdit)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    m_refusal = std::make_unique<RefusalLine>(this);
    connect(m_ui->saveButton, &QPushButton::clicked, this, &StdValueEditDialog::save);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &StdValueEditDialog::reject);

    m_ui->Type_stackedWidget->setCurrentIndex(m_isEdit ? 0 : 1);
    m_ui->Type_comboBox->addItem(tr("Number"), kNumber);
    m_ui->Type_comboBox->addItem(tr("String"), kString);

    const QStandardSettingsData shown = m_data ? *m_data : QStandardSettingsData();
    // Every kind other than 0 is a text setting.
    const bool isString = shown.type() != kNumber;
    m_ui->Type_comboBox->setCurrentIndex(isString ? 1 : 0);
    if (isString) {
        m_ui->Type->setText(tr("String"));
        showStoredText(m_ui->ValueEdit, shown.stringdata());
    } else {
        m_ui->Type->setText(tr("Number"));
        m_ui->ValueEdit->setText(QString::number(shown.intdata()));
    }
    showStoredText(m_ui->NameEdit, shown.name());
    m_shownValue = m_ui->ValueEdit->text();
    m_shownName = m_ui->NameEdit->text();
}

bool StdValueEditDialog::isValueUnedited() const
{
    return m_isEdit && m_data && m_ui->ValueEdit->text() == m_shownValue;
}

bool StdValueEditDialog::isNameUnedited() const
{
    return m_isEdit && m_data && m_ui->NameEdit->text() == m_shownName;
}

StdValueEditDialog::~StdValueEditDialog() = default;

bool StdValueEditDialog::checkInput()
{
    QStringList reasons;
    const QString value = m_ui->ValueEdit->text();
    bool valueValid = false;
    // A stored value or name left as it came goes back as stored: the
    // checks apply to what is typed.
    if (isValueUnedited()) {
        valueValid = true;
    } else if (value.isEmpty()) {
        reasons << tr("Value: enter a value.");
    } else if (m_ui->Type_comboBox->currentData().toInt() == kString) {
        // The value becomes a line of an RDP file.
        valueValid = !holdsControlCharacters(value);
        if (!valueValid)
            reasons << tr("Value: line breaks, tabs and other control characters are not allowed.");
    } else {
        value.toInt(&valueValid, 10);
        if (!valueValid)
            reasons << tr("Value: enter a whole number.");
    }
    markLabel(m_ui->ValueLabel, valueValid);
    m_fieldReasons.tell(m_ui->ValueEdit, valueValid ? QString() : reasons.constLast());

    const QString name = m_ui->NameEdit->text();
    bool nameValid = true;
    if (isNameUnedited()) {
        // Left as stored.
    } else if (name.trimmed().isEmpty()) {
        nameValid = false;
        reasons << tr("Name: enter a name.");
    } else if (holdsControlCharacters(name)) {
        nameValid = false;
        reasons << tr("Name: line breaks, tabs and other control characters are not allowed.");
    }
    markLabel(m_ui->NameLabel, nameValid);
    m_fieldReasons.tell(m_ui->NameEdit, nameValid ? QString() : reasons.constLast());
    m_refusal->show(reasons);
    return valueValid && nameValid;
}

void StdValueEditDialog::save()
{
    if (!checkInput() || !m_data)
        return;
    const int type = m_ui->Type_comboBox->currentData().toInt();
    // An edited value keeps its stored kind (shown, not chosen), also a text
    // kind other than the console's own.
    if (!m_isEdit)
        m_data->setType(static_cast<quint8>(type));
    if (isValueUnedited()) {
        // Both value fields stay as stored, also the one a kind other than
        // the console's own keeps its content in.
    } else if (type == kString) {
        m_data->setStringdata(m_ui->ValueEdit->text());
    } else {
        m_data->setIntdata(m_ui->ValueEdit->text().toInt(nullptr, 10));
    }
    if (!isNameUnedited())
        m_data->setName(m_ui->NameEdit->text());
    accept();
}

} // namespace veltrano::gui::rdwebaccess
