#include "systemmessagetab.h"

#include "systemmessagetab_tabstops.h"

#include "PageHost.h"
#include "RejectedInput.h"
#include "fieldtabkeys.h"
#include "previewdialog.h"
#include "statuscolours.h"
#include "storedplaintext.h"
#include "storedvalue.h"
#include "ui_systemmessagetab.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTimeEdit>

#include <initializer_list>

namespace veltrano::gui {

using veltrano::data::QMessageSettings;

SystemMessageTab::SystemMessageTab(PageHost& host, TabObjectNames names, MessageSource source, QWidget* parent)
    : SharedTab(host, names, parent)
    , m_ui(std::make_unique<Ui::SystemMessageTab>())
    , m_source(std::move(source))
{
}

SystemMessageTab::~SystemMessageTab() = default;

void SystemMessageTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_systemmessagetab);
    nameObjects();
    m_hasSwitch = bool(m_source.ownSystem);
    if (!m_hasSwitch)
        leaveOutPart(m_ui->systemMessageUseGateway);

    m_ui->systemMessageEdit->setAcceptRichText(false);
    connect(m_ui->systemMessageEnable, &QCheckBox::stateChanged, this, &SystemMessageTab::enableCheckbox);
    if (m_hasSwitch)
        connect(m_ui->systemMessageUseGateway, &QCheckBox::stateChanged, this, &SystemMessageTab::useOwnCheckbox);
    connect(m_ui->systemMessageEdit, &QTextEdit::textChanged, this, &SystemMessageTab::textChanged);
    connect(m_ui->startDate, &QDateEdit::dateChanged, this, &SystemMessageTab::startDateChanged);
    connect(m_ui->endDate, &QDateEdit::dateChanged, this, &SystemMessageTab::endDateChanged);
    connect(m_ui->startTime, &QTimeEdit::timeChanged, this, &SystemMessageTab::startTimeChanged);
    connect(m_ui->endTime, &QTimeEdit::timeChanged, this, &SystemMessageTab::endTimeChanged);
    connect(m_ui->systemMessagePreview, &QPushButton::clicked, this, &SystemMessageTab::preview);
    // Each date and time is one Tab stop; the arrows move within it.
    for (QDateTimeEdit* edit : {static_cast<QDateTimeEdit*>(m_ui->startDate), static_cast<QDateTimeEdit*>(m_ui->startTime),
                                static_cast<QDateTimeEdit*>(m_ui->endDate), static_cast<QDateTimeEdit*>(m_ui->endTime)})
        tabLeavesField(edit);

    m_ui->warningLabel->setText(tr("End Time has to be after Start Time!"));
    // The form's plain red reads too faintly on a light window.
    m_ui->warningLabel->setStyleSheet(veltrano::gui::errorStyleSheet());
    m_ui->warningLabel->hide();
}

void SystemMessageTab::refill()
{
    fill();
}

void SystemMessageTab::fill()
{
    const QMessageSettings* messages = m_source.messages();
    if (!isBuilt() || !messages)
        return;
    showMessage(messages->serviceMessage());
    const QDateTime start = messages->serviceMessageStart().toLocalTime();
    const QDateTime end = messages->serviceMessageEnd().toLocalTime();
    showPeriodField(m_ui->startDate, start);
    showPeriodField(m_ui->endDate, end);
    showPeriodField(m_ui->startTime, start);
    showPeriodField(m_ui->endTime, end);
    // Each field stands for the stored time, also one it cannot show (its
    // seconds, a date before the calendar's first): chosen again, the
    // stored time goes back as it is.
    noteStoredValue(m_ui->startDate, messages->serviceMessageStart());
    noteStoredValue(m_ui->startTime, messages->serviceMessageStart());
    noteStoredValue(m_ui->endDate, messages->serviceMessageEnd());
    noteStoredValue(m_ui->endTime, messages->serviceMessageEnd());

    const bool enabled = messages->serviceMessageEnabled();
    {
        const QSignalBlocker blocker(m_ui->systemMessageEnable);
        m_ui->systemMessageEnable->setChecked(enabled);
    }
    enabledChanged(enabled);
    if (m_hasSwitch) {
        const bool own = m_source.ownSystem();
        {
            const QSignalBlocker blocker(m_ui->systemMessageUseGateway);
            m_ui->systemMessageUseGateway->setChecked(own);
        }
        useOwnChanged(own);
    }
    // The warning follows the filled period, not one edited before a reload,
    // and Save what the refill left to save.
    updateWarning();
    host().updateSaveEnabled();
}

void SystemMessageTab::sessionEnded()
{
    // No text of the server stays behind.
    if (!isBuilt())
        return;
    showMessage(QString());
    for (QDateTimeEdit* edit :
         std::initializer_list<QDateTimeEdit*>{m_ui->startDate, m_ui->startTime, m_ui->endDate, m_ui->endTime})
        showPeriodField(edit, QDateTime());
    m_ui->warningLabel->hide();
}

void SystemMessageTab::showMessage(const QString& stored)
{
    m_shownStored = stored;
    m_shownPlain = messageForEditor(stored);
    const QSignalBlocker blocker(m_ui->systemMessageEdit);
    showStoredPlainText(m_ui->systemMessageEdit, m_shownPlain);
}

