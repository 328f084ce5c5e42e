// The certificate tab of the server page: the summary of the certificate the
// server presents, the web-feed address derived from it, and the details,
// download, upload and self-signed actions.
//
// The server creates or installs a certificate and restarts; the console
// sends the request, downloads the certificate again and refreshes the pages
// that show it. A certificate installed this way over the trusted session
// becomes the trusted one for this server, so the next connection does not
// warn about the administrator's own change.

#include "certificatetab.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "PageHost.h"
#include "PickedFile.h"
#include "RejectedInput.h"
#include "ServerRestart.h"
#include "certdownloadformatdialog.h"
#include "certificatedetaildialog.h"
#include "certificaterendering.h"
#include "certificatewizard.h"
#include "inputchecks.h"
#include "qselfsignedcert.h"
#include "security/QServerConfig.h"
#include "servertext.h"
#include "storedtext.h"
#include "storedvalue.h"
#include "ui_certificatetab.h"
#include "certificatetab_tabstops.h"

#include <QCryptographicHash>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSslCertificate>
#include <QUrl>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::kmqquorvane::UntrustedServerCertificate;

namespace veltrano::gui::certificates {

namespace {

const char kWebFeedPath[] = "/RDWeb/Feed/WebFeed.aspx";

// The tab's messages: no parent, no title, no icon, OK only. Plain text, as
// they quote file names and the server's answers; an answer of the server
// goes in through serverMessage, by its start when long.
void showPlainMessage(const QString& text)
{
    QMessageBox box;
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace

QString webFeedHost(bool overwriteHostnameIsSet, const QString& overwriteHostname,
                    const QSslCertificate& certificate)
{
    if (overwriteHostnameIsSet && !overwriteHostname.isEmpty())
        return overwriteHostname;
    return AppContextQuorvaneAdmin::certificateHostName(certificate);
}

WebFeedAddress webFeedAddress(const QString& host, int port)
{
    // Built as the links to the server's web applications are: a host the
    // host check refuses gives no address but the check's reason.
    WebFeedAddress result;
    result.refusal = InputCheck::serviceHostProblem(host, port);
    if (!result.refusal.isEmpty())
        return result;
    result.address = AppContextQuorvaneAdmin::httpsAddress(host, port, QLatin1String(kWebFeedPath))
                         .toString(QUrl::FullyEncoded);
    if (result.address.isEmpty())
        result.refusal = InputCheck::tr("No link: the host the server gives for its web applications is refused.");
    return result;
}

QString webFeedUrl(const QString& host, int port)
{
    return webFeedAddress(host, port).address;
}

bool readCertificateUploadFile(const QString& fileName, qint64 limit, QByteArray& bytes, QString& message)
{
    return PickedFile::read(fileName, limit, bytes, &message) == PickedFile::Read;
}

CertificateTab::CertificateTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::CertificateTab>())
{
    setObjectName(QStringLiteral("m_serverCertificateTab"));
}

CertificateTab::~CertificateTab() = default;

void CertificateTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_certificatetab);
    QObject::connect(ui()->certDetailsPushButton, &QPushButton::clicked, this,
                     &CertificateTab::showDetailCertificate);
    QObject::connect(ui()->downloadCertificatePushButton, &QPushButton::clicked, this,
                     &CertificateTab::downloadCertificate);
    QObject::connect(ui()->createSelfSignedCertPushButton, &QPushButton::clicked, this,
                     &CertificateTab::createSelfsignedCert);
    QObject::connect(ui()->uploadCertificatePushButton, &QPushButton::clicked, this,
                     &CertificateTab::uploadCertificate);
    QObject::connect(ui()->overwriteHostnameLineEdit, &QLineEdit::textChanged, this,
                     &CertificateTab::overwriteHostnameChanged);
    ui()->certInfoIconLabel->setPixmap(
        renderSvgToPixmap(QStringLiteral(":/images/cert_detail.svg"), host().dialogParent(), 32, 32));
}

void CertificateTab::refill()
{
    showCertificateSummary();
    updateOverwriteHostname();
}

