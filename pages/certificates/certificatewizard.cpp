/*
 * Leads the user through picking the files of a new certificate and agreeing to the restart; the
 * upload itself is left to whoever ran the wizard. The intro page picks one of two branches, three
 * PEM file pages or a PFX file and its password, and both end on the conclusion page. Pages share
 * their choices only through registered fields, which the caller reads after Finish too. File
 * pages keep just a path, so a file is read again whenever its contents are needed. The PFX
 * password is tried on a worker thread while a nested event loop keeps the window alive.
 */
#include "certificatewizard.h"
#include "PickedFile.h"
#include "WorkerPool.h"
#include "pfxopening.h"
#include "refusalline.h"
#include "statuscolours.h"

#include "certificaterendering.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFuture>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>

#include <openssl/crypto.h>

using veltrano::gui::PfxOpening;
using veltrano::gui::PickedFile;

namespace {

// The logo column that stands left of the intro and conclusion pages.
QLayout* logoColumn(QWidget* page)
{
    // The column is returned without a parent, and the addLayout call of the page takes it over.
    // The stretch below keeps the logo at the top.
    auto* logo = new QLabel(page);
    logo->setPixmap(verticalLogoPixmap(page));
    logo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout;
    column->addWidget(logo);
    column->addStretch();
    return column;
}

// Looks a text up under an explicit context. The shared file page needs this: its literals are
// marked under the name of each derived page, where a plain tr in the base class would not search.
QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

// ---- wizard -------------------------------------------------------------------

CertificateWizard::CertificateWizard(QWidget* parent)
    : QWizard(parent)
{
    // The wizard takes ownership of each page. The pages register their fields while being
    // constructed, before they belong to a wizard; Qt holds those registrations back until
    // setPage. The order shown to the user comes from the nextId overrides, not from these calls.
    setPage(IntroPage, new CertificateWizardIntroPage);
    setPage(PEMCertificatePage, new CertificateWizardPEMCertificatePage);
    setPage(PEMPrivateKeyPage, new CertificateWizardPEMPrivateKeyPage);
    setPage(PEMChainPage, new CertificateWizardPEMChainPage);
    setPage(PFXCertificatePage, new CertificateWizardPFXCertificatePage);
    setPage(PFXPasswordPage, new CertificateWizardPFXPasswordPage);
    setPage(ConclusionPage, new CertificateWizardConclusionPage);
    setStartId(IntroPage);

    // This style draws the logo in a header that a page gets by having a subtitle. The intro and
    // conclusion pages set none and carry a logo column instead.
    setWizardStyle(QWizard::ModernStyle);
    setPixmap(QWizard::LogoPixmap, horizontalLogoPixmap(this));
    setWindowTitle(tr("Certificate Wizard"));
}

QString CertificateWizard::chooseFile(QWidget* parent, const QString& caption, const QString& filter) const
{
    // A chooser that has been set replaces the platform's file dialog. Its result is used in the
    // same way, so an empty string means that the user cancelled.
    if (m_chooseFile)
        return m_chooseFile(parent, caption, filter);
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

// The result is a new array, so validatePage can overwrite it after the check without touching the
// text in the field.
QByteArray CertificateWizard::passwordBytes(const QString& password)
{
    // The upload sends the password as UTF-8, so the check here uses the
    // same bytes: a password that opens the file here opens it there.
    return password.toUtf8();
}

// ---- intro page ---------------------------------------------------------------

CertificateWizardIntroPage::CertificateWizardIntroPage(QWidget* parent)
    : QWizardPage(parent)
{
    auto* content = new QVBoxLayout;
    content->addWidget(new QLabel(tr("<b>Select file format<b>"), this));
    m_description =
        new QLabel(tr("This wizard will help you upload and install a certificate in the following formats:"), this);
    m_description->setWordWrap(true);
    content->addWidget(m_description);
    m_pemRadioButton = new QRadioButton(tr("&PEM file format"), this);
    // Preset so that one format is chosen from the start and nextId has an answer at once.
    m_pemRadioButton->setChecked(true);
    m_pfxRadioButton = new QRadioButton(tr("P&FX file format"), this);
    content->addWidget(m_pemRadioButton);
    content->addWidget(m_pfxRadioButton);
    content->addStretch();

    // Since exactly one button is checked, isPEM and isPFX are opposites, and readers of the
    // fields need to test only isPEM.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_pemRadioButton);
    group->addButton(m_pfxRadioButton);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(logoColumn(this));
    layout->addLayout(content);

    registerField(QStringLiteral("isPEM"), m_pemRadioButton);
    registerField(QStringLiteral("isPFX"), m_pfxRadioButton);
}

int CertificateWizardIntroPage::nextId() const
{
    // Asked of the button each time, so a user who comes back and changes the format gets the
    // other branch.
    return m_pfxRadioButton->isChecked() ? CertificateWizard::PFXCertificatePage
                                         : CertificateWizard::PEMCertificatePage;
}

// ---- file pages ---------------------------------------------------------------

CertificateWizardFilePage::CertificateWizardFilePage(const Texts& texts, const QString& fieldName, qint64 maxSize,
                                                     int next, bool required, QWidget* parent)
    : QWizardPage(parent)
    , m_texts(texts)
    , m_maxSize(maxSize)
    , m_next(next)
    , m_required(required)
{
    // The texts arrive untranslated, together with the context of the derived page, and are
    // translated here as the page is built.
    setTitle(translated(m_texts.context, m_texts.title));
    setSubTitle(translated(m_texts.context, m_texts.subTitle));

    m_nameLabel = new QLabel(translated(m_texts.context, m_texts.nameLabel), this);
    m_fileLineEdit = new QLineEdit(this);
    m_nameLabel->setBuddy(m_fileLineEdit);
    // A path comes only from selectFile, which checks the file's size.
    m_fileLineEdit->setEnabled(false);
    m_selectButton = new QPushButton(translated(m_texts.context, m_texts.button), this);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_nameLabel);
    fileRow->addWidget(m_fileLineEdit);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_selectButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(buttonRow);

    // Registered without the asterisk that would make the field mandatory; isComplete demands the
    // path where one is required. The field name is the key under which the conclusion page and
    // the uploader find the path.
    registerField(fieldName, m_fileLineEdit);
    connect(m_selectButton, &QPushButton::clicked, this, &CertificateWizardFilePage::selectFile);
}

bool CertificateWizardFilePage::isComplete() const
{
    // An optional page has no mandatory field, so the base class reports it complete and Next
    // works without a file.
    if (!m_required)
        return QWizardPage::isComplete();
    return !m_fileLineEdit->text().isEmpty();
}

int CertificateWizardFilePage::nextId() const
{
    // Fixed by the derived page's constructor; the branch was already decided on the intro page.
    return m_next;
}

// Takes a path into the field only after a trial read of the file. A refused file leaves the
// earlier choice as it was, whereas a cancelled dialog empties it.
void CertificateWizardFilePage::selectFile()
{
    const QString caption = translated(m_texts.context, m_texts.caption);
    const QString filter = translated(m_texts.context, m_texts.filter);
    // Null when the page stands in no CertificateWizard; the platform's dialog is then used
    // directly.
    auto* owner = qobject_cast<CertificateWizard*>(wizard());
    const QString path = owner ? owner->chooseFile(this, caption, filter)
                               : QFileDialog::getOpenFileName(this, caption, QString(), filter);

    if (!path.isEmpty()) {
        // Only a regular file of at most the page's limit is taken (a link
        // to a device or a pipe is refused); it is read no further than one
        // byte beyond the limit.
        QByteArray bytes;
        QString reason;
        // Only the status and the reason matter here. The contents are dropped, and later steps
        // read the file again from its path.
        const PickedFile::Status status = PickedFile::read(path, m_maxSize, bytes, &reason);
        // The buffer may hold a private key, so it is overwritten on success and failure alike.
        // Unlike a plain memset, this call is not optimised away.
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
        if (status != PickedFile::Read) {
            // A file over the limit gets the page's own wording, which names the expected format;
            // other failures show the reason given by the read.
            QMessageBox box(QMessageBox::Critical, tr("Certificate file error"),
                            status == PickedFile::TooLarge ? translated(m_texts.context, m_texts.tooLarge) : reason,
                            QMessageBox::Ok);
            // The reason can contain a file name, and markup characters in it must appear
            // literally.
            box.setTextFormat(Qt::PlainText);
            box.exec();
            return;
        }
    }
    // A cancelled file dialog clears the choice.
    m_fileLineEdit->setText(path);
    // Makes the wizard ask isComplete again and switch Next on or off. An optional page is
    // complete either way and needs no signal.
    if (m_required)
        emit completeChanged();
}

// The texts are filled in by position, so two swapped strings would still compile and merely show
// up in the wrong place. The context given first has to match the one in every QT_TRANSLATE_NOOP,
// or the lookup finds no translation. The size in the last text is written out by hand and has to
// follow kMaxPemFileSize when that changes.
CertificateWizardPEMCertificatePage::CertificateWizardPEMCertificatePage(QWidget* parent)
    : CertificateWizardFilePage(
          {"CertificateWizardPEMCertificatePage", QT_TRANSLATE_NOOP("CertificateWizardPEMCertificatePage",
                                                                    "Select certificate as PEM"),
           QT_TRANSLATE_NOOP("CertificateWizardPEMCertificatePage",
                             "Please select the <b>certificate</b> file as PEM."),
           QT_TRANSLATE_NOOP("CertificateWizardPEMCertificatePage", "Certificate file:"),
           QT_TRANSLATE_NOOP("CertificateWizardPEMCertificatePage", "Select Certificate"),
           QT_TRANSLATE_NOOP("CertificateWizardPEMCertificatePage", "Select certificate file"),
           QT_TRANSLATE_NOOP("CertificateWizardPEMCertificatePage", "Files (*.pem *.txt *.crt)"),
           QT_TRANSLATE_NOOP("CertificateWizardPEMCertificatePage",
                             "File is larger than 2 MB, probably no pem file! Select another file.")},
          QStringLiteral("certificateFilePEM"), CertificateWizard::kMaxPemFileSize,
          CertificateWizard::PEMPrivateKeyPage, true, parent)
{
}

// A path is required here as on the certificate page, so the PEM branch reaches its optional last
// step only with both files chosen.
CertificateWizardPEMPrivateKeyPage::CertificateWizardPEMPrivateKeyPage(QWidget* parent)
    : CertificateWizardFilePage(
          {"CertificateWizardPEMPrivateKeyPage", QT_TRANSLATE_NOOP("CertificateWizardPEMPrivateKeyPage",
                                                                   "Select private key as PEM"),
           QT_TRANSLATE_NOOP("CertificateWizardPEMPrivateKeyPage",
                             "Please select the <b>private key</b> file as PEM."),
           QT_TRANSLATE_NOOP("CertificateWizardPEMPrivateKeyPage", "Private key file:"),
           QT_TRANSLATE_NOOP("CertificateWizardPEMPrivateKeyPage", "Select Private Key"),
           QT_TRANSLATE_NOOP("CertificateWizardPEMPrivateKeyPage", "Select private key file"),
           QT_TRANSLATE_NOOP("CertificateWizardPEMPrivateKeyPage", "Files (*.pem *.txt)"),
           QT_TRANSLATE_NOOP("CertificateWizardPEMPrivateKeyPage",
                             "File is larger than 2 MB, probably no pem file! Select another file.")},
          QStringLiteral("privatekeyFilePEM"), CertificateWizard::kMaxPemFileSize, CertificateWizard::PEMChainPage,
          true, parent)
{
}

// The one file page that may be left empty. The uploader then skips reading a chain and passes on
// an empty array. The chain has a size limit of its own, which its error text repeats as a number.
CertificateWizardPEMChainPage::CertificateWizardPEMChainPage(QWidget* parent)
    : CertificateWizardFilePage(
          {"CertificateWizardPEMChainPage",
           QT_TRANSLATE_NOOP("CertificateWizardPEMChainPage", "Select the chain as PEM (Optional)"),
           QT_TRANSLATE_NOOP("CertificateWizardPEMChainPage",
                             "Please select the <b>chain</b> file as PEM. This step is optional and only required "
                             "if chain should also be delivered."),
           QT_TRANSLATE_NOOP("CertificateWizardPEMChainPage", "Chain file:"),
           QT_TRANSLATE_NOOP("CertificateWizardPEMChainPage", "Select Chain"),
           QT_TRANSLATE_NOOP("CertificateWizardPEMChainPage", "Select chain file"),
           QT_TRANSLATE_NOOP("CertificateWizardPEMChainPage", "Files (*.pem *.txt *.crt)"),
           QT_TRANSLATE_NOOP("CertificateWizardPEMChainPage",
                             "File is larger than 4 MB, probably no pem chain file! Select another file.")},
          QStringLiteral("chainFilePEM"), CertificateWizard::kMaxChainFileSize, CertificateWizard::ConclusionPage,
          false, parent)
{
}

// Leads to the password page rather than the conclusion, because a PFX file can only be tried
// together with its password. Until then only its kind and size have been tested.
CertificateWizardPFXCertificatePage::CertificateWizardPFXCertificatePage(QWidget* parent)
    : CertificateWizardFilePage(
          {"CertificateWizardPFXCertificatePage",
           QT_TRANSLATE_NOOP("CertificateWizardPFXCertificatePage", "Select certificate as PFX"),
           QT_TRANSLATE_NOOP("CertificateWizardPFXCertificatePage",
                             "Please select the <b>certificate</b> file as PFX."),
           QT_TRANSLATE_NOOP("CertificateWizardPFXCertificatePage", "Certificate file:"),
           QT_TRANSLATE_NOOP("CertificateWizardPFXCertificatePage", "Select Certificate"),
           QT_TRANSLATE_NOOP("CertificateWizardPFXCertificatePage", "Select pfx file"),
           QT_TRANSLATE_NOOP("CertificateWizardPFXCertificatePage", "Files (*.pfx)"),
           QT_TRANSLATE_NOOP("CertificateWizardPFXCertificatePage",
                             "File is larger than 2 MB, probably no pfx file! Select another file.")},
          QStringLiteral("certificateFilePFX"), CertificateWizard::kMaxPfxFileSize,
          CertificateWizard::PFXPasswordPage, true, parent)
{
}

// ---- PFX password page --------------------------------------------------------

CertificateWizardPFXPasswordPage::CertificateWizardPFXPasswordPage(QWidget* parent)
    : QWizardPage(parent)
{
    setTitle(tr("Enter password for PFX"));
    setSubTitle(tr("Please enter the password for the PFX file."));

    // This text is a placeholder: validatePage puts the actual reason in before it shows the
    // label.
    m_errorLabel = new QLabel(tr("Wrong password!"), this);
    m_errorLabel->setStyleSheet(veltrano::gui::errorStyleSheet());
    // A reason may name the file, whose name is shown as it is.
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setWordWrap(true);
    // Shown above the field in room kept for it: the field stays in place.
    veltrano::gui::RefusalLine::keepRoom(m_errorLabel);
    m_errorLabel->hide();
    m_nameLabel = new QLabel(tr("Password :"), this);
    m_passwordLineEdit = new QLineEdit(this);
    m_passwordLineEdit->setEchoMode(QLineEdit::Password);
    m_nameLabel->setBuddy(m_passwordLineEdit);

    auto* row = new QHBoxLayout;
    row->addWidget(m_nameLabel);
    row->addWidget(m_passwordLineEdit);
    // What a check that takes a while waits for, shown below the field in
    // room kept for it.
    m_waitLabel = new QLabel(tr("Checking the file with this password ... Cancel stops the check."), this);
    m_waitLabel->setObjectName(QStringLiteral("pfxCheckWaitLabel"));
    m_waitLabel->setTextFormat(Qt::PlainText);
    m_waitLabel->setWordWrap(true);
    veltrano::gui::RefusalLine::keepRoom(m_waitLabel);
    m_waitLabel->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_errorLabel);
    layout->addLayout(row);
    layout->addWidget(m_waitLabel);

