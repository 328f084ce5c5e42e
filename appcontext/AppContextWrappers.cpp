// Remote-call wrappers of the main service, the gateway and the directory
// queries. Each turns Qt values into wire values, makes one call with the
// logon token in front, and turns every failure into its failure value and
// the logged-out state.

#include "AppContextCall.h"
#include "QueryPermission.h"

#include "directory/QUserGroupInfo.h"

#include "QuorvaneService.h"
#include "RDGatewayService.h"
#include "RDWebAccessAdminService.h"

#include <QCoreApplication>
#include <QSslCertificate>

namespace veltrano::kmqquorvane {

namespace {

// The answer of the certificate operations when there is no client for the main service, so that
// this case reads differently from a call that was made and failed.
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

// ---- main service -----------------------------------------------------------

void AppContextQuorvaneAdmin::ping()
{
    // The answer is dropped. What counts is the side effect of guardedCall: a ping that fails
    // leaves the context in the logged-out state.
    guardedCall("ping", qvClient_, 0, [&](auto& client) { return client.ping(0); });
}

// Downloads the PEM text into pem and keeps serverCertificate_ in step with it. True means that
// the download worked, not that a certificate could be parsed: after an unreadable answer the
// method still returns true and serverCertificate_ is null. The pointer is owned here and replaced
// when the text changes, so code that has kept a copy of it must fetch it again after each call.
bool AppContextQuorvaneAdmin::fetchServerCertificate(std::string& pem)
{
    return guardedCall("downloadCertificate", qvClient_, false, [&](auto& client) {
        client.downloadCertificate(pem, authToken_);
        // Every server load fetches the certificate; parsing is the costly
        // part, and the answer is nearly always the one parsed last time.
        if (serverCertificate_ && pem == serverCertificatePem_)
            return true;
        // Parsing gives a list, because PEM text may hold several certificates. An empty list
        // means that none could be read, and the lines below handle that case.
        const QList<QSslCertificate> certificates =
            QSslCertificate::fromData(QByteArray::fromStdString(pem), QSsl::Pem);
        // Deleting comes first and is harmless when the pointer is null. The next line sets it
        // again at once, to the new object or to null, so it does not go on pointing at the
        // deleted one.
        delete serverCertificate_;
        // Only the first certificate is kept. With a server certificate followed by two chain
        // certificates, the list has three entries and the last two are ignored.
        serverCertificate_ = certificates.isEmpty() ? nullptr : new QSslCertificate(certificates.first());
        // The text is remembered only together with a parsed certificate. If parsing gave nothing,
        // the stored text is cleared, and the next download is parsed again even when it brings
        // the same bytes.
        serverCertificatePem_ = serverCertificate_ ? pem : std::string();
        return true;
    });
}

// Goes through fetchServerCertificate, so asking for the text also refreshes the parsed
// certificate. Empty text is the failure value, and whatever a failed call may have left in pem is
// not passed on.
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
    return guardedCall("getInfo", qvClient_, QSharedPointer<QServerComponentState>(), [&](auto& client) {
        veltrano::thrift::ServerInfo info;
        client.getInfo(info, authToken_);
        // Stored and returned together, so the context and the caller share one record. A failed
        // call does not reach this line: the caller then gets null while serverInfo_ keeps the
        // record of the last successful call.
        serverInfo_ = veltrano::data::QServerComponentInfo::fromThrift(info);
        return serverInfo_;
    });
}

// DER is binary, so the string can contain zero bytes and must be handled by its size, not as a C
// string. An empty one stands for failure.
std::string AppContextQuorvaneAdmin::downloadCertificateAsDER()
{
    return guardedCall("downloadCertificateAsDER", qvClient_, std::string(), [&](auto& client) {
        std::string der;
        client.downloadCertificateAsDER(der, authToken_);
        return der;
    });
}

// The result is a message and not a flag. Empty means accepted; otherwise it is the server's own
// text, the internal error for a missing client, or callFailedText when the call broke off. Both
// certificate uploads below answer in the same way.
QString AppContextQuorvaneAdmin::createSelfSignedCertificate(const QString& hostName)
{
    // Tested ahead of guardedCall, which would otherwise answer a missing client with
    // callFailedText, its failure value.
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
        // toStdString on a QByteArray copies by length, so the binary PFX content keeps its zero
        // bytes.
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
        // All these parameters are plain strings, so the compiler would not notice a swap of
        // certificate, key and chain; the order must be kept by hand. The last three are passed
        // empty.
        client.uploadCertificatePEM(answer, authToken_, certificate.toStdString(), privateKey.toStdString(),
                                    chain.toStdString(), std::string(), std::string(), std::string());
        return fromWire(answer);
    });
}

