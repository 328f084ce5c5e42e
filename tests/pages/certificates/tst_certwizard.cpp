// The certificate upload wizard with real certificate files: the size limits
// of each file page, a cancelled file choice, the PFX password check (also
// for a PFX file with older ciphers, which opens only with the OpenSSL
// providers the application context loads), the summary and the mandatory
// agreement before Finish. PFX files that ask for hours of key derivation
// within every other limit are refused before any of it runs, side by side
// with opening an ordinary file; a long check leaves the window live, and
// Cancel ends it.

#include "WindowTestSupport.h"
#include "CertificateTestSupport.h"
#include "certwizard_hostilepfx.h"
#include "SideBySideBound.h"
#include "Watchdog.h"

#include "AppContextQuorvaneAdmin.h"
#include "PickedFile.h"
#include "WorkerPool.h"
#include "certificatewizard.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextCodec>
#include <QThreadPool>
#include <QTimer>

#include <ctime>
#include <memory>
#include <vector>

#include <openssl/pkcs12.h>
#include <openssl/x509.h>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

const char kSizeError[] = "Certificate file error";

// A file of exactly `size` bytes (sparse, so large ones cost nothing).
QString fileOfSize(const QString& dir, const QString& name, qint64 size)
{
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qFatal("cannot make %s", qPrintable(path));
    return path;
}

bool importsPkcs12(const QString& path, const QByteArray& password)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QSslKey key;
    QSslCertificate certificate;
    QList<QSslCertificate> caCertificates;
    return QSslCertificate::importPkcs12(&file, &key, &certificate, &caCertificates, password);
}

} // namespace

namespace {

// The parts of a PFX file whose key derivation states a count of rounds.
enum class Rounds { Mac, Certificates, Key };

// The PFX file `pfx` with the count of rounds of `part` set to `count`,
// nothing else made again: its MAC (or, without one, the key it derives)
// no longer fits, which a file refused for its count never gets to.
QByteArray withRounds(const QByteArray& pfx, Rounds part, qint64 count)
{
    const auto* data = reinterpret_cast<const unsigned char*>(pfx.constData());
    PKCS12* parsed = d2i_PKCS12(nullptr, &data, long(pfx.size()));
    if (!parsed)
        return {};
    const auto freeParsed = qScopeGuard([parsed] { PKCS12_free(parsed); });
    bool set = false;
    if (part == Rounds::Mac) {
        const ASN1_INTEGER* iterations = nullptr;
        PKCS12_get0_mac(nullptr, nullptr, nullptr, &iterations, parsed);
        set = iterations && ASN1_INTEGER_set_int64(const_cast<ASN1_INTEGER*>(iterations), count) == 1;
    } else {
        STACK_OF(PKCS7)* safes = PKCS12_unpack_authsafes(parsed);
        for (int i = 0; safes && i < sk_PKCS7_num(safes); ++i) {
            PKCS7* safe = sk_PKCS7_value(safes, i);
            const int type = hostilepfx::partType(safe);
            if (part == Rounds::Certificates && type == NID_pkcs7_encrypted) {
                PKCS7* made = hostilepfx::withContentsAlgorithm(safe, hostilepfx::pbes2(hostilepfx::pbkdf2(count)));
                set = made != nullptr;
                if (made) {
                    sk_PKCS7_set(safes, i, made);
                    PKCS7_free(safe);
                }
            } else if (part == Rounds::Key && type == NID_pkcs7_data) {
                STACK_OF(PKCS12_SAFEBAG)* bags = PKCS12_unpack_p7data(safe);
                for (int b = 0; bags && b < sk_PKCS12_SAFEBAG_num(bags); ++b) {
                    PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, b);
                    if (PKCS12_SAFEBAG_get_nid(bag) != NID_pkcs8ShroudedKeyBag)
                        continue;
                    set = hostilepfx::setPbkdf2Rounds(hostilepfx::algorithmOf(bag), count);
                }
                if (PKCS7* repacked = bags ? PKCS12_pack_p7data(bags) : nullptr) {
                    sk_PKCS7_set(safes, i, repacked);
                    PKCS7_free(safe);
                }
                sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
            }
        }
        set = set && safes && PKCS12_pack_authsafes(parsed, safes) == 1;
        sk_PKCS7_pop_free(safes, PKCS7_free);
    }
    if (!set)
        return {};
    unsigned char* out = nullptr;
    const int length = i2d_PKCS12(parsed, &out);
    if (length <= 0)
        return {};
    const QByteArray result(reinterpret_cast<const char*>(out), length);
    OPENSSL_free(out);
    return result;
}

} // namespace

class CertWizardTest : public QObject
{
    Q_OBJECT

private:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // A shown wizard whose file dialogs answer with m_nextChoice.
    std::unique_ptr<CertificateWizard> makeWizard()
    {
        auto wizard = std::make_unique<CertificateWizard>();
        wizard->setFileChooser([this](QWidget*, const QString&, const QString&) { return m_nextChoice; });
        wizard->show();
        return wizard;
    }

    CertificateWizardFilePage* filePage(CertificateWizard& wizard, int id)
    {
        return static_cast<CertificateWizardFilePage*>(wizard.page(id));
    }

    void choose(CertificateWizard& wizard, int id, const QString& file)
    {
        m_nextChoice = file;
        filePage(wizard, id)->selectButton()->click();
    }

    bool nextEnabled(CertificateWizard& wizard) { return wizard.button(QWizard::NextButton)->isEnabled(); }
    bool finishEnabled(CertificateWizard& wizard) { return wizard.button(QWizard::FinishButton)->isEnabled(); }