void CertificateTab::updateOverwriteHostname()
{
    if (!isBuilt())
        return;
    const auto cfg = context()->serverConfig();
    if (!cfg)
        return;
    // The field shows the stored value again.
    host().rejectedInput().accept(ui()->overwriteHostnameLineEdit);
    if (cfg->overwriteHostnameIsSet()) {
        ui()->overwriteHostnameWidget->show();
        const QSignalBlocker blocker(ui()->overwriteHostnameLineEdit);
        showStoredText(ui()->overwriteHostnameLineEdit, cfg->overwriteHostname());
    } else {
        ui()->overwriteHostnameWidget->hide();
    }
}

void CertificateTab::overwriteHostnameChanged(const QString& p_text)
{
    // Empty: the certificate's own host name applies.
    // The stored name given back passes as the fill let it.
    const QString problem = p_text.isEmpty() ? QString() : InputCheck::hostProblem(p_text);
    if (!checkTyped(host().rejectedInput(), ui()->overwriteHostnameLineEdit, ui()->overwriteHostnameLabel, problem)) {
        host().updateSaveEnabled();
        return;
    }
    if (const auto cfg = context()->serverConfig())
        cfg->setOverwriteHostname(p_text);
    host().updateSaveEnabled();
}

WebFeedAddress currentWebFeedAddress()
{
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    const QSslCertificate* cached = ctx->serverCertificate();
    const QSslCertificate certificate = cached ? *cached : QSslCertificate();
    const auto config = ctx->serverConfig();
    const bool overwriteIsSet = config && config->overwriteHostnameIsSet();
    const QString overwrite = config ? config->overwriteHostname() : QString();
    const int port = config ? config->port() : 443;
    return webFeedAddress(webFeedHost(overwriteIsSet, overwrite, certificate), port);
}

void CertificateTab::updateCertificateInfo()
{
    // The summary waits for the tab to be built; the addresses derived from
    // the certificate go out now.
    if (isBuilt())
        showCertificateSummary();

    const WebFeedAddress feed = currentWebFeedAddress();
    emit webFeedAddressChanged(feed.address, feed.refusal);

    // The web-client and web-access pages derive addresses from the server's
    // (the web-access overview shows the same web-feed address).
    host().fillers().rdwcUpdateConfig();
    host().fillers().rdwaUpdateWebFeedSettings();
}

void CertificateTab::showCertificateSummary()
{
    AppContextQuorvaneAdmin* ctx = context();
    const QSslCertificate* cached = ctx->serverCertificate();
    const QSslCertificate certificate = cached ? *cached : QSslCertificate();

    ui()->m_certGroupBox->setStyleSheet(QStringLiteral(".QGroupBox {font-style: oblique; font-weight: bold;}"));
    QLabel* info = ui()->certInfoLabel;
    info->setText(certificate.isNull() ? tr("No certificate information available.")
                                       : certificateSummaryTable(certificate));
    info->setWordWrap(false);
    info->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    info->setStyleSheet(QStringLiteral("QLabel{background-color:rgba(150, 125, 22, 44); border-style:solid; "
                                       "border-width: 1px;border-radius:4px;}"));
    info->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const auto security = ctx->rdsecServerConfig();
    const bool acme = security && security->acmeEnabled();
    const bool canChange = !ctx->isCertDisabled() && !acme;
    // Off buttons say why.
    const QString why = ctx->isCertDisabled()
        ? tr("This server does not let the console replace its certificate.")
        : acme ? tr("The automatic certificate (ACME) manages the server's certificate. Turn it off on the "
                    "Bastorin page's Automatic Certificate tab to upload or create one.")
               : QString();
    for (QPushButton* button : {ui()->uploadCertificatePushButton, ui()->createSelfSignedCertPushButton}) {
        button->setEnabled(canChange);
        button->setToolTip(why);
    }
}

void CertificateTab::sessionEnded()
{
    ui()->certInfoLabel->clear();
    {
        const QSignalBlocker blocker(ui()->overwriteHostnameLineEdit);
        showStoredText(ui()->overwriteHostnameLineEdit, QString());
    }
    emit webFeedAddressChanged(QString(), QString());
}

void CertificateTab::showDetailCertificate()
{
    const QSslCertificate* cached = context()->serverCertificate();
    CertificateDetailDialog dialog(cached ? *cached : QSslCertificate(), nullptr);
    dialog.setStyleSheet(QStringLiteral(
        ".QWidget{background-color:rgba(150, 125, 22, 44); border-style:solid; border-width: 1px;border-radius:4px;}"
        ".QGroupBox {font-style: oblique; font-weight: bold;}"));
    dialog.exec();
}

