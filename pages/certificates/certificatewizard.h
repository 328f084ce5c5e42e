#pragma once

// The wizard through which the administrator picks a new server certificate:
// a PEM certificate with its PEM private key and an optional PEM chain, or
// one PFX (PKCS#12) file with its password. It checks only what it can check
// here (the size of each file, and that the password opens the PFX file) and
// ends with a summary and a mandatory confirmation that the server restarts.
// The caller reads the fields after Finish and sends the files:
//   "isPEM", "isPFX", "certificateFilePEM", "privatekeyFilePEM",
//   "chainFilePEM", "certificateFilePFX", "certificatePasswordPFX", "agree".

#include <QWizard>
#include <QWizardPage>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CertificateWizard : public QWizard
{
    Q_OBJECT

public:
    enum PageId {
        IntroPage = 0,
        PEMCertificatePage = 1,
        PEMPrivateKeyPage = 2,
        PEMChainPage = 3,
        PFXCertificatePage = 4,
        PFXPasswordPage = 5,
        ConclusionPage = 6,
    };

    // Largest files accepted, in bytes.
    static constexpr qint64 kMaxPemFileSize = 2097152;
    static constexpr qint64 kMaxChainFileSize = 4194304;
    static constexpr qint64 kMaxPfxFileSize = 2097152;

    // Asks for a file to open; an empty path when cancelled.
    using FileChooser =
        std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;

    explicit CertificateWizard(QWidget* parent = nullptr);

    // Replaces the file dialog of the file pages.
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    QString chooseFile(QWidget* parent, const QString& caption, const QString& filter) const;

    // The password as it is checked here and sent to the server: UTF-8.
    static QByteArray passwordBytes(const QString& password);

private:
    FileChooser m_chooseFile;
};

class CertificateWizardIntroPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit CertificateWizardIntroPage(QWidget* parent = nullptr);
    int nextId() const override;

private:
    QLabel* m_description = nullptr;
    QRadioButton* m_pemRadioButton = nullptr;
    QRadioButton* m_pfxRadioButton = nullptr;
};

// The common body of the four file pages: the name label, the disabled file
// field (registered as the page's field) and the select button.
class CertificateWizardFilePage : public QWizardPage
{
    Q_OBJECT

public:
    // Translatable texts of one page, translated in that page's context.
    struct Texts {
        const char* context;
        const char* title;
        const char* subTitle;
        const char* nameLabel;
        const char* button;
        const char* caption;
        const char* filter;
        const char* tooLarge;
    };

    CertificateWizardFilePage(const Texts& texts, const QString& fieldName, qint64 maxSize, int next,
                              bool required, QWidget* parent);

    bool isComplete() const override;
    int nextId() const override;

    QPushButton* selectButton() const { return m_selectButton; }

private slots:
    void selectFile();

private:
    Texts m_texts;
    qint64 m_maxSize;
    int m_next;
    bool m_required;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_fileLineEdit = nullptr;
    QPushButton* m_selectButton = nullptr;
};

class CertificateWizardPEMCertificatePage : public CertificateWizardFilePage
{
    Q_OBJECT
public:
    explicit CertificateWizardPEMCertificatePage(QWidget* parent = nullptr);
};

class CertificateWizardPEMPrivateKeyPage : public CertificateWizardFilePage
{
    Q_OBJECT
public:
    explicit CertificateWizardPEMPrivateKeyPage(QWidget* parent = nullptr);
};

class CertificateWizardPEMChainPage : public CertificateWizardFilePage
{
    Q_OBJECT
public:
    explicit CertificateWizardPEMChainPage(QWidget* parent = nullptr);
};

class CertificateWizardPFXCertificatePage : public CertificateWizardFilePage
{
    Q_OBJECT
public:
    explicit CertificateWizardPFXCertificatePage(QWidget* parent = nullptr);
};

class CertificateWizardPFXPasswordPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit CertificateWizardPFXPasswordPage(QWidget* parent = nullptr);
    bool isComplete() const override;
    bool validatePage() override;
    int nextId() const override;

    QLabel* errorLabel() const { return m_errorLabel; }
    QLineEdit* passwordLineEdit() const { return m_passwordLineEdit; }
    QLabel* waitLabel() const { return m_waitLabel; }

private:
    // Why the bytes do not open with the password (PfxOpening), checked on
    // a worker while the window stays live: the wait shows itself after a
    // moment, and Cancel ends the wizard at once and stops the check before
    // its next key derivation. No answer when the wizard was cancelled or
    // left meanwhile.
    std::optional<QString> checkOnWorker(const QByteArray& bytes, const QByteArray& password);
    void showWait();

    QLabel* m_nameLabel = nullptr;
    QLabel* m_errorLabel = nullptr;
    QLineEdit* m_passwordLineEdit = nullptr;
    QLabel* m_waitLabel = nullptr;
    bool m_checking = false;
};

class CertificateWizardConclusionPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit CertificateWizardConclusionPage(QWidget* parent = nullptr);
    void initializePage() override;
    int nextId() const override;

    QLabel* summaryLabel() const { return m_summaryLabel; }
    QCheckBox* agreeCheckBox() const { return m_agreeCheckBox; }

private:
    QLabel* m_summaryLabel = nullptr;
    QCheckBox* m_agreeCheckBox = nullptr;
};
