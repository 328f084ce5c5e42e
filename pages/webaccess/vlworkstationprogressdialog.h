#pragma once

// Waits for the deferred result of a workstation agent's connection test:
// asks the server every 500 ms until the test ends, closes Accepted on
// success, and after a failure shows the server's error and lets the
// administrator save anyway or cancel. Cancel (the button or Escape) also
// tells the server to drop the test. There is no time limit: the test runs
// until the server reports it finished or the administrator cancels.

#include <QDialog>
#include <QString>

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

    explicit VLWorkstationProgressDialog(int futureResultId, QWidget* parent = nullptr, Qt::WindowFlags f = {});
    ~VLWorkstationProgressDialog() override;

    // The server's error text of a failed test; empty until one arrives.
    QString lastError() const { return m_lastError; }

public slots:
    void cancel();
    void updateProgress();
    void saveAnyway();

protected:
    // Escape is Cancel: the server drops the test as well.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::VLWorkStationProgressDialog> m_ui;
    int m_futureResultId;
    QString m_lastError;
    // The next poll; stopped when the dialog closes.
    QTimer* m_pollTimer;
};

} // namespace veltrano::gui::rdwebaccess
