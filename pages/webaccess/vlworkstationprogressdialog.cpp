#include "vlworkstationprogressdialog.h"
#include "statuscolours.h"

#include "ui_vlworkstationprogressdialog.h"

#include "editorsupport.h"

#include "AppContextQuorvaneAdmin.h"
#include "PollTimer.h"
#include "dialogflags.h"
#include "servertext.h"

#include <QKeyEvent>
#include <QTimer>

namespace veltrano::gui::rdwebaccess {

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

VLWorkstationProgressDialog::VLWorkstationProgressDialog(int futureResultId, QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::VLWorkStationProgressDialog>())
    , m_futureResultId(futureResultId)
    , m_pollTimer(new veltrano::kmqquorvane::PollTimer(
          this, tr("a poll for the result of the workstation agent's connection test")))
    , m_budgetTimer(new QTimer(this))
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &VLWorkstationProgressDialog::cancel);
    connect(m_ui->saveAnywayButton, &QPushButton::clicked, this, &VLWorkstationProgressDialog::saveAnyway);
    m_ui->saveAnywayButton->setEnabled(false);
    m_ui->errorLabel->setTextFormat(Qt::PlainText);
    m_ui->errorLabel->hide();

    m_pollTimer->setSingleShot(true);
    // A poll timer: the first poll too waits for the window's rest after
    // the test call that opened the dialog.
    connect(m_pollTimer, &QTimer::timeout, this, &VLWorkstationProgressDialog::updateProgress);
    // Closing by any way ends the polling.
    connect(this, &QDialog::finished, m_pollTimer, &QTimer::stop);
    connect(this, &QDialog::finished, this, [this] { m_waiting = false; });
    m_pollTimer->start(kFirstPollMs);

    m_budgetTimer->setSingleShot(true);
    connect(m_budgetTimer, &QTimer::timeout, this, &VLWorkstationProgressDialog::budgetSpent);
    connect(this, &QDialog::finished, m_budgetTimer, &QTimer::stop);
    setTimeBudget(kTimeBudget);
}

VLWorkstationProgressDialog::~VLWorkstationProgressDialog() = default;

void VLWorkstationProgressDialog::setTimeBudget(std::chrono::milliseconds budget)
{
    m_budgetLength = budget;
    m_budget.setRemainingTime(budget);
    m_budgetTimer->start(budget);
}

void VLWorkstationProgressDialog::updateProgress()
{
    if (m_budget.hasExpired()) {
        budgetSpent();
        return;
    }
    bool finished = false;
    int error = 0;
    QString errorText;
    if (!AppContextQuorvaneAdmin::instance()->rdwaGetFutureVLWorkStationResult(m_futureResultId, finished, error,
                                                                               errorText)) {
        reject();
        return;
    }
    if (!finished) {
        // The budget ran out while the server was answering.
        if (m_budget.hasExpired())
            budgetSpent();
        else
            m_pollTimer->start(kPollMs);
        return;
    }
    if (error != 0) {
        showError(errorText);
        return;
    }
    accept();
}

void VLWorkstationProgressDialog::showError(const QString& text)
{
    m_waiting = false;
    m_ui->errorLabel->setStyleSheet(veltrano::gui::errorStyleSheet());
    // The server's text, by its start when long: a wrapping label laid out
    // whole would make the dialog as wide as its longest word.
    veltrano::gui::setServerText(m_ui->errorLabel, text);
    m_ui->errorLabel->show();
    m_ui->saveAnywayButton->setEnabled(true);
    m_lastError = text;
}

void VLWorkstationProgressDialog::budgetSpent()
{
    // Only while waiting for the result: after a failed result, or once
    // the dialog has closed, there is nothing left to end.
    if (!m_waiting)
        return;
    m_waiting = false;
    m_pollTimer->stop();
    m_budgetTimer->stop();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_budgetLength).count();
    showError(tr("The server did not report the result of the connection test within %1 s. The test may still "
                 "be running on the server: save the agent anyway, or cancel and try again later.")
                  .arg(seconds));
}

void VLWorkstationProgressDialog::saveAnyway()
{
    accept();
}

void VLWorkstationProgressDialog::cancel()
{
    m_pollTimer->stop();
    AppContextQuorvaneAdmin::instance()->rdwaCancelVLWorkStationResult(m_futureResultId);
    reject();
}

void VLWorkstationProgressDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace veltrano::gui::rdwebaccess
