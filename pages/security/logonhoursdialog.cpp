#include "logonhoursdialog.h"
#include "statuscolours.h"

#include "QDataDisplay.h"
#include "security/QLogonHours.h"
#include "refusalline.h"
#include "ui_logonhoursdialog.h"
#include "dialogflags.h"
#include "servertext.h"
#include "fieldtabkeys.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

namespace veltrano::gui::security {

using veltrano::data::security::QLogonHours;

LogonHoursDialog::LogonHoursDialog(QLogonHours* logonHours, QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::logonHoursDialog>())
    , m_logonHours(logonHours)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &LogonHoursDialog::acceptInput);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &LogonHoursDialog::cancelInput);
    m_refusals = std::make_unique<FieldRefusals>(m_ui->buttonBox->button(QDialogButtonBox::Ok),
                                                 std::initializer_list<QLabel*>{m_ui->errorLabel});

    // The account name comes from the server: shown as text, never as
    // markup, and bounded as a cell shows it (a name of megabytes laid out
    // in a wrapped label would hold the dialog for minutes).
    // A long name shows its start, noted with its length, and the label no
    // longer asks for the width of that start (a dialog wider than the
    // screen).
    m_ui->label->setTextFormat(Qt::RichText);
    m_ui->label->setText((m_logonHours->isGroup() ? tr("Logon Hours for group ") : tr("Logon Hours for user "))
                         + QStringLiteral("<b>") + serverText(m_logonHours->name()).toHtmlEscaped()
                         + QStringLiteral("</b>"));
    noteServerText(m_ui->label, m_logonHours->name());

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
        // No button stands for it: the editor says what OK does with it.
        m_unknownTypeLabel = new QLabel(
            tr("The stored type of these logon hours (%1) is unknown to this console. It is kept as it is "
               "until you choose one of the types below.")
                .arg(int(static_cast<qint8>(m_logonHours->logonType()))),
            this);
        m_unknownTypeLabel->setObjectName(QStringLiteral("unknownTypeLabel"));
        m_unknownTypeLabel->setWordWrap(true);
        m_ui->verticalLayout->insertWidget(m_ui->verticalLayout->indexOf(m_ui->allowRadioButton),
                                           m_unknownTypeLabel);
        break;
    }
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
        m_shownTimes.append({rows[day].from->time(), rows[day].to->time()});
        m_storedEnabled.append(rows[day].enabled->isChecked());
        connect(rows[day].enabled, &QCheckBox::toggled, this, &LogonHoursDialog::checkForError);
        connect(rows[day].from, &QTimeEdit::timeChanged, this, &LogonHoursDialog::checkForError);
        connect(rows[day].to, &QTimeEdit::timeChanged, this, &LogonHoursDialog::checkForError);
        // Each time is one Tab stop; the arrows move between its hours and
        // minutes.
        tabLeavesField(rows[day].from);
        tabLeavesField(rows[day].to);
    }
    m_storedCustom = m_ui->customTimeRadioButton->isChecked();
    updateType();

    // The keyboard starts on the stored choice (on the first one when none
    // stands for the stored type), with the focus mark shown: a Space there
    // keeps the rule as it is, and Enter then stores what was loaded.
    QRadioButton* start = m_ui->allowRadioButton;
    if (m_ui->denyRadioButton->isChecked())
        start = m_ui->denyRadioButton;
    else if (m_ui->customTimeRadioButton->isChecked())
        start = m_ui->customTimeRadioButton;
    start->setFocus(Qt::TabFocusReason);
}

bool LogonHoursDialog::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && !m_focusMarkShown) {
        m_focusMarkShown = true;
        setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget* focus = focusWidget())
            focus->update();
    }
    return handled;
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
    if (m_unknownTypeLabel) {
        m_unknownTypeLabel->setVisible(!m_ui->allowRadioButton->isChecked() && !m_ui->denyRadioButton->isChecked()
                                       && !m_ui->customTimeRadioButton->isChecked());
    }
    checkForError();
}

bool LogonHoursDialog::customHoursChosen() const
{
    // A stored type the editor does not know checks no button and keeps its
    // hours as they are (their rows are greyed), so they are not checked.
    return m_ui->customTimeRadioButton->isChecked();
}

bool LogonHoursDialog::isDayAsStored(int day) const
{
    const DayRow row = dayRows().at(day);
    return m_storedCustom && customHoursChosen() && row.enabled->isChecked() == m_storedEnabled.at(day)
           && row.from->time() == m_shownTimes.at(day).first && row.to->time() == m_shownTimes.at(day).second;
}

bool LogonHoursDialog::checkForError()
{
    // Only the enabled days of a rule with allowed hours are in use; the
    // others keep whatever the server stores for them (00:00 to 00:00). A
    // day in use left as stored passes, also with hours the edits cannot
    // show (they go back unchanged); a day ticked, put in use by choosing
    // allowed hours, or with a time changed is checked as it is shown.
    const bool custom = customHoursChosen();
    QStringList invalidDays;
    const QList<DayRow> rows = dayRows();
    for (int day = 0; day < rows.size(); ++day) {
        const DayRow& row = rows.at(day);
        const bool used = custom && row.enabled->isChecked();
        const bool valid = !used || isDayAsStored(day) || row.from->time() < row.to->time();
        const QString style = valid ? QString() : veltrano::gui::errorStyleSheet("QTimeEdit");
        row.from->setStyleSheet(style);
        row.to->setStyleSheet(style);
        if (!valid)
            invalidDays << row.enabled->text();
    }
    m_refusals->show(m_ui->errorLabel,
                     invalidDays.isEmpty()
                         ? QString()
                         : tr("The allowed hours must end after they start (a day cannot end at 00:00). Check: %1.")
                               .arg(invalidDays.join(QStringLiteral(", "))));
    return !invalidDays.isEmpty();
}

void LogonHoursDialog::acceptInput()
{
    if (checkForError())
        return;
    // The stored type stays unless the administrator picks one: a type the
    // editor does not know (no button checked) goes back as the server has it.
    if (m_ui->allowRadioButton->isChecked())
        m_logonHours->setLogonType(QLogonHours::AlwaysAllowed);
    else if (m_ui->denyRadioButton->isChecked())
        m_logonHours->setLogonType(QLogonHours::AlwaysDenied);
    else if (m_ui->customTimeRadioButton->isChecked())
        m_logonHours->setLogonType(QLogonHours::CustomHours);
    m_logonHours->setDisconnectAfterHours(m_ui->disconnectSessionCheckBox->isChecked());
    const QList<DayRow> rows = dayRows();
    for (int day = 0; day < QLogonHours::DaysPerWeek; ++day) {
        const auto weekday = QLogonHours::Weekday(day);
        m_logonHours->setDayEnabled(weekday, rows[day].enabled->isChecked());
        if (rows[day].from->time() != m_shownTimes[day].first)
            m_logonHours->setDayFromTime(weekday, rows[day].from->time());
        if (rows[day].to->time() != m_shownTimes[day].second)
            m_logonHours->setDayToTime(weekday, rows[day].to->time());
    }
    done(QDialog::Accepted);
}

void LogonHoursDialog::cancelInput()
{
    done(QDialog::Rejected);
}

} // namespace veltrano::gui::security
