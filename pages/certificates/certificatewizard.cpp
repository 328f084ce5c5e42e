#include "certificatewizard.h"
#include "PickedFile.h"
#include "refusalline.h"
#include "statuscolours.h"

#include "certificaterendering.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <limits>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

using veltrano::gui::PickedFile;

namespace {

// The logo column that stands left of the intro and conclusion pages.
QLayout* logoColumn(QWidget* page)
{
    auto* logo = new QLabel(page);
    logo->setPixmap(verticalLogoPixmap(page));
    logo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout;
    column->addWidget(logo);
    column->addStretch();
    return column;
}

QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

// ---- wizard -------------------------------------------------------------------

CertificateWizard::CertificateWizard(QWidget* parent)
    : QWizard(parent)
{
    setPage(IntroPage, new CertificateWizardIntroPage);
    setPage(PEMCertificatePage, new CertificateWizardPEMCertificatePage);
    setPage(PEMPrivateKeyPage, new CertificateWizardPEMPrivateKeyPage);
    setPage(PEMChainPage, new CertificateWizardPEMChainPage);
    setPage(PFXCertificatePage, new CertificateWizardPFXCertificatePage);
    setPage(PFXPasswordPage, new CertificateWizardPFXPasswordPage);
    setPage(ConclusionPage, new CertificateWizardConclusionPage);
    setStartId(IntroPage);

    setWizardStyle(QWizard::ModernStyle);
    setPixmap(QWizard::LogoPixmap, horizontalLogoPixmap(this));
    setWindowTitle(tr("Certificate Wizard"));
}

QString CertificateWizard::chooseFile(QWidget* parent, const QString& caption, const QString& filter) const
{
    if (m_chooseFile)
        return m_chooseFile(parent, caption, filter);
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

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
    m_pemRadioButton->setChecked(true);
    m_pfxRadioButton = new QRadioButton(tr("P&FX file format"), this);
    content->addWidget(m_pemRadioButton);
    content->addWidget(m_pfxRadioButton);
    content->addStretch();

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

    registerField(fieldName, m_fileLineEdit);
    connect(m_selectButton, &QPushButton::clicked, this, &CertificateWizardFilePage::selectFile);
}

bool CertificateWizardFilePage::isComplete() const
{
    if (!m_required)
        return QWizardPage::isComplete();
    return !m_fileLineEdit->text().isEmpty();
}

int CertificateWizardFilePage::nextId() const
{
    return m_next;
}

void CertificateWizardFilePage::selectFile()
{
    const QString caption = translated(m_texts.context, m_texts.caption);
    const QString filter = translated(m_texts.context, m_texts.filter);
    auto* owner = qobject_cast<CertificateWizard*>(wizard());
    const QString path = owner ? owner->chooseFile(this, caption, filter)
                               : QFileDialog::getOpenFileName(this, caption, QString(), filter);

    if (!path.isEmpty()) {
        // Only a regular file of at most the page's limit is taken (a link
        // to a device or a pipe is refused); it is read no further than one
        // byte beyond the limit.
        QByteArray bytes;
        QString reason;
        const PickedFile::Status status = PickedFile::read(path, m_maxSize, bytes, &reason);
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
        if (status != PickedFile::Read) {
            QMessageBox box(QMessageBox::Critical, tr("Certificate file error"),
                            status == PickedFile::TooLarge ? translated(m_texts.context, m_texts.tooLarge) : reason,
                            QMessageBox::Ok);
            box.setTextFormat(Qt::PlainText);
            box.exec();
            return;
        }
    }
    // A cancelled file dialog clears the choice.
    m_fileLineEdit->setText(path);
    if (m_required)
        emit completeChanged();
}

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

    m_errorLabel = new QLabel(tr("Wrong password!"), this);
    m_errorLabel->setStyleSheet(veltrano::gui::errorStyleSheet());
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
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_errorLabel);
    layout->addLayout(row);

    registerField(QStringLiteral("certificatePasswordPFX"), m_passwordLineEdit);
}