    // The conclusion page uses this field to tell whether a password is set, and the uploader
    // sends its value.
    registerField(QStringLiteral("certificatePasswordPFX"), m_passwordLineEdit);
}

// An empty password does not hold the page back, since a PFX file may have none; whether it fits
// is decided in validatePage.
bool CertificateWizardPFXPasswordPage::isComplete() const
{
    // Next waits while a check runs.
    return !m_checking;
}

// Called by the wizard on Next; false keeps the user on this page. It reads the chosen file
// afresh, has checkOnWorker try the password, and shows the reason when the file does not open.
bool CertificateWizardPFXPasswordPage::validatePage()
{
    // The event loop inside checkOnWorker still delivers events, so a second call can arrive
    // before the first has returned. It must not start another check.
    if (m_checking)
        return false;
    // Each cause is named: the file gone or unreadable since it was chosen,
    // a file that is no PFX file, a password that does not open it, and a
    // file whose key derivations would hold the console.
    QByteArray bytes;
    QString reason;
    const bool read = PickedFile::read(field(QStringLiteral("certificateFilePFX")).toString(),
                                       CertificateWizard::kMaxPfxFileSize, bytes, &reason)
                      == PickedFile::Read;
    if (read) {
        QByteArray password = CertificateWizard::passwordBytes(m_passwordLineEdit->text());
        const std::optional<QString> verdict = checkOnWorker(bytes, password);
        // Both buffers are wiped before the verdict is looked at, so the cancelled path below
        // leaves none of this method's copies behind either.
        OPENSSL_cleanse(password.data(), size_t(password.size()));
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
        // No verdict means the check was broken off. The page is not left, and no error is shown.
        if (!verdict)
            return false;
        reason = *verdict;
    }
    // An empty reason counts as success only after a read that worked. For example, a deleted file
    // gives read false and a reason from PickedFile, so the label appears; a matching password
    // gives read true and an empty reason, so it is hidden.
    const bool opened = read && reason.isEmpty();
    m_errorLabel->setText(reason);
    m_errorLabel->setVisible(!opened);
    // Attaches the reason to the field for screen readers, and removes it once the file opens.
    m_passwordLineEdit->setAccessibleDescription(opened ? QString() : reason);
    return opened;
}

