/*
 * Saves a certificate to a file in one of two formats. download() asks for the file name, fetches
 * the bytes from the source and passes them to writeFile(), which replaces the target only through
 * QSaveFile. Success and a cancelled choice both close the dialog as accepted, while a failure is
 * reported and leaves it open. The file chooser and the failure report are replaceable functions,
 * so the same path can run without their windows.
 */
#include "certdownloadformatdialog.h"

#include "ui_certdownloadformatdialog.h"
#include "dialogflags.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>

namespace veltrano {
namespace gui {

namespace {

// Read when a dialog is built without a source: setting it later does not reach dialogs that
// already exist. It must outlive each dialog that took it.
CertificateDownloadSource* g_defaultSource = nullptr;

QString chooseWithFileDialog(QWidget* parent, const QString& caption, const QString& proposedName,
                             const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, proposedName, filter);
}

void reportWithMessageBox(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    // The text can hold a file name and a system error; as plain text, any markup in them is shown
    // literally.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

CertDownloadFormatDialog::CertDownloadFormatDialog(QWidget* parent, Qt::WindowFlags flags)
    : CertDownloadFormatDialog(g_defaultSource, parent, flags)
{
}

CertDownloadFormatDialog::CertDownloadFormatDialog(CertificateDownloadSource* source, QWidget* parent,
                                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_source(source)
    , m_chooseFile(chooseWithFileDialog)
    , m_reportFailure(reportWithMessageBox)
    , m_ui(std::make_unique<Ui::CertFormatDialog>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    m_ui->pemRadioButton->setChecked(true);
    connect(m_ui->cancelPushButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ui->downloadPushButton, &QPushButton::clicked, this, &CertDownloadFormatDialog::download);
    m_ui->downloadPushButton->setFocus();
}

CertDownloadFormatDialog::~CertDownloadFormatDialog() = default;

void CertDownloadFormatDialog::setDefaultSource(CertificateDownloadSource* source)
{
    g_defaultSource = source;
}

void CertDownloadFormatDialog::download()
{
    const bool pem = m_ui->pemRadioButton->isChecked();
    const QString proposedName = pem ? QStringLiteral("certificate.crt") : QStringLiteral("certificate.der.crt");
    const QString filter = pem ? tr("Certificate (*.crt)") : tr("Certificate (*.der.crt)");
    const QString fileName = m_chooseFile(this, tr("save file"), proposedName, filter);

    // Stays empty without a source, which then counts as a failed download.
    std::string bytes;
    if (m_source)
        bytes = pem ? m_source->downloadCertificate() : m_source->downloadCertificateAsDER();

    // Checked before the bytes, so a cancelled choice closes without a failure report even if the
    // fetch gave nothing.
    if (fileName.isEmpty()) {
        accept();
        return;
    }
    if (bytes.empty()) {
        m_reportFailure(tr("Download of certificate failed"), tr("The download of the certificate failed!"));
        return;
    }
    QString error;
    if (!writeFile(fileName, bytes, &error)) {
        m_reportFailure(tr("Saving of certificate failed"),
                        tr("The certificate could not be written to '%1': %2").arg(fileName, error));
        return;
    }
    accept();
}

bool CertDownloadFormatDialog::writeFile(const QString& fileName, const std::string& bytes, QString* error) const
{
    // Written to a temporary file and renamed over the target at the end, so
    // a failed write never leaves a cut-off certificate behind.
    QSaveFile file(fileName);
    // Without this, open() fails where the directory admits no new file although the target itself
    // is writable; QSaveFile then writes straight into the target.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    const qint64 size = static_cast<qint64>(bytes.size());
    // A short write counts as a failure too, not just the -1 of an error.
    if (file.write(bytes.data(), size) != size) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // Only here does the temporary file take the target's name, so success must not be reported
    // earlier.
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace gui
} // namespace veltrano
