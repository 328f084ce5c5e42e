#include "vlworkstationprogressdialog.h"
#include "statuscolours.h"

#include "ui_vlworkstationprogressdialog.h"

#include "editorsupport.h"

#include "AppContextQuorvaneAdmin.h"

#include <QKeyEvent>
#include <QTimer>

namespace veltrano::gui::rdwebaccess {

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

VLWorkstationProgressDialog::VLWorkstationProgressDialog(int futureResultId, QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::VLWorkStationProgressDialog>())
    , m_futureResultId(futureResultId)
    , m_pollTimer(new QTimer(this))
{
    m_ui->setupUi(this);
    setWindowFlags(kEditorWindowFlags);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &VLWorkstationProgressDialog::cancel);
    connect(m_ui->saveAnywayButton, &QPushButton::clicked, this, &VLWorkstationProgressDialog::saveAnyway);
    m_ui->saveAnywayButton->setEnabled(false);
    m_ui->errorLabel->setTextFormat(Qt::PlainText);
    m_ui->errorLabel->hide();

    m_pollTimer->setSingleShot(true);
    connect(m_pollTimer, &QTimer::timeout, this, &VLWorkstationProgressDialog::updateProgress);
    // Closing by any way ends the polling.
    connect(this, &QDialog::finished, m_pollTimer, &QTimer::stop);
    m_pollTimer->start(kFirstPollMs);
}

VLWorkstationProgressDialog::~VLWorkstationProgressDialog() = default;

void VLWorkstationProgressDialog::updateProgress()
{
    bool finished = false;
    int error = 0;
    QString errorText;
    if (!AppContextQuorvaneAdmin::instance()->rdwaGetFutureVLWorkStationResult(m_futureResultId, finished, error,
                                                                               errorText)) {
        reject();
        return;
    }
    if (!finished) {
        m_pollTimer->start(kPollMs);
        return;
    }
    if (error != 0) {
        m_ui->errorLabel->setStyleSheet(veltrano::gui::errorStyleSheet());
        m_ui->errorLabel->setText(errorText);
        m_ui->errorLabel->show();
        m_ui->saveAnywayButton->setEnabled(true);
        m_lastError = errorText;
        return;
    }
    accept();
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
