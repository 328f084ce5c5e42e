/*
 * Carries the logon and system message texts and the system message's period between a page's
 * widgets and its configuration. The attach calls come first: they keep the widget pointers and
 * connect the change slots. Filling then reads through m_fields and writes to the widgets with
 * their signals blocked, while an edit runs the other way, from a slot through a setter in
 * m_fields, and ends by having the host update its Save state. Whether a configuration is loaded
 * is asked before its other fields are touched, as those accessors may go through a null pointer.
 */
#include "messagetabs.h"

#include "PageHost.h"
#include "RejectedInput.h"
#include "previewdialog.h"

#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimeEdit>

namespace veltrano::gui {

namespace {

// The edit has to be one of the two editor classes: the second cast is used without a null check.
QTextDocument* documentOf(QWidget* edit)
{
    if (auto* text = qobject_cast<QTextEdit*>(edit))
        return text->document();
    return qobject_cast<QPlainTextEdit*>(edit)->document();
}

void setPlainText(QWidget* edit, const QString& text)
{
    // Without the blocker the change slot would take a fill for typing and write the text back to
    // the configuration.
    const QSignalBlocker blocker(edit);
    if (auto* rich = qobject_cast<QTextEdit*>(edit))
        rich->setPlainText(text);
    else
        qobject_cast<QPlainTextEdit*>(edit)->setPlainText(text);
}

// The longest start of an editor text whose stored form fits in `limit`.
int fittingLength(const QString& plain, int limit)
{
    int stored = 0;
    int i = 0;
    for (; i < plain.size(); ++i) {
        // A line feed costs 2, since toStored writes it as CR LF, unless a CR already stands
        // before it. With limit 3, "a\nb" costs 1 + 2 and stops at b, so 2 characters are kept,
        // which are 3 once stored.
        const bool lineFeed = plain.at(i) == QLatin1Char('\n') && (i == 0 || plain.at(i - 1) != QLatin1Char('\r'));
        const int cost = lineFeed ? 2 : 1;
        if (stored + cost > limit)
            break;
        stored += cost;
    }
    // Never split a surrogate pair.
    if (i > 0 && i < plain.size() && plain.at(i - 1).isHighSurrogate())
        --i;
    return i;
}

} // namespace

// The host is kept by reference, so it has to outlive this object.
MessageTabs::MessageTabs(PageHost& host, MessageFields fields, int logonLimit, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_fields(std::move(fields))
    , m_logonLimit(logonLimit)
{
}

void MessageTabs::attachLogonTab(const MessageTabWidgets& widgets)
{
    // Only the logon members are copied, so the system tab's widgets stay as they are whichever
    // tab is built first.
    m_widgets.logonEdit = widgets.logonEdit;
    m_widgets.logonPreview = widgets.logonPreview;
    if (auto* rich = qobject_cast<QTextEdit*>(m_widgets.logonEdit)) {
        // The messages are plain text: typed or pasted markup is stored as
        // typed.
        rich->setAcceptRichText(false);
        connect(rich, &QTextEdit::textChanged, this, &MessageTabs::logonTextChanged);
    } else {
        connect(qobject_cast<QPlainTextEdit*>(m_widgets.logonEdit), &QPlainTextEdit::textChanged, this,
                &MessageTabs::logonTextChanged);
    }
    // A second attach with the same button does not make one click open the preview twice.
    connect(m_widgets.logonPreview, &QPushButton::clicked, this, &MessageTabs::previewLogonMessage,
            Qt::UniqueConnection);
}

void MessageTabs::attachSystemTab(const MessageTabWidgets& widgets)
{
    m_widgets.systemEdit = widgets.systemEdit;
    m_widgets.startDate = widgets.startDate;
    m_widgets.startTime = widgets.startTime;
    m_widgets.endDate = widgets.endDate;
    m_widgets.endTime = widgets.endTime;
    m_widgets.endLabel = widgets.endLabel;
    m_widgets.warning = widgets.warning;
    m_widgets.systemPreview = widgets.systemPreview;
    m_widgets.systemEdit->setAcceptRichText(false);
    connect(m_widgets.systemEdit, &QTextEdit::textChanged, this, &MessageTabs::systemTextChanged);
    connect(m_widgets.startDate, &QDateEdit::dateChanged, this, &MessageTabs::startDateChanged);
    connect(m_widgets.endDate, &QDateEdit::dateChanged, this, &MessageTabs::endDateChanged);
    connect(m_widgets.startTime, &QTimeEdit::timeChanged, this, &MessageTabs::startTimeChanged);
    connect(m_widgets.endTime, &QTimeEdit::timeChanged, this, &MessageTabs::endTimeChanged);
    connect(m_widgets.systemPreview, &QPushButton::clicked, this, &MessageTabs::previewSystemMessage);

    m_widgets.warning->setText(tr("End Time has to be after Start Time!"));
    m_widgets.warning->hide();
}

MessageTabs::~MessageTabs() = default;

QString MessageTabs::forEditor(QString stored)
{
    return stored.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString MessageTabs::toStored(QString plain)
{
    // The first step also turns a CR LF already in the text into CR CR LF, and the second brings
    // that back to CR LF. The order matters for this reason.
    plain.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    plain.replace(QLatin1String("\r\r\n"), QLatin1String("\r\n"));
    return plain;
}

void MessageTabs::fill()
{
    fillLogon();
    fillSystem();
}

void MessageTabs::fillLogon()
{
    if (!m_widgets.logonEdit || !m_fields.loaded())
        return;
    setPlainText(m_widgets.logonEdit, forEditor(m_fields.logonMessage()));
}

void MessageTabs::fillSystem()
{
    if (!m_widgets.systemEdit || !m_fields.loaded())
        return;
    setPlainText(m_widgets.systemEdit, forEditor(m_fields.systemMessage()));
    // The stored times may be in another zone; the fields show local time, and changePeriod
    // converts the same way before it changes a part.
    const QDateTime start = m_fields.start().toLocalTime();
    const QDateTime end = m_fields.end().toLocalTime();
    showPeriodField(m_widgets.startDate, start);
    showPeriodField(m_widgets.endDate, end);
    showPeriodField(m_widgets.startTime, start);
    showPeriodField(m_widgets.endTime, end);
}

void MessageTabs::clear()
{
    if (m_widgets.logonEdit)
        setPlainText(m_widgets.logonEdit, QString());
    if (!m_widgets.systemEdit)
        return;
    setPlainText(m_widgets.systemEdit, QString());
    // The list type is spelled out because date and time edits are different classes, handled here
    // through their common base.
    for (QDateTimeEdit* edit : std::initializer_list<QDateTimeEdit*>{m_widgets.startDate, m_widgets.startTime,
                                                                      m_widgets.endDate, m_widgets.endTime})
        showPeriodField(edit, QDateTime());
    m_widgets.warning->hide();
}

void MessageTabs::showPeriodField(QDateTimeEdit* edit, const QDateTime& value)
{
    // Blocked so that showing a value does not run changePeriod. The blank text has to be taken
    // away again for a real value, or midnight, the lowest time of a time edit, would show as an
    // empty field.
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

QString MessageTabs::logonPlainText() const
{
    return documentOf(m_widgets.logonEdit)->toPlainText();
}

void MessageTabs::logonTextChanged()
{
    if (!m_widgets.logonEdit || !m_fields.loaded())
        return;
    const QString plain = logonPlainText();
    QString stored = toStored(plain);
    if (m_logonLimit > 0 && stored.size() > m_logonLimit) {
        // The editor keeps only what is stored, so what is shown is what is
        // saved.
        const int keep = fittingLength(plain, m_logonLimit);
        {
            // Removing the text would otherwise emit textChanged and enter this slot again before
            // the first run has stored anything.
            const QSignalBlocker blocker(m_widgets.logonEdit);
            QTextCursor cursor(documentOf(m_widgets.logonEdit));
            cursor.setPosition(keep);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        // Read from the editor again, so that the stored text is made from what the cut left
        // there.
        stored = toStored(logonPlainText()).left(m_logonLimit);
    }
    m_fields.setLogonMessage(stored);
    m_host.updateSaveEnabled();
}

void MessageTabs::systemTextChanged()
{
    if (!m_widgets.systemEdit || !m_fields.loaded())
        return;
    m_fields.setSystemMessage(toStored(m_widgets.systemEdit->toPlainText()));
    m_host.updateSaveEnabled();
}

// An invalid date or time means that part stays. With a start of 1 May 08:00, a new date of 3 May
// and QTime() give 3 May 08:00. Midnight is a valid time and is applied.
void MessageTabs::changePeriod(bool start, const QDate& date, const QTime& time)
{
    if (!m_widgets.systemEdit || !m_fields.loaded())
        return;
    // The fields show local time, whatever zone the stored value is kept in.
    QDateTime value = (start ? m_fields.start() : m_fields.end()).toLocalTime();
    if (date.isValid())
        value.setDate(date);
    if (time.isValid())
        value.setTime(time);
    if (start)
        m_fields.setStart(value);
    else
        m_fields.setEnd(value);
    // Has to follow the setter, since the check compares the stored start and end, not the
    // widgets.
    updateWarning();
    m_host.updateSaveEnabled();
}

void MessageTabs::startDateChanged(const QDate& date)
{
    changePeriod(true, date, QTime());
}

void MessageTabs::endDateChanged(const QDate& date)
{
    changePeriod(false, date, QTime());
}

void MessageTabs::startTimeChanged(const QTime& time)
{
    changePeriod(true, QDate(), time);
}

void MessageTabs::endTimeChanged(const QTime& time)
{
    changePeriod(false, QDate(), time);
}

void MessageTabs::updateWarning()
{
    // The System Message tab not built yet shows its warning when it is.
    if (!m_widgets.systemEdit || !m_fields.loaded())
        return;
    // An end equal to the start is not reversed: 10:00 to 10:00 passes, 10:00 to 09:59 does not.
    const bool reversed = m_fields.end() < m_fields.start();
    m_widgets.warning->setVisible(reversed);
    // A message that ends before it starts is not saved while it is in use;
    // a message switched off (or the gateway's in use) greys the period,
    // which drops the refusal.
    if (reversed && m_fields.systemMessageInUse()) {
        m_host.rejectedInput().reject(m_widgets.endDate, m_widgets.endLabel,
                                      tr("The system message's end time has to be after its start time."));
    } else {
        // Refusal and acceptance both name the end date field, so correcting the start lifts a
        // refusal as well.
        m_host.rejectedInput().accept(m_widgets.endDate);
    }
}

void MessageTabs::previewLogonMessage()
{
    if (!m_fields.loaded())
        return;
    // Takes the stored message, which logonTextChanged keeps in step with the editor, so it needs
    // no logon editor.
    rdgateway::PreviewDialog preview(forEditor(m_fields.logonMessage()), tr("Logon Message"), m_host.dialogParent(),
                                     Qt::WindowFlags());
    preview.exec();
}

void MessageTabs::previewSystemMessage()
{
    if (!m_widgets.systemEdit || !m_fields.loaded())
        return;
    rdgateway::PreviewDialog preview(m_widgets.systemEdit->toPlainText(), tr("System Message"),
                                     m_host.dialogParent(), Qt::WindowFlags());
    preview.exec();
}

} // namespace veltrano::gui
