// The certificate upload wizard with real certificate files: the size limits
// of each file page, a cancelled file choice, the PFX password check (also
// for a PFX file with older ciphers, which opens only with the OpenSSL
// providers the application context loads), the summary and the mandatory
// agreement before Finish.

#include "WindowTestSupport.h"
#include "CertificateTestSupport.h"

#include "AppContextQuorvaneAdmin.h"
#include "PickedFile.h"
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
#include <QTest>
#include <QTextCodec>

#include <memory>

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