    // Intro with PFX chosen, the PFX file, then the password page.
    void toPasswordPage(CertificateWizard& wizard, const QString& pfxFile)
    {
        wizard.setField(QStringLiteral("isPFX"), true);
        wizard.next();
        QCOMPARE(wizard.currentId(), int(CertificateWizard::PFXCertificatePage));
        choose(wizard, CertificateWizard::PFXCertificatePage, pfxFile);
        wizard.next();
        QCOMPARE(wizard.currentId(), int(CertificateWizard::PFXPasswordPage));
    }

    CertificateWizardPFXPasswordPage* passwordPage(CertificateWizard& wizard)
    {
        return static_cast<CertificateWizardPFXPasswordPage*>(wizard.page(CertificateWizard::PFXPasswordPage));
    }

    // Next on the password page of a new wizard for the PFX file with the
    // password: the page it ends on and the red line.
    std::pair<int, QString> enter(const QString& pfx, const QString& password = QStringLiteral("secret"))
    {
        auto wizard = makeWizard();
        toPasswordPage(*wizard, pfx);
        passwordPage(*wizard)->passwordLineEdit()->setText(password);
        wizard->button(QWizard::NextButton)->click();
        return std::make_pair(wizard->currentId(), passwordPage(*wizard)->errorLabel()->text());
    }

    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QVERIFY2(!bytes.isEmpty(), qPrintable(name));
        QFile out(path(name));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(bytes), qint64(bytes.size()));
    }

    // The hostile files of pfxWork and the heavy file of a long check, from
    // server.pem and server.key.
    void makeHostileFiles()
    {
        using namespace hostilepfx;
        X509* certificate = readCertificate(path(QStringLiteral("server.pem")));
        EVP_PKEY* key = readKey(path(QStringLiteral("server.key")));
        QVERIFY(certificate && key);
        const auto freeBoth = qScopeGuard([&] {
            X509_free(certificate);
            EVP_PKEY_free(key);
        });
        const qint64 cap = qint64(1) << 20;
        // `count` keys of one round each, stated as `rounds`.
        const auto keys = [&](int count, qint64 rounds) {
            std::vector<PKCS12_SAFEBAG*> bags;
            for (int i = 0; i < count; ++i) {
                bags.push_back(encryptedKey(key, 1));
                if (!setPbkdf2Rounds(algorithmOf(bags.back()), rounds))
                    qFatal("cannot set the rounds of a key");
            }
            return bags;
        };
        for (const int count : {1, 8, 16, 64})
            writeFile(QStringLiteral("keys-%1.pfx").arg(count), pfxOf(certificate, keys(count, cap)));
        writeFile(QStringLiteral("encrypted-64.pfx"), pfxOf(certificate, keys(64, cap), true));

        STACK_OF(PKCS12_SAFEBAG)* inner = sk_PKCS12_SAFEBAG_new_null();
        for (PKCS12_SAFEBAG* bag : keys(64, cap))
            sk_PKCS12_SAFEBAG_push(inner, bag);
        writeFile(QStringLiteral("nested-64.pfx"), pfxOf(certificate, {bagOfBags(inner)}));

        // As many keys of an ordinary tool's 2 048 rounds as a file of at
        // most 2 MiB holds.
        const int perKey = (pfxOf(certificate, keys(101, 2048)).size() - pfxOf(certificate, keys(1, 2048)).size()) / 100;
        m_fullFileKeys = (int(CertificateWizard::kMaxPfxFileSize) - pfxOf(certificate, {}).size()) / perKey;
        QByteArray full = pfxOf(certificate, keys(m_fullFileKeys, 2048));
        while (full.size() > CertificateWizard::kMaxPfxFileSize)
            full = pfxOf(certificate, keys(--m_fullFileKeys, 2048));
        writeFile(QStringLiteral("keys-full.pfx"), full);

        PKCS12_SAFEBAG* parallel = scryptKey(key, 1 << 14, 8, 1);
        QVERIFY(parallel && setScrypt(algorithmOf(parallel), 1 << 14, 8, 256));
        writeFile(QStringLiteral("scrypt-256.pfx"), pfxOf(certificate, {parallel}));
        PKCS12_SAFEBAG* small = scryptKey(key, 1 << 10, 8, 1);
        QVERIFY(small);
        writeFile(QStringLiteral("scrypt-small.pfx"), pfxOf(certificate, {small}));

        PKCS12_SAFEBAG* md5 = encryptedKey(key, 1);
        QVERIFY(setPrf(algorithmOf(md5), NID_hmacWithMD5));
        writeFile(QStringLiteral("prf-md5.pfx"), pfxOf(certificate, {md5}));
        PKCS12_SAFEBAG* unknown = encryptedKey(key, 1);
        QVERIFY(setKeyDerivation(algorithmOf(unknown), "1.3.6.1.4.1.55555.1"));
        writeFile(QStringLiteral("kdf-unknown.pfx"), pfxOf(certificate, {unknown}));

        // Key derivations in encodings a decoder takes beside DER, and
        // ones the library does not read.
        const qint64 most = 2147483647;
        const auto keyWith = [&](const QByteArray& derivation) {
            PKCS12_SAFEBAG* bag = encryptedKey(key, 1);
            if (!setAlgorithm(algorithmOf(bag), pbes2(derivation)))
                qFatal("cannot set the key derivation of a key");
            return bag;
        };
        writeFile(QStringLiteral("pbkdf2-indefinite.pfx"),
                  pfxOf(certificate, {keyWith(pbkdf2(most, NID_hmacWithSHA256, Length::Indefinite))}));
        writeFile(QStringLiteral("pbkdf2-padded.pfx"),
                  pfxOf(certificate, {keyWith(pbkdf2(most, NID_hmacWithSHA256, Length::Padded))}));
        writeFile(QStringLiteral("scrypt-indefinite.pfx"),
                  pfxOf(certificate, {keyWith(scrypt(1 << 14, 8, 1 << 20, Length::Indefinite))}));
        writeFile(QStringLiteral("part-indefinite.pfx"),
                  pfxOf(certificate, keys(1, 2048), true, pbes2(pbkdf2(most, NID_hmacWithSHA256, Length::Indefinite))));
        const QByteArray prf = sequence(object(NID_hmacWithSHA256) + element(0x05, {}));
        writeFile(QStringLiteral("pbkdf2-truncated.pfx"),
                  pfxOf(certificate, {keyWith(pbkdf2With(sequence(octets(8) + QByteArray::fromHex("02057fff"))))}));
        writeFile(QStringLiteral("pbkdf2-trailing.pfx"),
                  pfxOf(certificate, {keyWith(pbkdf2With(sequence(octets(8) + integer(most) + prf + integer(1))))}));

        // Twelve keys really encrypted in 2^18 rounds each: within the
        // budget, a check of most of a second of a processor, in steps of
        // a twentieth.
        std::vector<PKCS12_SAFEBAG*> heavy;
        for (int i = 0; i < 12; ++i)
            heavy.push_back(encryptedKey(key, int(cap / 4)));
        writeFile(QStringLiteral("heavy.pfx"), pfxOf(certificate, heavy));
    }

    // Processor time of the whole process (the worker's too).
    static std::chrono::milliseconds processTime()
    {
        timespec time{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(time.tv_sec)
                                                                     + std::chrono::nanoseconds(time.tv_nsec));
    }

    int m_fullFileKeys = 0;

    QTemporaryDir m_dir;
    QString m_nextChoice;