bool CertificateWizardPFXPasswordPage::validatePage()
{
    // Each cause is named: the file gone or unreadable since it was chosen,
    // a file that is no PFX file, and a password that does not open it.
    QByteArray bytes;
    QString reason;
    const bool read = PickedFile::read(field(QStringLiteral("certificateFilePFX")).toString(),
                                       CertificateWizard::kMaxPfxFileSize, bytes, &reason)
                      == PickedFile::Read;
    bool opened = false;
    if (read) {
        QByteArray password = CertificateWizard::passwordBytes(m_passwordLineEdit->text());
        reason = whyNotOpened(bytes, password);
        opened = reason.isEmpty();
        OPENSSL_cleanse(password.data(), size_t(password.size()));
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    }
    m_errorLabel->setText(reason);
    m_errorLabel->setVisible(!opened);
    m_passwordLineEdit->setAccessibleDescription(opened ? QString() : reason);
    return opened;
}

namespace {

// The most rounds a PFX file may ask for in one key derivation (its MAC, the
// encryption of its certificates or of its private key). Ordinary tools
// write 2 048 to 600 000; the format allows 2^31 - 1, minutes of the
// window's thread for each: a file that asks for more than this is refused
// before any round runs.
constexpr qint64 kMostPfxRounds = qint64(1) << 20;

// An iteration count as stated; one when left out (the format's default),
// and more than any cap when it does not fit 64 bits.
qint64 integerValue(const ASN1_INTEGER* value)
{
    if (!value)
        return 1;
    int64_t result = 0;
    if (ASN1_INTEGER_get_int64(&result, value) != 1)
        return std::numeric_limits<qint64>::max();
    return qint64(result);
}

// The iteration count of a password-based encryption (the PKCS#12 and
// PKCS#5 v1 schemes, or PBES2 with PBKDF2), read from its parameters; 0
// when it states none this can read (the library then refuses it unrun).
qint64 encryptionRounds(const X509_ALGOR* algorithm)
{
    if (!algorithm || !algorithm->parameter || algorithm->parameter->type != V_ASN1_SEQUENCE)
        return 0;
    if (OBJ_obj2nid(algorithm->algorithm) == NID_pbes2) {
        auto* scheme = static_cast<PBE2PARAM*>(
            ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBE2PARAM), algorithm->parameter));
        if (!scheme)
            return 0;
        const auto freeScheme = qScopeGuard([scheme] { PBE2PARAM_free(scheme); });
        if (!scheme->keyfunc || OBJ_obj2nid(scheme->keyfunc->algorithm) != NID_id_pbkdf2 || !scheme->keyfunc->parameter
            || scheme->keyfunc->parameter->type != V_ASN1_SEQUENCE)
            return 0;
        auto* derivation = static_cast<PBKDF2PARAM*>(
            ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBKDF2PARAM), scheme->keyfunc->parameter));
        if (!derivation)
            return 0;
        const qint64 count = integerValue(derivation->iter);
        PBKDF2PARAM_free(derivation);
        return count;
    }
    auto* scheme = static_cast<PBEPARAM*>(ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBEPARAM), algorithm->parameter));
    if (!scheme)
        return 0;
    const qint64 count = integerValue(scheme->iter);
    PBEPARAM_free(scheme);
    return count;
}

// The first count a PFX file states past the cap, and for what.
struct PfxRounds {
    enum Part { Mac, Certificates, Key };
    bool over = false;
    Part overPart = Mac;
    qint64 overCount = 0;

    void note(Part part, qint64 count)
    {
        if (over || count <= kMostPfxRounds)
            return;
        over = true;
        overPart = part;
        overCount = count;
    }

    // The encrypted keys among `bags` (nested ones too); takes the bags.
    void noteKeys(STACK_OF(PKCS12_SAFEBAG) * bags)
    {
        for (int i = 0; bags && i < sk_PKCS12_SAFEBAG_num(bags); ++i)
            noteKey(sk_PKCS12_SAFEBAG_value(bags, i));
        sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
    }

    void noteKey(const PKCS12_SAFEBAG* bag)
    {
        if (PKCS12_SAFEBAG_get_nid(bag) == NID_pkcs8ShroudedKeyBag) {
            const X509_ALGOR* algorithm = nullptr;
            X509_SIG_get0(PKCS12_SAFEBAG_get0_pkcs8(bag), &algorithm, nullptr);
            note(Key, encryptionRounds(algorithm));
        } else if (PKCS12_SAFEBAG_get_nid(bag) == NID_safeContentsBag) {
            const STACK_OF(PKCS12_SAFEBAG)* inner = PKCS12_SAFEBAG_get0_safes(bag);
            for (int i = 0; inner && i < sk_PKCS12_SAFEBAG_num(inner); ++i)
                noteKey(sk_PKCS12_SAFEBAG_value(inner, i));
        }
    }
};