// errorText is written only when the server reports that the check did not succeed. After a failed
// call it keeps the caller's value, so a caller that clears it first can tell the two kinds of
// false apart.
bool AppContextQuorvaneAdmin::checkPort(int port, QString& errorText)
{
    return guardedCall("checkPort", qvClient_, false, [&](auto& client) {
        veltrano::thrift::checkPortResult result;
        // The port is narrowed to a signed 16-bit value. 443 stays 443, but a port above 32767
        // travels as a negative number: 50000 goes out as -15536, which has the same 16 bits.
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
        // The wire record flags an error while this method reports success, hence the negation.
        // Both texts are filled in before, whatever the outcome, so they are valid output whenever
        // the call completed.
        return !result.error;
    });
}

// ---- gateway ----------------------------------------------------------------

bool AppContextQuorvaneAdmin::rdgwDisconnectSession(const QString& connectionId)
{
    // True means that the call completed; no answer about the session itself is evaluated.
    return guardedCall("rdgwDisconnectSession", gwClient_, false, [&](auto& client) {
        client.disconnectSession(authToken_, connectionId.toStdString());
        return true;
    });
}

bool AppContextQuorvaneAdmin::rdgwDisconnectUser(const QString& userName)
{
    return guardedCall("rdgwDisconnectUser", gwClient_, false, [&](auto& client) {
        client.disconnectUser(authToken_, userName.toStdString());
        return true;
    });
}

bool AppContextQuorvaneAdmin::rdgwSendAdminMessage(const QString& connectionId, const QString& message)
{
    return guardedCall("rdgwSendAdminMessage", gwClient_, false, [&](auto& client) {
        client.sendAdminMessage(authToken_, connectionId.toStdString(), message.toStdString());
        return true;
    });
}

QSharedPointer<veltrano::data::rdgateway::QServerStatistic> AppContextQuorvaneAdmin::rdgwGetServerStatistic()
{
    // The failure value is a null pointer, to be tested before use.
    return guardedCall("rdgwGetServerStatistic", gwClient_, veltrano::data::rdgateway::QServerStatisticPtr(),
                       [&](auto& client) {
                           veltrano::thrift::rdgateway::RDGatewayServerStatistic statistic;
                           client.getServerStatistic(statistic, authToken_);
                           return veltrano::data::rdgateway::QServerStatistic::fromThrift(statistic);
                       });
}

QList<QSharedPointer<veltrano::data::rdgateway::QClientStatistic>> AppContextQuorvaneAdmin::rdgwGetConnectionStatistics()
{
    // A failed call and a gateway without connections both give an empty list; the logged-out
    // state is what tells them apart.
    return guardedCall("rdgwGetConnectionStatistics", gwClient_,
                       QList<veltrano::data::rdgateway::QClientStatisticPtr>(), [&](auto& client) {
                           std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic> statistics;
                           client.getConnectionStatistics(statistics, authToken_);
                           return veltrano::data::rdgateway::QClientStatistic::fromThriftList(statistics);
                       });
}

bool AppContextQuorvaneAdmin::testWoL(const QString& mac, const QString& secureOn)
{
    // The server's answer tells whether the packet went out; pass it on.
    return guardedCall("testWoL", gwClient_, false, [&](auto& client) {
        return client.testWoL(authToken_, mac.toStdString(), secureOn.toStdString());
    });
}

// ---- directory queries ------------------------------------------------------
// Through the gateway service when its client exists, else through web access.