void CertificateTab::downloadCertificate()
{
    CertificateDownloadSourceFor<AppContextQuorvaneAdmin> source(*context());
    CertDownloadFormatDialog dialog(&source, nullptr);
    dialog.exec();
}

void CertificateTab::createSelfsignedCert()
{
    AppContextQuorvaneAdmin* ctx = context();
    const QString proposed = ctx->getCertificateInfo()->certHostName();
    // A failed call has ended the session: nothing can be created.
    if (!ctx->isLoggedIn())
        return;

    bool created = false;
    QSelfSignedCert dialog(proposed, nullptr);
    if (dialog.exec() == QDialog::Accepted && confirmServerRestart()) {
        const QString answer = ctx->createSelfSignedCertificate(dialog.hostName());
        created = answer.isEmpty();
        if (!created)
            showPlainMessage(serverMessage(tr("Creation of the self-signed certificate failed! Error was: %1"), answer));
    }

    // Also after Cancel: the tab shows what the server holds now.
    const std::string pem = ctx->downloadCertificate();
    if (created)
        adoptInstalledCertificate(QByteArray::fromStdString(pem));
    updateCertificateInfo();
    host().fillers().updateOverview();
}

void CertificateTab::uploadCertificate()
{
    CertificateWizard wizard(host().dialogParent());
    if (wizard.exec() != QDialog::Accepted)
        return;

    AppContextQuorvaneAdmin* ctx = context();
    QString message;
    QString answer;
    if (wizard.field(QStringLiteral("isPEM")).toBool()) {
        const QString chainFile = wizard.field(QStringLiteral("chainFilePEM")).toString();
        QByteArray certificate;
        QByteArray key;
        QByteArray chain;
        if (!readCertificateUploadFile(wizard.field(QStringLiteral("certificateFilePEM")).toString(),
                                       CertificateWizard::kMaxPemFileSize, certificate, message)
            || !readCertificateUploadFile(wizard.field(QStringLiteral("privatekeyFilePEM")).toString(),
                                          CertificateWizard::kMaxPemFileSize, key, message)
            || (!chainFile.isEmpty()
                && !readCertificateUploadFile(chainFile, CertificateWizard::kMaxChainFileSize, chain, message))) {
            showPlainMessage(message);
            return;
        }
        answer = ctx->uploadCertificatePEM(certificate, key, chain);
    } else {
        QByteArray pfx;
        if (!readCertificateUploadFile(wizard.field(QStringLiteral("certificateFilePFX")).toString(),
                                       CertificateWizard::kMaxPfxFileSize, pfx, message)) {
            showPlainMessage(message);
            return;
        }
        answer = ctx->uploadCertificatePFX(pfx, wizard.field(QStringLiteral("certificatePasswordPFX")).toString());
    }

    // Only the empty answer is success; a call that failed answers a reason.
    if (!answer.isEmpty()) {
        showPlainMessage(serverMessage(tr("Upload of new certificate failed! Error was: %1"), answer));
        return;
    }
    showPlainMessage(tr("Certificate uploaded and installed."));
    adoptInstalledCertificate(QByteArray::fromStdString(ctx->downloadCertificate()));
    updateCertificateInfo();
    host().fillers().updateOverview();
}

void CertificateTab::adoptInstalledCertificate(const QByteArray& pem)
{
    // Only what came back over the session: a download that failed has
    // ended it, and an answer without a certificate changes nothing.
    AppContextQuorvaneAdmin* ctx = context();
    if (!ctx->isLoggedIn() || pem.isEmpty())
        return;
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem, QSsl::Pem);
    if (certificates.isEmpty())
        return;

    UntrustedServerCertificate installed;
    installed.host = ctx->hostname();
    installed.port = ctx->port();
    installed.pem = QString::fromLatin1(certificates.first().toPem());
    installed.fingerprint = QString::fromLatin1(certificates.first().digest(QCryptographicHash::Sha256).toHex());
    ctx->trustServerCertificate(installed);
}

} // namespace veltrano::gui::certificates
