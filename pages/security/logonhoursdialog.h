#pragma once

// The editor of one logon-hours rule: always allow, always block, or allowed
// hours per weekday, and whether sessions end when the hours are over. It
// edits a rule that is not yet part of the configuration and writes into it
// only on OK with valid hours.

#include <QDialog>

#include <memory>

class QCheckBox;
class QTimeEdit;

namespace Ui {
class logonHoursDialog;
}

namespace veltrano::data::security {
class QLogonHours;
}

namespace veltrano::gui::security {

class LogonHoursDialog : public QDialog
{
    Q_OBJECT

public:
    LogonHoursDialog(veltrano::data::security::QLogonHours* logonHours, QWidget* parent = nullptr,
                     Qt::WindowFlags f = Qt::WindowFlags());
    ~LogonHoursDialog() override;

public slots:
    void acceptInput();
    void cancelInput();
    // Marks every weekday whose end is not after its start; true when there
    // is one.
    bool checkForError();
    void updateType();

private:
    struct DayRow {
        QCheckBox* enabled;
        QTimeEdit* from;
        QTimeEdit* to;
    };
    QList<DayRow> dayRows() const;

    std::unique_ptr<Ui::logonHoursDialog> m_ui;
    veltrano::data::security::QLogonHours* m_logonHours;
};

} // namespace veltrano::gui::security
