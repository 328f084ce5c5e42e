#pragma once

#include <QDialog>

#include <memory>

#include <functional>
#include <string>

namespace Ui {
class CertFormatDialog;
}

namespace veltrano {
namespace gui {

// Where the download dialog fetches the server's certificate from. The
// application context offers both calls; an empty result means the fetch
// failed.
class CertificateDownloadSource
{
public:
    virtual ~CertificateDownloadSource() = default;
    virtual std::string downloadCertificate() = 0;       // PEM text
    virtual std::string downloadCertificateAsDER() = 0;  // binary encoding
};

// Adapts any object with the two calls (the application context) without
// this library depending on it:
//   CertificateDownloadSourceFor<AppContextQuorvaneAdmin> source(context);
template <class Context>
class CertificateDownloadSourceFor : public CertificateDownloadSource
{
public:
    explicit CertificateDownloadSourceFor(Context& context) : m_context(context) {}
    std::string downloadCertificate() override { return m_context.downloadCertificate(); }
    std::string downloadCertificateAsDER() override { return m_context.downloadCertificateAsDER(); }

private:
    Context& m_context;
};

// Lets the administrator pick PEM or DER, asks for a file, fetches the
// server's certificate in that format and writes it. The dialog does the
// whole job itself and stays open after a failure for another try.
class CertDownloadFormatDialog : public QDialog
{
    Q_OBJECT
public:
    // Asks for the file to write; returns an empty string when cancelled.
    using FileChooser = std::function<QString(QWidget* parent, const QString& caption,
                                              const QString& proposedName, const QString& filter)>;
    // Shows a failure to the administrator.
    using FailureReporter = std::function<void(const QString& title, const QString& text)>;

    explicit CertDownloadFormatDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    CertDownloadFormatDialog(CertificateDownloadSource* source, QWidget* parent = nullptr,
                             Qt::WindowFlags flags = Qt::WindowFlags());
    ~CertDownloadFormatDialog() override;

    // The source used by dialogs built without one; the main window sets it
    // once, before the first download. Not owned.
    static void setDefaultSource(CertificateDownloadSource* source);

    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setFailureReporter(FailureReporter reporter) { m_reportFailure = std::move(reporter); }

    Ui::CertFormatDialog* form() const { return m_ui.get(); }

private slots:
    void download();

private:
    bool writeFile(const QString& fileName, const std::string& bytes, QString* error) const;

    CertificateDownloadSource* m_source;
    FileChooser m_chooseFile;
    FailureReporter m_reportFailure;
    std::unique_ptr<Ui::CertFormatDialog> m_ui;
};

} // namespace gui
} // namespace veltrano
