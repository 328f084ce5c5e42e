#pragma once

// The logon message and system message tabs of a page (the RD Gateway's and
// the RD Web Client's): the texts, stored with CR LF line ends, the period
// of the system message from its four date and time fields, its warning, and
// the two previews. A period that ends before it starts shows the warning
// and, while the system message is in use, holds Save through the
// rejected-input rule.
//
// What each tab switches on and off (the enable and "use the gateway's"
// check boxes) stays with the page; the page hands over the widgets and the
// fields of its configuration and keeps the slots of its own names as thin
// forwarders.

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <functional>

class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTextEdit;
class QTimeEdit;
class QWidget;

namespace veltrano::gui {

class PageHost;

struct MessageTabWidgets {
    // A QTextEdit or a QPlainTextEdit.
    QWidget* logonEdit = nullptr;
    QTextEdit* systemEdit = nullptr;
    QDateEdit* startDate = nullptr;
    QTimeEdit* startTime = nullptr;
    QDateEdit* endDate = nullptr;
    QTimeEdit* endTime = nullptr;
    // Turns red with the refused period.
    QLabel* endLabel = nullptr;
    QLabel* warning = nullptr;
    QPushButton* logonPreview = nullptr;
    QPushButton* systemPreview = nullptr;
};

// The message fields of the page's current configuration.
struct MessageFields {
    std::function<bool()> loaded;
    std::function<QString()> logonMessage;
    std::function<void(const QString&)> setLogonMessage;
    std::function<QString()> systemMessage;
    std::function<void(const QString&)> setSystemMessage;
    std::function<QDateTime()> start;
    std::function<void(const QDateTime&)> setStart;
    std::function<QDateTime()> end;
    std::function<void(const QDateTime&)> setEnd;
    // The system message is on (and the page's own): only then does its
    // period hold Save.
    std::function<bool()> systemMessageInUse;
};

// The fields of a configuration class with the common message accessors;
// `current` gives the current configuration (null before a load).
template <typename Config>
MessageFields messageFieldsOf(std::function<QSharedPointer<Config>()> current)
{
    MessageFields f;
    f.loaded = [current]() { return !current().isNull(); };
    f.logonMessage = [current]() { return current()->consentMessage(); };
    f.setLogonMessage = [current](const QString& text) { current()->setConsentMessage(text); };
    f.systemMessage = [current]() { return current()->serviceMessage(); };
    f.setSystemMessage = [current](const QString& text) { current()->setServiceMessage(text); };
    f.start = [current]() { return current()->serviceMessageStart(); };
    f.setStart = [current](const QDateTime& value) { current()->setServiceMessageStart(value); };
    f.end = [current]() { return current()->serviceMessageEnd(); };
    f.setEnd = [current](const QDateTime& value) { current()->setServiceMessageEnd(value); };
    f.systemMessageInUse = [current]() { return current()->serviceMessageEnabled(); };
    return f;
}

class MessageTabs : public QObject
{
    Q_OBJECT

public:
    // `logonLimit`: the most UTF-16 code units the stored logon message may
    // hold (0: no limit); the editor keeps only what is stored.
    MessageTabs(PageHost& host, MessageFields fields, int logonLimit, QObject* parent);
    ~MessageTabs() override;

    // The widgets of each tab, handed over when the tab is built (the
    // logon tab's edit and preview; the system tab's other fields). What a
    // tab not built yet would show waits for it.
    void attachLogonTab(const MessageTabWidgets& widgets);
    void attachSystemTab(const MessageTabWidgets& widgets);

    // The texts and the period from the configuration, without running a
    // change slot; the warning and the refusal follow the filled period.
    // Built tabs only.
    void fill();
    void fillLogon();
    void fillSystem();
    // Session end: no text of the server stays behind.
    void clear();

    // A stored text as the editor holds it (one line break per CR LF), and
    // an editor's text as stored (CR LF, never CR CR LF).
    static QString forEditor(QString stored);
    static QString toStored(QString plain);

public slots:
    void logonTextChanged();
    void systemTextChanged();
    void startDateChanged(const QDate& date);
    void endDateChanged(const QDate& date);
    void startTimeChanged(const QTime& time);
    void endTimeChanged(const QTime& time);
    // Shows the warning while the stored period is reversed, and holds Save
    // while it is and the system message is in use; run it again when the
    // message is switched on or off.
    void updateWarning();
    void previewLogonMessage();
    void previewSystemMessage();

private:
    QString logonPlainText() const;
    // Shows `value` in one of the four period fields without running its
    // change slot; an invalid value empties the field.
    static void showPeriodField(QDateTimeEdit* edit, const QDateTime& value);
    // Changes the date or the time part of the start or the end, as the
    // fields show them (local time).
    void changePeriod(bool start, const QDate& date, const QTime& time);

    PageHost& m_host;
    MessageTabWidgets m_widgets;
    MessageFields m_fields;
    int m_logonLimit;
};

} // namespace veltrano::gui