private slots:
    void initTestCase()
    {
        windowtest::isolateSettings();
        QVERIFY(m_dir.isValid());
        QString error;
        const QString dir = m_dir.path();
        QVERIFY2(certtest::selfSigned(dir, QStringLiteral("server"), QStringLiteral("/CN=server.example"), QString(),
                                      &error),
                 qPrintable(error));
        QVERIFY2(certtest::pfx(dir, QStringLiteral("server"), QStringLiteral("modern.pfx"), QStringLiteral("secret"),
                               false, QString(), &error),
                 qPrintable(error));
        QVERIFY2(certtest::pfx(dir, QStringLiteral("server"), QStringLiteral("legacy.pfx"), QStringLiteral("secret"),
                               true, QString(), &error),
                 qPrintable(error));
        QVERIFY2(certtest::pfx(dir, QStringLiteral("server"), QStringLiteral("nopassword.pfx"), QString(), false,
                               QString(), &error),
                 qPrintable(error));
        QVERIFY2(certtest::pfx(dir, QStringLiteral("server"), QStringLiteral("umlaut.pfx"),
                               QStringLiteral("p\u00e4ss\u00df"), false, QString(), &error),
                 qPrintable(error));
        // Without a MAC the password is told by what it decrypts (its
        // certificates encrypted as well as its key).
        QVERIFY2(certtest::openssl(dir,
                                   {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-nomac"),
                                    QStringLiteral("-certpbe"), QStringLiteral("AES-256-CBC"), QStringLiteral("-in"), QStringLiteral("server.pem"), QStringLiteral("-inkey"),
                                    QStringLiteral("server.key"), QStringLiteral("-out"), QStringLiteral("nomac.pfx"),
                                    QStringLiteral("-passout"), QStringLiteral("pass:secret")},
                                   &error),
                 qPrintable(error));
        // Files that open with their password but cannot serve: a
        // certificate without its key, and an Ed25519 key.
        QVERIFY2(certtest::openssl(dir,
                                   {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-nokeys"),
                                    QStringLiteral("-in"), QStringLiteral("server.pem"), QStringLiteral("-out"),
                                    QStringLiteral("nokey.pfx"), QStringLiteral("-passout"),
                                    QStringLiteral("pass:secret")},
                                   &error),
                 qPrintable(error));
        QVERIFY2(certtest::openssl(dir,
                                   {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                    QStringLiteral("ed25519"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                                    QStringLiteral("edwards.key"), QStringLiteral("-out"),
                                    QStringLiteral("edwards.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                                    QStringLiteral("-subj"), QStringLiteral("/CN=edwards.example")},
                                   &error),
                 qPrintable(error));
        QVERIFY2(certtest::pfx(dir, QStringLiteral("edwards"), QStringLiteral("edwards.pfx"),
                               QStringLiteral("secret"), false, QString(), &error),
                 qPrintable(error));
        // An ordinary tool's file at the cap of rounds in each of its MAC,
        // its encrypted certificates and its encrypted key.
        QVERIFY2(certtest::openssl(dir,
                                   {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-iter"),
                                    QStringLiteral("1048576"), QStringLiteral("-in"), QStringLiteral("server.pem"),
                                    QStringLiteral("-inkey"), QStringLiteral("server.key"), QStringLiteral("-out"),
                                    QStringLiteral("cap.pfx"), QStringLiteral("-passout"),
                                    QStringLiteral("pass:secret")},
                                   &error),
                 qPrintable(error));
        makeHostileFiles();
    }

    // Runs first, before anything has loaded an OpenSSL provider: a PFX
    // file with older ciphers opens once the context's start-up has loaded
    // its providers into the library Qt's PKCS#12 import uses.
    void legacyPfxOpensWithTheContextsProviders()
    {
        const QString legacy = path(QStringLiteral("legacy.pfx"));
        QVERIFY(importsPkcs12(path(QStringLiteral("modern.pfx")), "secret"));
        const bool before = importsPkcs12(legacy, "secret");
        if (before)
            QWARN("the legacy ciphers were available before the context started (system OpenSSL configuration)");

        QVERIFY(AppContextQuorvaneAdmin::instance()->init());
        QVERIFY(AppContextQuorvaneAdmin::instance()->mainWindow() == nullptr);

        auto wizard = makeWizard();
        toPasswordPage(*wizard, legacy);
        passwordPage(*wizard)->passwordLineEdit()->setText(QStringLiteral("secret"));
        wizard->next();
        QCOMPARE(wizard->currentId(), int(CertificateWizard::ConclusionPage));
        QVERIFY(!passwordPage(*wizard)->errorLabel()->isVisibleTo(wizard.get()));
    }

    void sizeLimits_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("refusal"); // empty: accepted

        const QString pemTooLarge = QStringLiteral("File is larger than 2 MB, probably no pem file! Select another file.");
        QTest::newRow("certificate at the limit") << int(CertificateWizard::PEMCertificatePage)
                                                  << "certificateFilePEM" << qint64(2097152) << QString();
        QTest::newRow("certificate one byte over") << int(CertificateWizard::PEMCertificatePage)
                                                   << "certificateFilePEM" << qint64(2097153) << pemTooLarge;
        QTest::newRow("key at the limit") << int(CertificateWizard::PEMPrivateKeyPage) << "privatekeyFilePEM"
                                          << qint64(2097152) << QString();
        QTest::newRow("key one byte over") << int(CertificateWizard::PEMPrivateKeyPage) << "privatekeyFilePEM"
                                           << qint64(2097153) << pemTooLarge;
        QTest::newRow("chain at the limit") << int(CertificateWizard::PEMChainPage) << "chainFilePEM"
                                            << qint64(4194304) << QString();
        QTest::newRow("chain one byte over")
            << int(CertificateWizard::PEMChainPage) << "chainFilePEM" << qint64(4194305)
            << QStringLiteral("File is larger than 4 MB, probably no pem chain file! Select another file.");
        QTest::newRow("pfx at the limit") << int(CertificateWizard::PFXCertificatePage) << "certificateFilePFX"
                                          << qint64(2097152) << QString();
        QTest::newRow("pfx one byte over")
            << int(CertificateWizard::PFXCertificatePage) << "certificateFilePFX" << qint64(2097153)
            << QStringLiteral("File is larger than 2 MB, probably no pfx file! Select another file.");
    }

    // A file up to the limit is taken; one byte more is refused with the
    // page's message and the earlier choice stays.
    void sizeLimits()
    {
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(qint64, size);
        QFETCH(QString, refusal);

        auto wizard = makeWizard();
        const QString earlier = path(QStringLiteral("server.pem"));
        choose(*wizard, page, earlier);
        QCOMPARE(wizard->field(field).toString(), earlier);

        const QString candidate = fileOfSize(m_dir.path(), QStringLiteral("sized-%1.bin").arg(size), size);
        windowtest::ModalWatcher watcher;
        choose(*wizard, page, candidate);

        if (refusal.isEmpty()) {
            QVERIFY(watcher.boxes.isEmpty());
            QCOMPARE(wizard->field(field).toString(), candidate);
        } else {
            QCOMPARE(watcher.boxes.size(), 1);
            QCOMPARE(watcher.boxes.first().title, QString::fromLatin1(kSizeError));
            QCOMPARE(watcher.boxes.first().text, refusal);
            QCOMPARE(watcher.boxes.first().icon, QMessageBox::Critical);
            QCOMPARE(wizard->field(field).toString(), earlier);
        }
    }

    // A link to a device looks like an empty file: it is refused before
    // anything is read, and the earlier choice stays.
    void linkToADeviceIsRefused()
    {
        auto wizard = makeWizard();
        const QString earlier = path(QStringLiteral("server.pem"));
        choose(*wizard, CertificateWizard::PEMCertificatePage, earlier);
        const QString link = path(QStringLiteral("zero.pem"));
        QFile::remove(link);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), link));

        windowtest::ModalWatcher watcher;
        choose(*wizard, CertificateWizard::PEMCertificatePage, link);
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes.first().title, QString::fromLatin1(kSizeError));
        QCOMPARE(watcher.boxes.first().text, QStringLiteral("%1 is not a regular file.").arg(link));
        QCOMPARE(wizard->field(QStringLiteral("certificateFilePEM")).toString(), earlier);
    }

    // Next waits for a file on the certificate page; cancelling the file
    // dialog later clears the choice and disables Next again.
    void cancelledChoiceClearsTheFile()
    {
        auto wizard = makeWizard();
        wizard->next();
        QCOMPARE(wizard->currentId(), int(CertificateWizard::PEMCertificatePage));
        QVERIFY(!nextEnabled(*wizard));
        choose(*wizard, CertificateWizard::PEMCertificatePage, path(QStringLiteral("server.pem")));
        QVERIFY(nextEnabled(*wizard));
        choose(*wizard, CertificateWizard::PEMCertificatePage, QString());
        QVERIFY(wizard->field(QStringLiteral("certificateFilePEM")).toString().isEmpty());
        QVERIFY(!nextEnabled(*wizard));
    }

    // The PEM path: Back empties the page left, not the pages before it;
    // the chain may stay empty; the summary names the files; Finish only
    // with the agreement, which Back and Next clear again.
    void pemPathToFinish()
    {
        // A name with markup characters is shown as it is.
        const QString certificate = path(QStringLiteral("server <new> & ok.pem"));
        QVERIFY(QFile::copy(path(QStringLiteral("server.pem")), certificate));
        const QString key = path(QStringLiteral("server.key"));

        auto wizard = makeWizard();
        wizard->next();
        choose(*wizard, CertificateWizard::PEMCertificatePage, certificate);
        wizard->next();
        QCOMPARE(wizard->currentId(), int(CertificateWizard::PEMPrivateKeyPage));
        choose(*wizard, CertificateWizard::PEMPrivateKeyPage, key);
        wizard->back();
        QCOMPARE(wizard->field(QStringLiteral("certificateFilePEM")).toString(), certificate);
        QVERIFY(wizard->field(QStringLiteral("privatekeyFilePEM")).toString().isEmpty());

        wizard->next();
        QVERIFY(!nextEnabled(*wizard));
        choose(*wizard, CertificateWizard::PEMPrivateKeyPage, key);
        wizard->next();
        QCOMPARE(wizard->currentId(), int(CertificateWizard::PEMChainPage));
        QVERIFY(nextEnabled(*wizard));
        wizard->next();
        QCOMPARE(wizard->currentId(), int(CertificateWizard::ConclusionPage));

        auto* conclusion = static_cast<CertificateWizardConclusionPage*>(wizard->currentPage());
        QCOMPARE(conclusion->summaryLabel()->text(),
                 QStringLiteral("<b>Certificate</b>: %1<br><b>Private Key</b>: %2<br><b>Chain</b>: <br><br>"
                                "Quorvane has to restart, in order to install the new certificate, do you want "
                                "to proceed ?")
                     .arg(certificate.toHtmlEscaped(), key));
        QVERIFY(!finishEnabled(*wizard));
        conclusion->agreeCheckBox()->setChecked(true);
        QVERIFY(finishEnabled(*wizard));
        conclusion->agreeCheckBox()->setChecked(false);
        QVERIFY(!finishEnabled(*wizard));
        conclusion->agreeCheckBox()->setChecked(true);

        wizard->back();
        QCOMPARE(wizard->currentId(), int(CertificateWizard::PEMChainPage));
        wizard->next();
        QVERIFY(!conclusion->agreeCheckBox()->isChecked());
        QVERIFY(!finishEnabled(*wizard));
        conclusion->agreeCheckBox()->setChecked(true);
        wizard->button(QWizard::FinishButton)->click();
        QCOMPARE(wizard->result(), int(QDialog::Accepted));
        QVERIFY(wizard->field(QStringLiteral("isPEM")).toBool());
    }

    void pfxPassword_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("refusal"); // the red line, empty when the file opens
        QTest::addColumn<QString>("passwordLine");

        const QString wrong = QStringLiteral("Wrong password!");
        QTest::newRow("right password") << "modern.pfx" << "secret" << true << QString() << "<b>Password set.</b>";
        QTest::newRow("wrong password") << "modern.pfx" << "Secret" << false << wrong << QString();
        QTest::newRow("empty password opens a file without one")
            << "nopassword.pfx" << QString() << true << QString() << "<b>No password set.</b>";
        // A file that is no PFX file is not told as a wrong password.
        QTest::newRow("no PFX file")
            << "server.pem" << "secret" << false
            << "The file is not a PFX (PKCS#12) file. Go back and select another file." << QString();
        // The right password does not make a file usable; the cause is told,
        // not a wrong password.
        QTest::newRow("certificate without its key")
            << "nokey.pfx" << "secret" << false
            << "The file holds no private key, only certificates: the server's certificate needs its key. Export "
               "the certificate with its private key and select that file."
            << QString();
        QTest::newRow("Ed25519 key") << "edwards.pfx" << "secret" << false
                                     << "The file's private key is of type ED25519, which cannot be used for this "
                                        "server's certificate (an RSA or elliptic-curve key can). Go back and "
                                        "select another file."
                                     << QString();
        QTest::newRow("Ed25519 key, wrong password") << "edwards.pfx" << "Secret" << false << wrong << QString();
        // Without a MAC a wrong password is not told as a right one.
        QTest::newRow("no MAC, right password")
            << "nomac.pfx" << "secret" << true << QString() << "<b>Password set.</b>";
        QTest::newRow("no MAC, wrong password")
            << "nomac.pfx" << "Secret" << false
            << "The file has no integrity check (MAC), and the password does not decrypt its contents: the password "
               "is wrong, or the file is damaged or protected with a cipher this console cannot use."
            << QString();
        QTest::newRow("file gone since it was chosen") << "vanished.pfx" << "secret" << false << "gone" << QString();
        QTest::newRow("file replaced by a folder since it was chosen")
            << "replaced.pfx" << "secret" << false << "folder" << QString();
        // The upload sends the password as UTF-8; the check must use the
        // same bytes whatever the locale's 8-bit encoding is.
        QTest::newRow("non-ASCII password in a Latin-1 locale")
            << "umlaut.pfx" << QStringLiteral("p\u00e4ss\u00df") << true << QString() << "<b>Password set.</b>";
    }

    // The password opens the PFX file, or the page stays and its red line
    // names the cause (also to a screen reader, on the password field); the
    // PFX path never passes the PEM pages.
    void pfxPassword()
    {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(bool, opens);
        QFETCH(QString, refusal);
        QFETCH(QString, passwordLine);

        QTextCodec* const localeCodec = QTextCodec::codecForLocale();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
        auto restoreCodec = qScopeGuard([localeCodec]() { QTextCodec::setCodecForLocale(localeCodec); });

        QString chosen = path(file);
        const bool changedAfterChoice = refusal == QLatin1String("gone") || refusal == QLatin1String("folder");
        if (changedAfterChoice)
            QVERIFY(QFile::copy(path(QStringLiteral("modern.pfx")), chosen));
        const auto removeCopy = qScopeGuard([&] {
            if (changedAfterChoice) {
                QFile::remove(chosen);
                QDir().rmdir(chosen);
            }
        });

        auto wizard = makeWizard();
        toPasswordPage(*wizard, chosen);
        if (refusal == QLatin1String("gone")) {
            QVERIFY(QFile::remove(chosen));
            refusal = veltrano::gui::PickedFile::tr("Could not open file %1!").arg(chosen);
        } else if (refusal == QLatin1String("folder")) {
            QVERIFY(QFile::remove(chosen));
            QVERIFY(QDir().mkdir(chosen));
            refusal = veltrano::gui::PickedFile::tr("%1 is not a regular file.").arg(chosen);
        }
        passwordPage(*wizard)->passwordLineEdit()->setText(password);
        wizard->next();

        QCOMPARE(wizard->currentId(),
                 int(opens ? CertificateWizard::ConclusionPage : CertificateWizard::PFXPasswordPage));
        QLabel* line = passwordPage(*wizard)->errorLabel();
        QCOMPARE(line->isVisibleTo(wizard.get()), !refusal.isEmpty());
        if (!refusal.isEmpty()) {
            QCOMPARE(line->text(), refusal);
            QCOMPARE(passwordPage(*wizard)->passwordLineEdit()->accessibleDescription(), refusal);
        }
        if (opens) {
            QCOMPARE(wizard->visitedIds(),
                     (QList<int>{CertificateWizard::IntroPage, CertificateWizard::PFXCertificatePage,
                                 CertificateWizard::PFXPasswordPage, CertificateWizard::ConclusionPage}));
            auto* conclusion = static_cast<CertificateWizardConclusionPage*>(wizard->currentPage());
            QCOMPARE(conclusion->summaryLabel()->text(),
                     QStringLiteral("<b>Certificate</b>: %1<br>%2<br><br>Quorvane has to restart, in order to "
                                    "install the new certificate, do you want to proceed ?")
                         .arg(chosen.toHtmlEscaped(), passwordLine));
        }
    }

    // A count of rounds past what ordinary tools write (2 048 to 600 000),
    // in the MAC, the encrypted certificates or the encrypted key, is
    // refused with the count and its part named, before any round runs: as
    // fast as opening an ordinary file, side by side. Up to the cap the
    // rounds run (the changed file then does not open).
    void pfxRounds_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<qint64>("count");
        const qint64 cap = qint64(1) << 20;
        const struct {
            Rounds part;
            const char* name;
        } parts[] = {{Rounds::Mac, "MAC"}, {Rounds::Certificates, "certificates"}, {Rounds::Key, "key"}};
        for (const auto& part : parts) {
            for (const qint64 count : {cap - 1, cap, cap + 1, qint64(2147483647)})
                QTest::addRow("%s, %lld", part.name, static_cast<long long>(count)) << int(part.part) << count;
        }
    }

    void pfxRounds()
    {
        QFETCH(int, part);
        QFETCH(qint64, count);
        const qint64 cap = qint64(1) << 20;
        // The MAC's count on a file with one; the contents' counts on a
        // file without, so that what the count protects is derived.
        const QString base = path(Rounds(part) == Rounds::Mac ? QStringLiteral("modern.pfx") : QStringLiteral("nomac.pfx"));
        const QByteArray changed = withRounds(certtest::readAll(base), Rounds(part), count);
        QVERIFY(!changed.isEmpty());
        const QString file = path(QStringLiteral("rounds.pfx"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(changed), qint64(changed.size()));
        out.close();

        std::pair<int, QString> ordinaryResult;
        const auto ordinary = sidebyside::timed([&] { ordinaryResult = enter(path(QStringLiteral("modern.pfx"))); });
        QCOMPARE(ordinaryResult.first, int(CertificateWizard::ConclusionPage));

        std::pair<int, QString> result;
        if (count > cap) {
            const watchdog::Watchdog bound(sidebyside::bound(ordinary, {4, std::chrono::milliseconds(300)}),
                                           "a PFX file whose rounds are past the cap");
            const auto took = sidebyside::timed([&] { result = enter(file); });
            qInfo("an ordinary file %lld ms, one of %lld rounds %lld ms", static_cast<long long>(ordinary.count()),
                  static_cast<long long>(count), static_cast<long long>(took.count()));
        } else {
            result = enter(file);
        }
        QCOMPARE(result.first, int(CertificateWizard::PFXPasswordPage));
        const QString what = Rounds(part) == Rounds::Mac
            ? QStringLiteral("its integrity check (MAC)")
            : Rounds(part) == Rounds::Certificates ? QStringLiteral("its encrypted certificates")
                                                   : QStringLiteral("its encrypted private key");
        const QString refusal =
            QStringLiteral("The file asks for %1 rounds to derive the key of %2, more than the %3 of any ordinary "
                           "tool: so many would hold the console for a long time, and none was run. Go back and "
                           "select another file.")
                .arg(count)
                .arg(what)
                .arg(cap);
        if (count > cap)
            QCOMPARE(result.second, refusal);
        else
            QVERIFY2(!result.second.contains(QStringLiteral("rounds")), qPrintable(result.second));
    }

    void pfxWork_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("refusal"); // a pattern of the red line; empty: the file opens
        QTest::addColumn<bool>("bounded");    // refused before any key is derived

        const auto escaped = [](const QString& text) { return QRegularExpression::escape(text); };
        // The work of all derivations in all, what it is made of, and the
        // limit it passes.
        const auto tooMuch = [](const QString& parts, bool running) {
            return QStringLiteral("The file asks for [0-9]+ rounds of key derivation in all \\(its integrity check "
                                  "\\(MAC\\): [0-9]+; %1\\), more than the 4194304 this console runs for one file: "
                                  "so many would hold the console for a long time, and %2 Go back and select "
                                  "another file\\.")
                .arg(parts,
                     running ? QStringLiteral("the check stopped before the keys its encrypted parts hold\\.")
                             : QStringLiteral("none was run\\."));
        };
        const QString notRun = QStringLiteral(
            "The file derives the key of its encrypted private key with %1, which this console does not run (it runs "
            "PBKDF2 with HMAC-SHA-1 or SHA-2, scrypt, and the PKCS#5 and PKCS#12 password schemes). Go back and "
            "select another file.");

        // Within the budget: derived, on a worker.
        QTest::newRow("an ordinary tool's file at the cap of rounds in each part") << "cap.pfx" << QString() << false;
        QTest::newRow("scrypt of an ordinary cost") << "scrypt-small.pfx" << QString() << false;
        QTest::newRow("1 key of 2^20 rounds")
            << "keys-1.pfx"
            << escaped(QStringLiteral("The password is right, but the file could not be read: it may be damaged or "
                                      "protected with a cipher this console cannot use. Go back and select another "
                                      "file."))
            << false;
        // Past it, counted before any key is derived.
        for (const int count : {8, 16, 64})
            QTest::addRow("%d keys of 2^20 rounds", count)
                << QStringLiteral("keys-%1.pfx").arg(count)
                << tooMuch(QStringLiteral("its %1 encrypted private keys: [0-9]+").arg(count), false) << true;
        QTest::addRow("2 MiB of %d keys of 2 048 rounds", m_fullFileKeys)
            << "keys-full.pfx" << tooMuch(QStringLiteral("its %1 encrypted private keys: [0-9]+").arg(m_fullFileKeys), false)
            << true;
        QTest::newRow("64 keys of 2^20 rounds in a bag of bags")
            << "nested-64.pfx" << tooMuch(QStringLiteral("its 64 encrypted private keys: [0-9]+"), false) << true;
        QTest::newRow("scrypt with p = 256")
            << "scrypt-256.pfx" << tooMuch(QStringLiteral("its encrypted private key: [0-9]+"), false) << true;
        // Keys inside an encrypted part are counted once it is decrypted,
        // before any of them is derived.
        QTest::newRow("64 keys of 2^20 rounds in an encrypted part")
            << "encrypted-64.pfx"
            << tooMuch(QStringLiteral("its encrypted certificates: [0-9]+; its 64 encrypted private keys: [0-9]+"), true)
            << true;
        // A derivation the console does not run is refused, named.
        QTest::newRow("PBKDF2 with HMAC-MD5")
            << "prf-md5.pfx" << escaped(notRun.arg(QStringLiteral("PBKDF2 with hmacWithMD5"))) << true;
        QTest::newRow("PBES2 with a derivation of its own")
            << "kdf-unknown.pfx" << escaped(notRun.arg(QStringLiteral("PBES2 with 1.3.6.1.4.1.55555.1"))) << true;
        // Parameters in the encodings a decoder takes beside DER are read
        // as the library reads them before it derives.
        const auto mostRounds = [&](const QString& part) {
            return escaped(QStringLiteral("The file asks for 2147483647 rounds to derive the key of %1, more than "
                                          "the 1048576 of any ordinary tool: so many would hold the console for a "
                                          "long time, and none was run. Go back and select another file.")
                               .arg(part));
        };
        QTest::newRow("PBKDF2 parameters of indefinite length, 2^31 - 1 rounds")
            << "pbkdf2-indefinite.pfx" << mostRounds(QStringLiteral("its encrypted private key")) << true;
        QTest::newRow("PBKDF2 parameters with lengths in more octets than needed, 2^31 - 1 rounds")
            << "pbkdf2-padded.pfx" << mostRounds(QStringLiteral("its encrypted private key")) << true;
        QTest::newRow("an encrypted part's PBKDF2 parameters of indefinite length, 2^31 - 1 rounds")
            << "part-indefinite.pfx" << mostRounds(QStringLiteral("its encrypted certificates")) << true;
        QTest::newRow("scrypt parameters of indefinite length with p = 2^20")
            << "scrypt-indefinite.pfx" << tooMuch(QStringLiteral("its encrypted private key: [0-9]+"), false) << true;
        // Parameters the library does not read are not derived.
        const QString unreadable = escaped(QStringLiteral(
            "The password is right, but the file could not be read: it may be damaged or protected with a cipher "
            "this console cannot use. Go back and select another file."));
        QTest::newRow("PBKDF2 parameters whose count claims more than they hold")
            << "pbkdf2-truncated.pfx" << unreadable << true;
        QTest::newRow("PBKDF2 parameters with a field after their last, 2^31 - 1 rounds")
            << "pbkdf2-trailing.pfx" << unreadable << true;
    }

    // A PFX file whose key derivations would hold the console for minutes to
    // hours, with its password: refused, what and why named, as fast as an
    // ordinary file opens (side by side); one within the budget is derived
    // and opens, or is told as unreadable when its keys do not decrypt.
    void pfxWork()
    {
        QFETCH(QString, file);
        QFETCH(QString, refusal);
        QFETCH(bool, bounded);

        std::pair<int, QString> ordinaryResult;
        const auto ordinary = sidebyside::timed([&] { ordinaryResult = enter(path(QStringLiteral("modern.pfx"))); });
        QCOMPARE(ordinaryResult.first, int(CertificateWizard::ConclusionPage));

        std::pair<int, QString> result;
        if (bounded) {
            const watchdog::Watchdog bound(sidebyside::bound(ordinary, {4, std::chrono::milliseconds(300)}),
                                           "a PFX file refused for its key derivations");
            const auto took = sidebyside::timed([&] { result = enter(path(file)); });
            qInfo("an ordinary file %lld ms, %s %lld ms", static_cast<long long>(ordinary.count()), qPrintable(file),
                  static_cast<long long>(took.count()));
        } else {
            result = enter(path(file));
        }
        if (refusal.isEmpty()) {
            QVERIFY2(result.second.isEmpty(), qPrintable(result.second));
            QCOMPARE(result.first, int(CertificateWizard::ConclusionPage));
            return;
        }
        QCOMPARE(result.first, int(CertificateWizard::PFXPasswordPage));
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(refusal)).match(result.second).hasMatch(),
                 qPrintable(result.second));
    }

    // A check that takes a while runs beside the window: its thread does no
    // more than for an ordinary file (side by side, in processor time), the
    // wait shows itself, and the file then opens.
    void longCheckLeavesTheWindowLive()
    {
        // The first wizard of the program also sets up what every later one
        // finds made.
        enter(path(QStringLiteral("modern.pfx")));
        std::pair<int, QString> ordinaryResult;
        const auto ordinary = sidebyside::threadTimed([&] { ordinaryResult = enter(path(QStringLiteral("modern.pfx"))); });
        QCOMPARE(ordinaryResult.first, int(CertificateWizard::ConclusionPage));

        auto wizard = makeWizard();
        toPasswordPage(*wizard, path(QStringLiteral("heavy.pfx")));
        auto* page = passwordPage(*wizard);
        page->passwordLineEdit()->setText(QStringLiteral("secret"));
        bool waitShown = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (page->waitLabel()->isVisibleTo(wizard.get())) {
                waitShown = true;
                QVERIFY(!page->passwordLineEdit()->isEnabled());
                QVERIFY(!wizard->button(QWizard::NextButton)->isEnabled());
                QVERIFY(!wizard->button(QWizard::BackButton)->isEnabled());
                QVERIFY(wizard->button(QWizard::CancelButton)->isEnabled());
            }
        });
        watch.start(10);
        const watchdog::Watchdog bound(watchdog::ThreadTime{sidebyside::bound(ordinary, {4, std::chrono::milliseconds(100)})},
                                       std::chrono::minutes(2), "a long check, on the window's thread");
        const auto windowTime = sidebyside::threadTimed([&] { wizard->button(QWizard::NextButton)->click(); });
        watch.stop();
        qInfo("the window's thread: an ordinary file %lld ms, a long check %lld ms",
              static_cast<long long>(ordinary.count()), static_cast<long long>(windowTime.count()));
        QVERIFY(waitShown);
        QCOMPARE(wizard->currentId(), int(CertificateWizard::ConclusionPage));
        QVERIFY(!page->waitLabel()->isVisibleTo(wizard.get()));
        QVERIFY(page->passwordLineEdit()->isEnabled());
    }

    // Cancel while a long check runs ends the wizard at once; the check
    // stops before its next derivation (less than half the processor time
    // of a whole check, side by side), and what it found is never shown.
    void cancelDuringACheckIsFinal()
    {
        QThreadPool& pool = veltrano::data::workerPool();
        pool.waitForDone();
        const auto wholeStart = processTime();
        QCOMPARE(enter(path(QStringLiteral("heavy.pfx"))).first, int(CertificateWizard::ConclusionPage));
        pool.waitForDone();
        const auto whole = processTime() - wholeStart;

        auto wizard = makeWizard();
        toPasswordPage(*wizard, path(QStringLiteral("heavy.pfx")));
        auto* page = passwordPage(*wizard);
        page->passwordLineEdit()->setText(QStringLiteral("secret"));
        bool cancelled = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (!cancelled && page->waitLabel()->isVisibleTo(wizard.get())) {
                cancelled = true;
                wizard->button(QWizard::CancelButton)->click();
            }
        });
        watch.start(10);
        QSignalSpy finished(wizard.get(), &QDialog::finished);
        QSignalSpy pages(wizard.get(), &QWizard::currentIdChanged);
        const auto start = processTime();
        wizard->button(QWizard::NextButton)->click();
        watch.stop();
        QVERIFY2(cancelled, "the check ended before its wait showed");
        QCOMPARE(finished.count(), 1);
        QCOMPARE(wizard->result(), int(QDialog::Rejected));

        pool.waitForDone();
        const auto stopped = processTime() - start;
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
        for (const QList<QVariant>& change : qAsConst(pages))
            QVERIFY(change.first().toInt() != int(CertificateWizard::ConclusionPage));
        QVERIFY(!page->errorLabel()->isVisibleTo(wizard.get()));
        qInfo("a whole check %lld ms of processors, one cancelled %lld ms", static_cast<long long>(whole.count()),
              static_cast<long long>(stopped.count()));
        QVERIFY2(stopped * 2 < whole, "the check ran on after Cancel");
    }

    // After a failed check the right password hides the red line and goes on.
    void rightPasswordAfterWrongOne()
    {
        auto wizard = makeWizard();
        toPasswordPage(*wizard, path(QStringLiteral("modern.pfx")));
        auto* page = passwordPage(*wizard);
        page->passwordLineEdit()->setText(QStringLiteral("wrong"));
        wizard->next();
        QVERIFY(page->errorLabel()->isVisibleTo(wizard.get()));
        page->passwordLineEdit()->setText(QStringLiteral("secret"));
        wizard->next();
        QCOMPARE(wizard->currentId(), int(CertificateWizard::ConclusionPage));
        QVERIFY(!page->errorLabel()->isVisibleTo(wizard.get()));
        QCOMPARE(wizard->field(QStringLiteral("certificatePasswordPFX")).toString(), QStringLiteral("secret"));
    }
};

QTEST_MAIN(CertWizardTest)
#include "tst_certwizard.moc"
