#pragma once

// The editor of one logon-hours rule: always allow, always block, or allowed
// hours per weekday, and whether sessions end when the hours are over. It
// edits a rule that is not yet part of the configuration and writes into it
// only on OK with valid hours. Hours are checked where they are used: the
// enabled days of a rule with allowed hours; the server keeps the unused days
// at 00:00 to 00:00. A day in use left as stored passes unchecked.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QTime>

#include <memory>

class QCheckBox;
class QLabel;
class QTimeEdit;

namespace Ui {
class logonHoursDialog;
}

namespace veltrano::data::security {
class QLogonHours;
}

namespace veltrano::gui {
class FieldRefusals;
}

namespace veltrano::gui::security {

class LogonHoursDialog : public QDialog
{
    Q_OBJECT

public:
    LogonHoursDialog(veltrano::data::security::QLogonHours* logonHours, QWidget* parent = nullptr,
                     Qt::WindowFlags f = Qt::WindowFlags());
    ~LogonHoursDialog() override;

private slots:
    void acceptInput();
    void cancelInput();

    // Marks every day in use whose end is not after its start (a day left
    // as stored is not checked), says so in the dialog and keeps OK off;
    // true when there is one.
    bool checkForError();
    void updateType();

protected:
    // The focus mark of the stored choice is shown once the editor is
    // active (activation would otherwise take it for a pointer's focus).
    bool event(QEvent* event) override;

private:
    struct DayRow {
        QCheckBox* enabled;
        QTimeEdit* from;
        QTimeEdit* to;
    };
    QList<DayRow> dayRows() const;
    // Allowed hours per weekday are chosen: only then are the day rows in use.
    bool customHoursChosen() const;
    // The day is in use as the server stores it: allowed hours stored and
    // chosen, its tick and both times as they opened.
    bool isDayAsStored(int day) const;

    std::unique_ptr<Ui::logonHoursDialog> m_ui;
    std::unique_ptr<FieldRefusals> m_refusals;
    // Says that a stored type this editor does not know stays until a type
    // is chosen; null for the types it knows.
    QLabel* m_unknownTypeLabel = nullptr;
    bool m_focusMarkShown = false;
    veltrano::data::security::QLogonHours* m_logonHours;
    // The times each day's edits showed when the dialog opened: a time left
    // as it was is not written back, so a stored value the edit cannot show
    // stays as the server has it.
    QList<QPair<QTime, QTime>> m_shownTimes;
    // Each day's tick as stored, and whether allowed hours are the stored
    // type: a day in use left as stored is not checked.
    QList<bool> m_storedEnabled;
    bool m_storedCustom = false;
};

} // namespace veltrano::gui::security
