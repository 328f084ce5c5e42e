#pragma once

// The System Message tab the RD Gateway and the RD Web Client pages share:
// its switch, the text (stored with CR LF line ends), the period from its
// four date and time fields with its warning, and the preview; on the web
// client also the switch between its own message and the gateway's.
// A period that ends before it starts shows the warning. A period the
// administrator typed backwards also holds Save (the rejected-input rule)
// while the message is in use; one stored that way by the server does not:
// whether the tab was shown never changes what Save does.
// Its form is one for both pages; each page passes the names its objects
// bear on it (a part it gives no name is not on its tab) and its message
// fields (MessageSource).

#include "messagesource.h"
#include "sharedtab.h"

#include <memory>

class QDate;
class QDateTimeEdit;
class QTime;

namespace Ui {
class SystemMessageTab;
}

namespace veltrano::gui {

class SystemMessageTab : public SharedTab
{
    Q_OBJECT

public:
    SystemMessageTab(PageHost& host, TabObjectNames names, MessageSource source, QWidget* parent = nullptr);
    ~SystemMessageTab() override;

    // Filler: the switches, the text and the period from the configuration,
    // without running a change slot (built tab only); the warning follows
    // the filled period.
    void fill();
    void sessionEnded() override;

private slots:
    void enableCheckbox(int state);
    void textChanged();
    void startDateChanged(const QDate& date);
    void endTimeChanged(const QTime& time);
    void preview();
    void enabledChanged(bool enabled);
    void useOwnCheckbox(int state);
    void useOwnChanged(bool own);
    void endDateChanged(const QDate& date);
    void startTimeChanged(const QTime& time);
    // Shows the warning while the period is reversed; holds Save while the
    // administrator typed it so (the fields do not all hold their stored
    // times) and the message is in use.
    void updateWarning();

protected:
    void build() override;
    void refill() override;

private:
    // Shows `value` in one of the four period fields without running its
    // change slot; an invalid value empties the field.
    static void showPeriodField(QDateTimeEdit* edit, const QDateTime& value);
    // Shows a stored message without running the change slot.
    void showMessage(const QString& stored);
    // Changes the date or the time part of the start or the end, as the
    // fields show them (local time).
    void changePeriod(bool start, const QDate& date, const QTime& time);

    std::unique_ptr<Ui::SystemMessageTab> m_ui;
    MessageSource m_source;
    bool m_hasSwitch = false;
    // The message shown, as stored and as the editor was given it.
    QString m_shownStored;
    QString m_shownPlain;
};

} // namespace veltrano::gui