// What a PFX file holds, read with one password: the type of its private
// key and whether it holds a certificate. The keys inside encrypted
// contents have their counts read (and checked) once those are decrypted,
// before their own derivation.
struct PfxContents {
    int keyType = NID_undef;
    bool hasCertificate = false;
    PfxRounds rounds;

    // False when a part does not decrypt or parse with `pass`, or a count
    // found inside is past the cap.
    bool read(STACK_OF(PKCS7) * safes, const char* pass)
    {
        const int length = pass ? int(qstrlen(pass)) : 0;
        for (int i = 0; i < sk_PKCS7_num(safes); ++i) {
            PKCS7* safe = sk_PKCS7_value(safes, i);
            STACK_OF(PKCS12_SAFEBAG)* bags = nullptr;
            if (PKCS7_type_is_data(safe))
                bags = PKCS12_unpack_p7data(safe);
            else if (PKCS7_type_is_encrypted(safe))
                bags = PKCS12_unpack_p7encdata(safe, pass, length);
            else
                continue;
            if (!bags)
                return false;
            const bool ok = readBags(bags, pass, length);
            sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
            if (!ok)
                return false;
        }
        return true;
    }

    bool readBags(const STACK_OF(PKCS12_SAFEBAG) * bags, const char* pass, int length)
    {
        for (int i = 0; i < sk_PKCS12_SAFEBAG_num(bags); ++i) {
            const PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, i);
            switch (PKCS12_SAFEBAG_get_nid(bag)) {
            case NID_keyBag:
                if (!noteKeyOf(PKCS12_SAFEBAG_get0_p8inf(bag)))
                    return false;
                break;
            case NID_pkcs8ShroudedKeyBag: {
                rounds.noteKey(bag);
                if (rounds.over)
                    return false;
                PKCS8_PRIV_KEY_INFO* info = PKCS12_decrypt_skey(bag, pass, length);
                if (!info)
                    return false;
                const bool ok = noteKeyOf(info);
                PKCS8_PRIV_KEY_INFO_free(info);
                if (!ok)
                    return false;
                break;
            }
            case NID_certBag:
                if (PKCS12_SAFEBAG_get_bag_nid(bag) == NID_x509Certificate) {
                    X509* certificate = PKCS12_SAFEBAG_get1_cert(bag);
                    hasCertificate = hasCertificate || certificate != nullptr;
                    X509_free(certificate);
                }
                break;
            case NID_safeContentsBag:
                if (!readBags(PKCS12_SAFEBAG_get0_safes(bag), pass, length))
                    return false;
                break;
            default:
                break;
            }
        }
        return true;
    }

    bool noteKeyOf(const PKCS8_PRIV_KEY_INFO* info)
    {
        EVP_PKEY* key = info ? EVP_PKCS82PKEY(info) : nullptr;
        if (!key)
            return false;
        if (keyType == NID_undef)
            keyType = EVP_PKEY_base_id(key);
        EVP_PKEY_free(key);
        return true;
    }
};

QString unreadable(bool macChecked)
{
    if (macChecked)
        return CertificateWizardPFXPasswordPage::tr("The password is right, but the file could not be read: it may be damaged or protected with "
                  "a cipher this console cannot use. Go back and select another file.");
    return CertificateWizardPFXPasswordPage::tr("The file has no integrity check (MAC), and the password does not decrypt its contents: the "
              "password is wrong, or the file is damaged or protected with a cipher this console cannot use.");
}

QString roundsRefusal(const PfxRounds& rounds)
{
    QString what;
    switch (rounds.overPart) {
    case PfxRounds::Mac: what = CertificateWizardPFXPasswordPage::tr("its integrity check (MAC)"); break;
    case PfxRounds::Certificates: what = CertificateWizardPFXPasswordPage::tr("its encrypted certificates"); break;
    case PfxRounds::Key: what = CertificateWizardPFXPasswordPage::tr("its encrypted private key"); break;
    }
    return CertificateWizardPFXPasswordPage::tr("The file asks for %1 rounds to derive the key of %2, more than the %3 of any ordinary tool: so "
              "many would hold the console for a long time, and none was run. Go back and select another file.")
        .arg(rounds.overCount)
        .arg(what)
        .arg(kMostPfxRounds);
}

} // namespace

