#pragma once

// Waits for the deferred result of a workstation agent's connection test:
// asks the server every 500 ms until the test ends, closes Accepted on
// success, and after a failure shows the server's error and lets the
// administrator save anyway or cancel. Cancel (the button or Escape) also
// tells the server to drop the test. The wait has one budget (two minutes):
// once it is spent no further question is asked, and the dialog says so in
// place of the server's error, with Save Anyway and Cancel as after a
// failed test. A server slow to answer each question gets asked less often
// (the window rests after each poll at least twice as long as it took), and
// Cancel pressed during a question is carried out when it is answered,
// before the next one.

#include <QDeadlineTimer>
#include <QDialog>
#include <QString>

#include <chrono>
#include <memory>

class QTimer;

namespace Ui {
class VLWorkStationProgressDialog;
}

namespace veltrano::gui::rdwebaccess {

class VLWorkstationProgressDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kFirstPollMs = 10;
    static constexpr int kPollMs = 500;
    static constexpr std::chrono::milliseconds kTimeBudget{120000};

    explicit VLWorkstationProgressDialog(int futureResultId, QWidget* parent = nullptr, Qt::WindowFlags f = {});
    ~VLWorkstationProgressDialog() override;

    // The server's error text of a failed test (or why the wait ended
    // without a result); empty until one arrives.
    QString lastError() const { return m_lastError; }

    // How long the dialog waits for the result in all, from now
    // (kTimeBudget unless changed).
    void setTimeBudget(std::chrono::milliseconds budget);

private slots:
    void cancel();
    void saveAnyway();

    void updateProgress();

protected:
    // Escape is Cancel: the server drops the test as well.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The budget is spent: no further poll; the reason shows as an error.
    void budgetSpent();
    void showError(const QString& text);

    std::unique_ptr<Ui::VLWorkStationProgressDialog> m_ui;
    int m_futureResultId;
    QString m_lastError;
    // The next poll; stopped when the dialog closes.
    QTimer* m_pollTimer;
    // Ends the wait when the budget is spent, during a rest or as soon as
    // the running poll is over.
    QTimer* m_budgetTimer;
    QDeadlineTimer m_budget;
    // Polling: no result, failure or end of the budget yet.
    bool m_waiting = true;
    std::chrono::milliseconds m_budgetLength = kTimeBudget;
};

} // namespace veltrano::gui::rdwebaccess
