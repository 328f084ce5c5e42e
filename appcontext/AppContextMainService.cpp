// Remote-call wrappers of the main service ("qv"): the connection check,
// the server certificate (download, creation, upload), the port check and
// the manual backup. Each turns Qt values into wire values, makes one call
// with the logon token in front, and turns every failure into its failure
// value and the logged-out state.

#include "AppContextCall.h"

#include "QuorvaneService.h"

#include <QCoreApplication>
#include <QSslCertificate>

namespace veltrano::kmqquorvane {

namespace {

QString internalError()
{
    return QStringLiteral("Internal error");
}

// What a certificate operation answers when its call failed: never the
// empty text, which means that the server accepted the certificate.
QString callFailedText()
{
    return QCoreApplication::translate("AppContextQuorvaneAdmin",
                                       "The connection to the server failed; the server did not confirm the change.");
}

} // namespace

void AppContextQuorvaneAdmin::ping()
{
    // The connection check of the window's timer.
    const PeriodicCall periodic(*this);
    guardedCall("ping", qvClient_, 0, [&](auto& client) { return client.ping(0); });
}

bool AppContextQuorvaneAdmin::fetchServerCertificate(std::string& pem)
{
    if (fullLoad_.running && fullLoad_.certificateFetched) {
        pem = fullLoad_.certificatePem;
        return true;
    }
    return guardedCall("downloadCertificate", qvClient_, false, [&](auto& client) {
        client.downloadCertificate(pem, authToken_);
        if (fullLoad_.running) {
            fullLoad_.certificateFetched = true;
            fullLoad_.certificatePem = pem;
        }
        // Every server load fetches the certificate; parsing is the costly
        // part, and the answer is nearly always the one parsed last time.
        if (serverCertificate_ && pem == serverCertificatePem_)
            return true;
        const QList<QSslCertificate> certificates =
            QSslCertificate::fromData(QByteArray::fromStdString(pem), QSsl::Pem);
        delete serverCertificate_;
        serverCertificate_ = certificates.isEmpty() ? nullptr : new QSslCertificate(certificates.first());
        serverCertificatePem_ = serverCertificate_ ? pem : std::string();
        return true;
    });
}

std::string AppContextQuorvaneAdmin::downloadCertificate()
{
    std::string pem;
    if (!fetchServerCertificate(pem))
        return std::string();
    return pem;
}

QSharedPointer<veltrano::data::QCertificateInfo> AppContextQuorvaneAdmin::getCertificateInfo()
{
    // Without a client, or after a failure: error 1, everything else empty.
    return guardedCall("getCertificateInfo", qvClient_, veltrano::data::QCertificateInfoPtr::create(1),
                       [&](auto& client) {
                           veltrano::thrift::common::CertInfo info;
                           client.getCertificateInfo(info, authToken_);
                           return veltrano::data::QCertificateInfo::fromThrift(info);
                       });
}

QSharedPointer<QServerComponentState> AppContextQuorvaneAdmin::getInfo()
{
    // After a failure nothing is known about the components: a null pointer,
    // never a record that claims every component is switched on.
    if (fullLoad_.running && fullLoad_.infoFetched && serverInfo_)
        return serverInfo_;
    return guardedCall("getInfo", qvClient_, QSharedPointer<QServerComponentState>(), [&](auto& client) {
        veltrano::thrift::ServerInfo info;
        client.getInfo(info, authToken_);
        serverInfo_ = veltrano::data::QServerComponentInfo::fromThrift(info);
        fullLoad_.infoFetched = fullLoad_.running;
        return serverInfo_;
    });
}

std::string AppContextQuorvaneAdmin::downloadCertificateAsDER()
{
    return guardedCall("downloadCertificateAsDER", qvClient_, std::string(), [&](auto& client) {
        std::string der;
        client.downloadCertificateAsDER(der, authToken_);
        return der;
    });
}

QString AppContextQuorvaneAdmin::createSelfSignedCertificate(const QString& hostName)
{
    if (!qvClient_)
        return internalError();
    return guardedCall("createSelfSignedCertificate", qvClient_, callFailedText(), [&](auto& client) {
        std::string answer;
        client.createSelfSignedCertificate(answer, authToken_, hostName.toStdString());
        return fromWire(answer);
    });
}

QString AppContextQuorvaneAdmin::uploadCertificatePFX(const QByteArray& file, const QString& password)
{
    if (!qvClient_)
        return internalError();
    return guardedCall("uploadCertificatePFX", qvClient_, callFailedText(), [&](auto& client) {
        std::string answer;
        client.uploadCertificatePFX(answer, authToken_, file.toStdString(), password.toStdString());
        return fromWire(answer);
    });
}

QString AppContextQuorvaneAdmin::uploadCertificatePEM(const QByteArray& certificate, const QByteArray& privateKey,
                                                      const QByteArray& chain)
{
    if (!qvClient_)
        return internalError();
    return guardedCall("uploadCertificatePEM", qvClient_, callFailedText(), [&](auto& client) {
        std::string answer;
        client.uploadCertificatePEM(answer, authToken_, certificate.toStdString(), privateKey.toStdString(),
                                    chain.toStdString(), std::string(), std::string(), std::string());
        return fromWire(answer);
    });
}

bool AppContextQuorvaneAdmin::checkPort(int port, QString& errorText)
{
    return guardedCall("checkPort", qvClient_, false, [&](auto& client) {
        veltrano::thrift::checkPortResult result;
        client.checkPort(result, authToken_, static_cast<int16_t>(port));
        if (!result.success)
            errorText = fromWire(result.errorMsg);
        return result.success;
    });
}

bool AppContextQuorvaneAdmin::manualBackup(QString& fileName, QString& errorText)
{
    return guardedCall("manualBackup", qvClient_, false, [&](auto& client) {
        veltrano::thrift::backupResult result;
        client.manualBackup(result, authToken_);
        fileName = fromWire(result.filename);
        errorText = fromWire(result.errorMsg);
        return !result.error;
    });
}

} // namespace veltrano::kmqquorvane