QString CertificateWizardPFXPasswordPage::whyNotOpened(const QByteArray& bytes, const QByteArray& password)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    PKCS12* parsed = d2i_PKCS12(nullptr, &data, long(bytes.size()));
    if (!parsed)
        return tr("The file is not a PFX (PKCS#12) file. Go back and select another file.");
    const auto freeParsed = qScopeGuard([parsed] { PKCS12_free(parsed); });

    // Every count the file states is read before the first round runs.
    PfxRounds rounds;
    const ASN1_INTEGER* macIterations = nullptr;
    PKCS12_get0_mac(nullptr, nullptr, nullptr, &macIterations, parsed);
    const bool macPresent = PKCS12_mac_present(parsed) == 1;
    if (macPresent)
        rounds.note(PfxRounds::Mac, integerValue(macIterations));
    STACK_OF(PKCS7)* safes = PKCS12_unpack_authsafes(parsed);
    const auto freeSafes = qScopeGuard([safes] { sk_PKCS7_pop_free(safes, PKCS7_free); });
    if (safes) {
        for (int i = 0; i < sk_PKCS7_num(safes); ++i) {
            PKCS7* safe = sk_PKCS7_value(safes, i);
            if (PKCS7_type_is_encrypted(safe) && safe->d.encrypted && safe->d.encrypted->enc_data)
                rounds.note(PfxRounds::Certificates, encryptionRounds(safe->d.encrypted->enc_data->algorithm));
            else if (PKCS7_type_is_data(safe))
                rounds.noteKeys(PKCS12_unpack_p7data(safe));
        }
    }
    if (rounds.over)
        return roundsRefusal(rounds);

    // An empty password is tried both as no password and as an empty one,
    // as the tools that write such files differ. With a MAC the password is
    // right when the MAC matches (checked once); without one, when it
    // decrypts what the file encrypts.
    QList<const char*> candidates;
    if (password.isEmpty())
        candidates = {nullptr, ""};
    else
        candidates = {password.constData()};
    if (macPresent) {
        const char* matching = nullptr;
        bool matched = false;
        for (const char* candidate : qAsConst(candidates)) {
            if (PKCS12_verify_mac(parsed, candidate, candidate ? int(qstrlen(candidate)) : 0) == 1) {
                matching = candidate;
                matched = true;
                break;
            }
        }
        if (!matched)
            return tr("Wrong password!");
        candidates = {matching};
    }
    if (!safes)
        return unreadable(macPresent);

    PfxContents contents;
    bool decrypted = false;
    for (const char* candidate : qAsConst(candidates)) {
        contents = PfxContents();
        if (contents.read(safes, candidate)) {
            decrypted = true;
            break;
        }
        if (contents.rounds.over)
            return roundsRefusal(contents.rounds);
    }
    if (!decrypted)
        return unreadable(macPresent);

    if (contents.keyType == NID_undef)
        return tr("The file holds no private key, only certificates: the server's certificate needs its key. "
                  "Export the certificate with its private key and select that file.");
    if (contents.keyType != EVP_PKEY_RSA && contents.keyType != EVP_PKEY_EC && contents.keyType != EVP_PKEY_DSA) {
        const char* name = OBJ_nid2sn(contents.keyType);
        return tr("The file's private key is of type %1, which cannot be used for this server's certificate (an "
                  "RSA or elliptic-curve key can). Go back and select another file.")
            .arg(name ? QString::fromLatin1(name) : QString::number(contents.keyType));
    }
    if (!contents.hasCertificate)
        return tr("The file holds a private key but no certificate for it. Go back and select another file.");
    return QString();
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

void CertificateWizardConclusionPage::initializePage()
{
    // File names go into rich text: escaped, so a name is shown as it is.
    auto path = [this](const char* name) { return field(QLatin1String(name)).toString().toHtmlEscaped(); };

    QString summary;
    if (field(QStringLiteral("isPEM")).toBool()) {
        summary = tr("<b>Certificate</b>: %1<br><b>Private Key</b>: %2<br><b>Chain</b>: %3<br><br>")
                      .arg(path("certificateFilePEM"), path("privatekeyFilePEM"), path("chainFilePEM"));
    } else {
        summary = tr("<b>Certificate</b>: %1<br>").arg(path("certificateFilePFX"));
        summary += field(QStringLiteral("certificatePasswordPFX")).toString().isEmpty()
            ? tr("<b>No password set.</b><br><br>")
            : tr("<b>Password set.</b><br><br>");
    }
    summary += tr("Quorvane has to restart, in order to install the new certificate, do you want to proceed ?");
    m_summaryLabel->setText(summary);
}

int CertificateWizardConclusionPage::nextId() const
{
    return -1;
}