void SystemMessageTab::showPeriodField(QDateTimeEdit* edit, const QDateTime& value)
{
    const QSignalBlocker blocker(edit);
    // An edit always holds a value: the empty field is its lowest value
    // shown as a blank, until the next fill shows a real one.
    edit->setSpecialValueText(value.isValid() ? QString() : QStringLiteral(" "));
    if (!value.isValid())
        edit->setDateTime(edit->minimumDateTime());
    else if (qobject_cast<QTimeEdit*>(edit))
        edit->setTime(value.time());
    else
        edit->setDate(value.date());
}

void SystemMessageTab::enableCheckbox(int state)
{
    QMessageSettings* messages = m_source.messages();
    if (!messages)
        return;
    messages->setServiceMessageEnabled(state != Qt::Unchecked);
    enabledChanged(state != Qt::Unchecked);
    updateWarning();
    host().updateSaveEnabled();
}

void SystemMessageTab::enabledChanged(bool enabled)
{
    // A tab not built yet shows the cache when it is.
    if (!isBuilt())
        return;
    m_ui->systemMessagePreview->setEnabled(enabled);
    m_ui->systemMessageEdit->setEnabled(enabled);
    if (m_source.systemSwitchGreysPeriod)
        m_ui->periodFrame->setEnabled(enabled);
}

void SystemMessageTab::useOwnCheckbox(int state)
{
    if (!m_hasSwitch || !m_source.messages())
        return;
    const bool own = state != Qt::Unchecked;
    m_source.setOwnSystem(own);
    useOwnChanged(own);
    updateWarning();
    host().updateSaveEnabled();
}

void SystemMessageTab::useOwnChanged(bool own)
{
    if (!isBuilt() || !m_hasSwitch)
        return;
    m_ui->systemMessageEnable->setEnabled(own);
    m_ui->systemMessageHint->setEnabled(own);
    m_ui->systemMessageEdit->setEnabled(own);
    m_ui->periodFrame->setEnabled(own);
}

void SystemMessageTab::textChanged()
{
    QMessageSettings* messages = m_source.messages();
    if (!isBuilt() || !messages)
        return;
    // What nobody edited goes back as stored.
    const QString plain = storedPlainText(m_ui->systemMessageEdit);
    messages->setServiceMessage(plain == m_shownPlain ? m_shownStored : messageToStored(plain));
    host().updateSaveEnabled();
}

void SystemMessageTab::changePeriod(bool start, const QDate& date, const QTime& time)
{
    QMessageSettings* messages = m_source.messages();
    if (!isBuilt() || !messages)
        return;
    // The fields show local time, whatever zone the stored value is kept in.
    QDateTime value = (start ? messages->serviceMessageStart() : messages->serviceMessageEnd()).toLocalTime();
    if (date.isValid())
        value.setDate(date);
    if (time.isValid())
        value.setTime(time);
    // Date and time as filled: the stored time itself.
    QDateTimeEdit* const dateField = start ? static_cast<QDateTimeEdit*>(m_ui->startDate) : m_ui->endDate;
    QDateTimeEdit* const timeField = start ? static_cast<QDateTimeEdit*>(m_ui->startTime) : m_ui->endTime;
    if (holdsStoredValue(dateField) && holdsStoredValue(timeField))
        value = storedValue(dateField).toDateTime();
    if (start)
        messages->setServiceMessageStart(value);
    else
        messages->setServiceMessageEnd(value);
    updateWarning();
    host().updateSaveEnabled();
}

void SystemMessageTab::startDateChanged(const QDate& date)
{
    changePeriod(true, date, QTime());
}

void SystemMessageTab::endDateChanged(const QDate& date)
{
    changePeriod(false, date, QTime());
}

void SystemMessageTab::startTimeChanged(const QTime& time)
{
    changePeriod(true, QDate(), time);
}

void SystemMessageTab::endTimeChanged(const QTime& time)
{
    changePeriod(false, QDate(), time);
}

void SystemMessageTab::updateWarning()
{
    // The tab not built yet shows its warning when it is.
    const QMessageSettings* messages = m_source.messages();
    if (!isBuilt() || !messages)
        return;
    const bool reversed = messages->serviceMessageEnd() < messages->serviceMessageStart();
    m_ui->warningLabel->setVisible(reversed);
    // A period typed backwards is not saved while the message is in use; a
    // message switched off (or the gateway's in use) drops the refusal. A
    // period stored so by the server only shows the warning, also once the
    // fields were changed and given their stored times back: the rule is
    // for what the administrator types.
    bool asStored = true;
    for (const QWidget* field : {static_cast<QWidget*>(m_ui->startDate), static_cast<QWidget*>(m_ui->startTime),
                                 static_cast<QWidget*>(m_ui->endDate), static_cast<QWidget*>(m_ui->endTime)})
        asStored = asStored && holdsStoredValue(field);
    if (reversed && !asStored && m_source.systemMessageInUse()) {
        host().rejectedInput().reject(m_ui->endDate, m_ui->endLabel,
                                      tr("The system message's end time has to be after its start time."));
    } else {
        host().rejectedInput().accept(m_ui->endDate);
    }
}

void SystemMessageTab::preview()
{
    const QMessageSettings* messages = m_source.messages();
    if (!isBuilt() || !messages)
        return;
    // The message as stored: the editor shows only the start of a long one.
    rdgateway::PreviewDialog dialog(shownPlainText(messageForEditor(messages->serviceMessage())), tr("System Message"),
                                    host().dialogParent(), Qt::WindowFlags());
    dialog.exec();
}

} // namespace veltrano::gui
