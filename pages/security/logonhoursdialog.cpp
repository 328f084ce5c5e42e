#include "logonhoursdialog.h"

#include "security/QLogonHours.h"
#include "ui_logonhoursdialog.h"

#include <QPushButton>

namespace veltrano::gui::security {

using veltrano::data::security::QLogonHours;

LogonHoursDialog::LogonHoursDialog(QLogonHours* logonHours, QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::logonHoursDialog>())
    , m_logonHours(logonHours)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &LogonHoursDialog::acceptInput);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &LogonHoursDialog::cancelInput);

    // The account name comes from the directory: shown as text, never as markup.
    m_ui->label->setTextFormat(Qt::RichText);
    m_ui->label->setText((m_logonHours->isGroup() ? tr("Logon Hours for group ") : tr("Logon Hours for user "))
                         + QStringLiteral("<b>") + m_logonHours->name().toHtmlEscaped() + QStringLiteral("</b>"));

    switch (m_logonHours->logonType()) {
    case QLogonHours::AlwaysDenied:
        m_ui->denyRadioButton->setChecked(true);
        break;
    case QLogonHours::CustomHours:
        m_ui->customTimeRadioButton->setChecked(true);
        break;
    case QLogonHours::AlwaysAllowed:
        m_ui->allowRadioButton->setChecked(true);
        break;
    default:
        break;
    }
    updateType();
    connect(m_ui->allowRadioButton, &QRadioButton::clicked, this, &LogonHoursDialog::updateType);
    connect(m_ui->denyRadioButton, &QRadioButton::clicked, this, &LogonHoursDialog::updateType);
    connect(m_ui->customTimeRadioButton, &QRadioButton::clicked, this, &LogonHoursDialog::updateType);

    m_ui->disconnectSessionCheckBox->setChecked(m_logonHours->disconnectAfterHours());
    const QList<DayRow> rows = dayRows();
    for (int day = 0; day < QLogonHours::DaysPerWeek; ++day) {
        const auto weekday = QLogonHours::Weekday(day);
        rows[day].enabled->setChecked(m_logonHours->dayEnabled(weekday));
        rows[day].from->setTime(m_logonHours->dayFromTime(weekday));
        rows[day].to->setTime(m_logonHours->dayToTime(weekday));
        connect(rows[day].from, &QTimeEdit::timeChanged, this, &LogonHoursDialog::checkForError);
        connect(rows[day].to, &QTimeEdit::timeChanged, this, &LogonHoursDialog::checkForError);
    }
}

LogonHoursDialog::~LogonHoursDialog() = default;

QList<LogonHoursDialog::DayRow> LogonHoursDialog::dayRows() const
{
    const Ui::logonHoursDialog& ui = *m_ui;
    return {
        {ui.customTimeMondayCheckBox, ui.customTimeMondayFromTimeEdit, ui.customTimeMondayToTimeEdit},
        {ui.customTimeTuesdayCheckBox, ui.customTimeTuesdayFromTimeEdit, ui.customTimeTuesdayToTimeEdit},
        {ui.customTimeWednesdayCheckBox, ui.customTimeWednesdayFromTimeEdit, ui.customTimeWednesdayToTimeEdit},
        {ui.customTimeThursdayCheckBox, ui.customTimeThursdayFromTimeEdit, ui.customTimeThursdayToTimeEdit},
        {ui.customTimeFridayCheckBox, ui.customTimeFridayFromTimeEdit, ui.customTimeFridayToTimeEdit},
        {ui.customTimeSaturdayCheckBox, ui.customTimeSaturdayFromTimeEdit, ui.customTimeSaturdayToTimeEdit},
        {ui.customTimeSundayCheckBox, ui.customTimeSundayFromTimeEdit, ui.customTimeSundayToTimeEdit},
    };
}

void LogonHoursDialog::updateType()
{
    m_ui->customTimeWidget->setEnabled(m_ui->customTimeRadioButton->isChecked());
}

bool LogonHoursDialog::checkForError()
{
    // Every day counts, enabled or not and whatever the type: the server
    // keeps and evaluates the hours as they are stored.
    bool error = false;
    for (const DayRow& row : dayRows()) {
        const bool valid = row.from->time() < row.to->time();
        const QString style = valid ? QString() : QStringLiteral("color: red");
        row.from->setStyleSheet(style);
        row.to->setStyleSheet(style);
        error = error || !valid;
    }
    return error;
}

void LogonHoursDialog::acceptInput()
{
    if (checkForError())
        return;
    quint8 type = QLogonHours::CustomHours;
    if (m_ui->allowRadioButton->isChecked())
        type = QLogonHours::AlwaysAllowed;
    else if (m_ui->denyRadioButton->isChecked())
        type = QLogonHours::AlwaysDenied;
    m_logonHours->setLogonType(type);
    m_logonHours->setDisconnectAfterHours(m_ui->disconnectSessionCheckBox->isChecked());
    const QList<DayRow> rows = dayRows();
    for (int day = 0; day < QLogonHours::DaysPerWeek; ++day) {
        const auto weekday = QLogonHours::Weekday(day);
        m_logonHours->setDayEnabled(weekday, rows[day].enabled->isChecked());
        m_logonHours->setDayFromTime(weekday, rows[day].from->time());
        m_logonHours->setDayToTime(weekday, rows[day].to->time());
    }
    done(QDialog::Accepted);
}

void LogonHoursDialog::cancelInput()
{
    done(QDialog::Rejected);
}

} // namespace veltrano::gui::security