QList<veltrano::user::QDomainInfo> AppContextQuorvaneAdmin::getDomainsInfo()
{
    // A generic lambda, because the gateway and the web access client are different types that
    // share only the shape of this method. It is compiled once for each of them.
    auto call = [&](auto& client) {
        std::vector<veltrano::thrift::common::DomainInfo> domains;
        client.getDomainsInfo(domains, authToken_);
        return veltrano::user::toQDomainInfoList(domains);
    };
    // The choice depends on the client's existence alone. If the gateway call fails, its empty
    // list is returned and web access is not tried as a second way.
    if (gwClient_)
        return guardedCall("getDomainsInfo", gwClient_, QList<veltrano::user::QDomainInfo>(), call);
    return guardedCall("getDomainsInfo", waaClient_, QList<veltrano::user::QDomainInfo>(), call);
}

// Searches the directory and separates three outcomes: a list, an empty list after a failed call,
// and a refusal for want of query permission. The refusal sets the flag when the caller passed one
// and is thrown as QueryPermission otherwise. Without a flag, callers must therefore be ready to
// catch.
QList<veltrano::user::QUserGroupInfo> AppContextQuorvaneAdmin::getUserGroupsInfo(
    const QString& domain, const QString& userName, const QString& password, const QString& filter,
    const uint8_t& filterOption, int objectType, bool* queryPermissionMissing)
{
    // Cleared at the start, so a flag left true by an earlier search cannot be taken for this
    // one's answer.
    if (queryPermissionMissing)
        *queryPermissionMissing = false;
    bool refused = false;
    auto call = [&](auto& client) {
        std::vector<veltrano::thrift::common::UserGroupInfo> found;
        try {
            // The option is widened through an unsigned type, so it arrives as 0 to 255 and never
            // negative; 200 is sent as 200.
            client.getUserGroupsInfo(found, authToken_, domain.toStdString(), userName.toStdString(),
                                     password.toStdString(), filter.toStdString(),
                                     static_cast<int32_t>(static_cast<uint32_t>(filterOption)), objectType);
        } catch (const veltrano::thrift::common::DirecotryServiceQueryPermission&) {
            // Not a failure of the session: the directory wants credentials.
            refused = true;
        }
        return veltrano::user::toQUserGroupInfoList(found);
    };
    QList<veltrano::user::QUserGroupInfo> result;
    if (gwClient_)
        result = guardedCall("getUserGroupsInfo", gwClient_, QList<veltrano::user::QUserGroupInfo>(), call);
    else
        result = guardedCall("getUserGroupsInfo", waaClient_, QList<veltrano::user::QUserGroupInfo>(), call);
    // Handled after guardedCall has returned. Thrown inside the lambda, QueryPermission would pass
    // through guardedCall and be treated as a failed call, which logs out.
    if (refused) {
        if (!queryPermissionMissing)
            throw veltrano::gui::QueryPermission();
        *queryPermissionMissing = true;
        return QList<veltrano::user::QUserGroupInfo>();
    }
    return result;
}

QList<veltrano::user::QUserGroupInfo> AppContextQuorvaneAdmin::getUserGroupsInfo(
    const QString& domain, const QString& userName, const QString& password, const QString& filter,
    const uint8_t& filterOption, int objectType)
{
    // The null flag selects the throwing behaviour, so a refusal reaches this overload's caller as
    // QueryPermission.
    return getUserGroupsInfo(domain, userName, password, filter, filterOption, objectType, nullptr);
}

QList<veltrano::user::QUserGroupInfoResolved> AppContextQuorvaneAdmin::checkUserName(const QStringList& names)
{
    // Names go out in one request and not one by one, so a failure loses the whole answer rather
    // than a single name.
    auto call = [&](auto& client) {
        std::vector<veltrano::thrift::common::UserGroupInfoResolve> resolved;
        client.checkUserName(resolved, authToken_, veltrano::user::toStdNameVector(names));
        return veltrano::user::toQUserGroupInfoResolvedList(resolved);
    };
    if (gwClient_)
        return guardedCall("checkUserName", gwClient_, QList<veltrano::user::QUserGroupInfoResolved>(), call);
    return guardedCall("checkUserName", waaClient_, QList<veltrano::user::QUserGroupInfoResolved>(), call);
}

} // namespace veltrano::kmqquorvane