// Runs the check on the worker pool and waits in a local event loop, so the call blocks its caller
// but not the window. Returns the reason the file does not open, an empty string when it does, or
// nullopt when the wizard was closed or left meanwhile.
std::optional<QString> CertificateWizardPFXPasswordPage::checkOnWorker(const QByteArray& bytes,
                                                                       const QByteArray& password)
{
    // The check's own copies of the file and the password, wiped when the
    // last of the window and the worker lets go of them.
    struct Input {
        QByteArray bytes;
        QByteArray password;
        // Set by the window and handed to the check on the worker, hence atomic.
        std::atomic<bool> stop{false};
        ~Input()
        {
            // constData does not detach. The non-const data() could, were the buffer shared, make
            // a fresh copy and wipe that instead.
            OPENSSL_cleanse(const_cast<char*>(bytes.constData()), size_t(bytes.size()));
            OPENSSL_cleanse(const_cast<char*>(password.constData()), size_t(password.size()));
        }
    };
    const auto input = std::make_shared<Input>();
    // Built from pointer and size to force a real copy. A plain assignment would share the buffer
    // with the caller, whose later wipe would then detach and clear only a new copy, leaving the
    // original bytes in memory.
    input->bytes = QByteArray(bytes.constData(), bytes.size());
    input->password = QByteArray(password.constData(), password.size());
    // The lambda holds the shared pointer by value, so the input outlives this method when a
    // cancelled check is still running.
    const QFuture<QString> check = QtConcurrent::run(&veltrano::data::workerPool(), [input] {
        return PfxOpening::whyNotOpened(input->bytes, input->password, input->stop);
    });

    // Meanwhile nothing on the page can change and Next and Back wait;
    // Cancel stays.
    m_checking = true;
    // Keeps the text equal to the password being checked, since the upload later reads it from
    // this field.
    m_passwordLineEdit->setEnabled(false);
    m_errorLabel->hide();
    // The wizard now finds the page incomplete and disables Next. Back does not depend on
    // isComplete and is disabled by hand below. That has to come after this signal, because the
    // wizard's update of its buttons would enable Back again.
    emit completeChanged();
    QWizard* const owner = wizard();
    if (owner)
        owner->button(QWizard::BackButton)->setEnabled(false);

    QEventLoop loop;
    bool closed = false;
    QMetaObject::Connection closing;
    if (owner) {
        // The wizard can be closed while the loop runs. The flag records that this, and not the
        // end of the check, stopped the loop.
        closing = connect(owner, &QDialog::finished, &loop, [&loop, &closed] {
            closed = true;
            loop.quit();
        });
    }
    QFutureWatcher<QString> watcher;
    // Connected before setFuture, so that a check ending quickly cannot finish unnoticed.
    connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QTimer waitShown;
    waitShown.setSingleShot(true);
    connect(&waitShown, &QTimer::timeout, this, &CertificateWizardPFXPasswordPage::showWait);
    // A check that ends within 100 ms shows no waiting text, which would only flicker.
    waitShown.start(100);
    watcher.setFuture(check);
    // A check that is already done needs no waiting, so the loop is not entered.
    if (!check.isFinished())
        loop.exec();
    // The handler refers to local variables of this method and must not run after this point.
    // Without a wizard the connection is empty and this does nothing.
    QObject::disconnect(closing);
    waitShown.stop();

    // Read before the label is hidden; it tells whether showWait has moved the focus.
    const bool waitWasShown = m_waitLabel->isVisible();
    m_waitLabel->hide();
    // Cleared before completeChanged is emitted, because the wizard calls isComplete during that
    // signal. The same update also enables Back again.
    m_checking = false;
    m_passwordLineEdit->setEnabled(true);
    emit completeChanged();
    // Besides a closed wizard, this covers a loop that ended before the check did, a page without
    // a wizard, and a wizard that has moved to another page. In each case the verdict no longer
    // has a place to go.
    if (closed || !check.isFinished() || !owner || owner->currentPage() != this) {
        // A Cancel is final: what the check finds is not shown.
        input->stop.store(true);
        // The worker is not waited for. Its share of the input lives until it lets go, and the
        // destructor then wipes file and password.
        return std::nullopt;
    }
    // Gives the focus back to the password field after showWait took it to Cancel, so a wrong
    // password can be retyped at once.
    if (waitWasShown)
        m_passwordLineEdit->setFocus(Qt::OtherFocusReason);
    // Does not block, as an unfinished check has been sorted out above.
    return check.result();
}

void CertificateWizardPFXPasswordPage::showWait()
{
    // Reached only when the check outlasts the timer. The password field is disabled by then and
    // cannot keep the focus, so Cancel, the button that still works, receives it.
    m_waitLabel->show();
    if (QWizard* owner = wizard())
        owner->button(QWizard::CancelButton)->setFocus(Qt::OtherFocusReason);
    // Read out as it appears, as a message box would be.
    QAccessibleEvent alert(m_waitLabel, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

int CertificateWizardPFXPasswordPage::nextId() const
{
    return CertificateWizard::ConclusionPage;
}

// ---- conclusion page ----------------------------------------------------------

CertificateWizardConclusionPage::CertificateWizardConclusionPage(QWidget* parent)
    : QWizardPage(parent)
{
    auto* content = new QVBoxLayout;
    content->addWidget(new QLabel(tr("<b>Complete certification upload and installation<b><br><br>"), this));
    // Left empty here, because the choices are not known when the page is constructed;
    // initializePage fills it.
    m_summaryLabel = new QLabel(this);
    m_summaryLabel->setWordWrap(true);
    content->addWidget(m_summaryLabel);
    m_agreeCheckBox = new QCheckBox(tr("Install and restart Quorvane."), this);
    content->addWidget(m_agreeCheckBox);
    content->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(logoColumn(this));
    layout->addLayout(content);

    // Mandatory: Finish only once the box is checked.
    registerField(QStringLiteral("agree*"), m_agreeCheckBox);
}

// Runs each time the page is reached with Next, so the summary follows files changed after going
// back. A file called a<b.pem goes into the text as a&lt;b.pem and is displayed under its real
// name.
void CertificateWizardConclusionPage::initializePage()
{
    // File names go into rich text: escaped, so a name is shown as it is.
    auto path = [this](const char* name) { return field(QLatin1String(name)).toString().toHtmlEscaped(); };

    QString summary;
    if (field(QStringLiteral("isPEM")).toBool()) {
        // The three paths go into one arg call, which replaces all markers in a single pass. With
        // chained calls, a file named key%2.pem would have its own %2 replaced by the next path.
        // An unset chain leaves its entry blank.
        summary = tr("<b>Certificate</b>: %1<br><b>Private Key</b>: %2<br><b>Chain</b>: %3<br><br>")
                      .arg(path("certificateFilePEM"), path("privatekeyFilePEM"), path("chainFilePEM"));
    } else {
        summary = tr("<b>Certificate</b>: %1<br>").arg(path("certificateFilePFX"));
        // Tells only whether a password was entered; the password itself is not put on the screen.
        summary += field(QStringLiteral("certificatePasswordPFX")).toString().isEmpty()
            ? tr("<b>No password set.</b><br><br>")
            : tr("<b>Password set.</b><br><br>");
    }
    summary += tr("Quorvane has to restart, in order to install the new certificate, do you want to proceed ?");
    m_summaryLabel->setText(summary);
}

int CertificateWizardConclusionPage::nextId() const
{
    // Marks the last page of both branches, so the wizard offers Finish here instead of Next.
    return -1;
}
