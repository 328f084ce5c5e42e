// Remote-call wrappers of the web-access, two-factor, security and web-client
// services. Same frame as the others: one call with the logon token in front,
// every failure turned into its failure value and the logged-out state.

#include "AppContextCall.h"

#include "QDataConversions.h"

#include "QuorvaneAuthenticatorAdminService.h"
#include "RDSecurityAdminService.h"
#include "RDWebAccessAdminService.h"
#include "RDWebClientAdminService.h"

#include <QCoreApplication>
#include <QFile>

namespace veltrano::kmqquorvane {

namespace {

// Turns the wire record into the caller's output values. A record with isFutureResult set gives
// finished false, which tells the caller to poll; one without it gives true, and error and
// errorText then hold the outcome.
void setWorkstationResult(const veltrano::thrift::rdwebaccess::VLWorkStationTestResult& answer, bool& finished,
                          int& error, QString& errorText)
{
    finished = !answer.isFutureResult;
    error = answer.error;
    errorText = fromWire(answer.errorString);
}

} // namespace

// ---- web access ---------------------------------------------------------------

bool AppContextQuorvaneAdmin::rdwaRestoreDefaultStdSettings()
{
    return guardedCall("rdwaRestoreDefaultStdSettings", waaClient_, false, [&](auto& client) {
        std::vector<veltrano::thrift::rdwebaccess::StdSettings> defaults;
        client.restoreDefaultStdSettings(defaults, authToken_);
        // Assigned after the call, so an exception leaves the previous list untouched. The list is
        // also what rdwaGetRDPFileforResource sends along, so the next RDP file is requested with
        // the restored settings.
        rdwaStandardSettings_ = veltrano::data::rdwebaccess::QStandardSettingsData::fromThriftList(defaults);
        return true;
    });
}

bool AppContextQuorvaneAdmin::rdwaTestVLWorkStationAgentConnection(
    const QSharedPointer<veltrano::data::rdwebaccess::QVLWSAgentData>& agent, bool& finished, int& futureResultId,
    int& error, QString& errorText)
{
    // Tested before anything is converted or sent. The output arguments are not written on this
    // path, so the caller must look at the return value first.
    if (!isWebAccessAddonVLWorkStationSuppored_ || !agent)
        return false;
    return guardedCall("rdwaTestVLWorkStationAgentConnection", waaClient_, false, [&](auto& client) {
        veltrano::thrift::rdwebaccess::VLWorkStationTestResult answer;
        client.testVLWorkStationAgentConnection(answer, authToken_,
                                                veltrano::data::rdwebaccess::QVLWSAgentData::toThrift(agent));
        setWorkstationResult(answer, finished, error, errorText);
        // Needed for a pending result: the id is what the poll and the cancel method below send to
        // name this test. It is copied for a finished one as well, where no poll follows.
        futureResultId = answer.futureResultId;
        return true;
    });
}

// Asks once and does not wait in a loop; repeating the question is up to the caller. True with
// finished false means that the test is still running, while false means that nothing was learned.
bool AppContextQuorvaneAdmin::rdwaGetFutureVLWorkStationResult(int futureResultId, bool& finished, int& error,
                                                               QString& errorText)
{
    if (!isWebAccessAddonVLWorkStationSuppored_)
        return false;
    return guardedCall("rdwaGetFutureVLWorkStationResult", waaClient_, false, [&](auto& client) {
        veltrano::thrift::rdwebaccess::VLWorkStationTestResult answer;
        client.getFutureVLWorkStationResult(answer, authToken_, futureResultId);
        setWorkstationResult(answer, finished, error, errorText);
        return true;
    });
}

bool AppContextQuorvaneAdmin::rdwaCancelVLWorkStationResult(int futureResultId)
{
    if (!isWebAccessAddonVLWorkStationSuppored_)
        return false;
    return guardedCall("rdwaCancelVLWorkStationResult", waaClient_, false, [&](auto& client) {
        // Takes the id handed out by rdwaTestVLWorkStationAgentConnection. True tells that the
        // request was delivered, not what became of the test.
        client.cancelVLWorkStationResult(authToken_, futureResultId);
        return true;
    });
}

// Works in two stages, the remote call and then the file, so the path is not touched until the
// server's text has arrived. A refused request or a broken connection leaves an existing file
// alone. errorText may be null. It stays unset when the client, the resource or the terminal
// server is missing.
bool AppContextQuorvaneAdmin::rdwaGetRDPFileforResource(
    const QSharedPointer<veltrano::data::rdwebaccess::QResourceData>& resource,
    const QSharedPointer<veltrano::data::rdwebaccess::QTerminalServerData>& terminalServer,
    const QSharedPointer<veltrano::data::rdwebaccess::QGatewayServerData>& gatewayServer, const QString& path,
    QString* errorText)
{
    using namespace veltrano::data::rdwebaccess;
    if (!waaClient_ || !resource || !terminalServer)
        return false;
    std::string answer;
    // Set inside the lambda and read after it, because guardedCall returns the same false for a
    // refused request and for a failed connection.
    bool invalid = false;
    const bool called = guardedCall("rdwaGetRDPFileforResource", waaClient_, false, [&](auto& client) {
        // A gateway is optional, but the remote method always takes a record for it, so a
        // default-constructed one fills the place.
        const veltrano::thrift::rdwebaccess::GatewayServer gateway =
            gatewayServer ? QGatewayServerData::toThrift(gatewayServer) : veltrano::thrift::rdwebaccess::GatewayServer();
        try {
            client.getRDPFileforResource(answer, authToken_, QResourceData::toThrift(resource),
                                         QTerminalServerData::toThrift(terminalServer), gateway,
                                         QStandardSettingsData::toThriftList(rdwaStandardSettings_));
        } catch (const veltrano::thrift::common::InvalidData&) {
            // The server refused this request only; the session stays.
            invalid = true;
            // Returning normally keeps the exception away from guardedCall, which would otherwise
            // answer it with the logged-out state.
            return false;
        }
        return true;
    });
    // Both causes end here: invalid true picks the message about the refusal, invalid false the
    // one about the connection.
    if (!called) {
        if (errorText)
            *errorText = invalid ? QCoreApplication::translate("AppContextQuorvaneAdmin",
                                                               "The server refused to create the RDP file.")
                                 : QCoreApplication::translate("AppContextQuorvaneAdmin",
                                                               "The connection to the server failed.");
        return false;
    }
    // Written as the server sent it, bytes unchanged.
    QFile file(path);
    // Copies by length, so the size compared below is the full size of the server's answer.
    const QByteArray bytes = QByteArray::fromStdString(answer);
    // Truncate drops the old content, so a shorter text leaves no tail of a longer one: 1200 bytes
    // written over 5000 give a file of 1200. The flush belongs to the test because QFile buffers;
    // without it, a full disk might show only after success had been reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        if (errorText)
            *errorText = QCoreApplication::translate("AppContextQuorvaneAdmin", "The file %1 could not be written: %2")
                             .arg(path, file.errorString());
        return false;
    }
    file.close();
    return true;
}

QString AppContextQuorvaneAdmin::rdwaResolveWellKnownSid(int wellKnown)
{
    return guardedCall("rdwaResolveWellKnownSid", waaClient_, QString(), [&](auto& client) {
        std::string name;
        // Only the low 16 bits travel, so a value outside -32768 to 32767 would reach the server
        // as a different number.
        client.resolveWellKnownSid(name, authToken_, static_cast<int16_t>(wellKnown));
        return fromWire(name);
    });
}

// ---- two-factor -----------------------------------------------------------------

QSharedPointer<veltrano::data::rdauthenticator::QQRCodeData> AppContextQuorvaneAdmin::rdauGetQRDataForUser(
    const QString& userName, const QString& token)
{
    using veltrano::data::rdauthenticator::QQRCodeData;
    // Has to stand before guardedCall, which answers a missing client with the failure value alone
    // and leaves the logon state as it is.
    if (!acaClient_) {
        // Unlike the other wrappers, a missing two-factor client ends the logon.
        setLoggedIn(false);
        return {};
    }
    // The result is null both after a failed call and without a client, and both also end the
    // logon, so callers need to handle only one failure case.
    return guardedCall("rdauGetQRDataForUser", acaClient_, QSharedPointer<QQRCodeData>(), [&](auto& client) {
        veltrano::thrift::rdauthenticator::QRCodeData answer;
        client.getQRDataForUser(answer, authToken_, userName.toStdString(), token.toStdString());
        return QQRCodeData::fromThrift(answer);
    });
}

// ---- security -----------------------------------------------------------------------

QList<QSharedPointer<veltrano::data::security::QBFPEntry>> AppContextQuorvaneAdmin::rdsecGetBlockedBFPEntries()
{
    using veltrano::data::security::QBFPEntry;
    // An empty list may mean that no client is blocked or that the call failed; only the logon
    // state separates the two.
    return guardedCall("rdsecGetBlockedBFPEntries", secClient_, QList<QSharedPointer<QBFPEntry>>(),
                       [&](auto& client) {
                           std::vector<veltrano::thrift::security::BFPEntry> entries;
                           client.getBlockedBFPEntries(entries, authToken_);
                           return QBFPEntry::fromThriftList(entries);
                       });
}

bool AppContextQuorvaneAdmin::rdsecUnblockBFPClient(const QString& clientAddress)
{
    return guardedCall("rdsecUnblockBFPClient", secClient_, false, [&](auto& client) {
        // The server's own answer is passed on, so false can mean a completed call that unblocked
        // nothing as well as a failed one.
        return client.unblockBFPClient(authToken_, clientAddress.toStdString());
    });
}

bool AppContextQuorvaneAdmin::rdsecUpdateGeoIPDBManual()
{
    return guardedCall("rdsecUpdateGeoIPDBManual", secClient_, false, [&](auto& client) {
        // The call gives no answer to pass on, so returning without an exception is what counts as
        // success.
        client.updateGeoIPDBManual(authToken_);
        return true;
    });
}

bool AppContextQuorvaneAdmin::rdsecTryRestartHttpServer()
{
    // The server tells whether the restart worked; pass it on.
    return guardedCall("rdsecTryRestartHttpServer", secClient_, false,
                       [&](auto& client) { return client.tryRestartHttpServer(authToken_); });
}

// Both lists are converted whole and sent in one request. False covers a request the server turned
// down and a call that failed.
bool AppContextQuorvaneAdmin::rdsecRequestNewAcmeCert(const QStringList& hosts, const QStringList& contactEmails)
{
    // The server tells whether it took the request; pass it on.
    return guardedCall("rdsecRequestNewAcmeCert", secClient_, false, [&](auto& client) {
        return client.requestNewAcmeCert(authToken_, veltrano::data::toStdStringVector(hosts),
                                         veltrano::data::toStdStringVector(contactEmails));
    });
}

// Lets the server work out which logon-hours rule applies to a user. The rules travel with the
// request, so an edit can be tried before it is saved. resultingRule and groups are written only
// on a positive answer; otherwise they keep the caller's values.
bool AppContextQuorvaneAdmin::rdsecCheckLogonHoursForUser(
    const QString& userName, QSharedPointer<veltrano::data::security::QLogonHours>& resultingRule, QStringList& groups)
{
    using veltrano::data::security::QLogonHours;
    return guardedCall("rdsecCheckLogonHoursForUser", secClient_, false, [&](auto& client) {
        // The rules as the page has edited them, saved or not.
        const QList<QSharedPointer<QLogonHours>> rules =
            rdsecServerConfig_ ? rdsecServerConfig_->logonHours() : QList<QSharedPointer<QLogonHours>>();
        veltrano::thrift::security::LogonHoursCheckResults answer;
        client.checkLogonHoursForUser(answer, authToken_, userName.toStdString(), QLogonHours::toThriftList(rules));
        // Without checkOK the rule and the groups are not converted, so a caller cannot mistake
        // them for a result.
        if (answer.checkOK) {
            resultingRule = QLogonHours::fromThrift(answer.resultingLogonHours);
            groups = veltrano::data::toQStringList(answer.userGroups);
        }
        return answer.checkOK;
    });
}

// ---- web client ---------------------------------------------------------------------

QSharedPointer<veltrano::data::rdwebclient::QServerStatistic> AppContextQuorvaneAdmin::rdwcGetServerStatistic()
{
    using veltrano::data::rdwebclient::QServerStatistic;
    // Callers get a null pointer when the call fails and must test for it before reading any
    // figure.
    return guardedCall("rdwcGetServerStatistic", wcaClient_, QSharedPointer<QServerStatistic>(), [&](auto& client) {
        veltrano::thrift::rdwebclient::ServerStatistic statistic;
        client.getServerStatistic(statistic, authToken_);
        return QServerStatistic::fromThrift(statistic);
    });
}

QList<QSharedPointer<veltrano::data::rdwebclient::QProxyStatistic>> AppContextQuorvaneAdmin::rdwcGetProxyStatistics()
{
    using veltrano::data::rdwebclient::QProxyStatistic;
    // The failure value is an empty list, the same as for a server without sessions.
    return guardedCall("rdwcGetProxyStatistics", wcaClient_, QList<QSharedPointer<QProxyStatistic>>(),
                       [&](auto& client) {
                           std::vector<veltrano::thrift::rdwebclient::ProxyStatistic> statistics;
                           client.getProxyStatistics(statistics, authToken_);
                           return QProxyStatistic::fromThriftList(statistics);
                       });
}

bool AppContextQuorvaneAdmin::rdwcDisconnectSession(int connectionId)
{
    return guardedCall("rdwcDisconnectSession", wcaClient_, false, [&](auto& client) {
        // The cast fixes the width that the wire uses; where int has 32 bits it changes no value.
        client.disconnectSession(authToken_, static_cast<int32_t>(connectionId));
        return true;
    });
}

bool AppContextQuorvaneAdmin::rdwcDisconnectUser(const QString& userName)
{
    return guardedCall("rdwcDisconnectUser", wcaClient_, false, [&](auto& client) {
        client.disconnectUser(authToken_, userName.toStdString());
        return true;
    });
}

// Reaches one connection, chosen by its numeric id. True means that the server took the message,
// not that anyone has read it.
bool AppContextQuorvaneAdmin::rdwcSendAdminMessage(int connectionId, const QString& message)
{
    return guardedCall("rdwcSendAdminMessage", wcaClient_, false, [&](auto& client) {
        client.sendAdminMessage(authToken_, static_cast<int32_t>(connectionId), message.toStdString());
        return true;
    });
}

// The token is returned and not kept in the context, so the caller holds the only result of this
// call; asking again makes another request. Empty text stands for failure.
QString AppContextQuorvaneAdmin::rdwcGenerateCustomIntegrationToken()
{
    return guardedCall("rdwcGenerateCustomIntegrationToken", wcaClient_, QString(), [&](auto& client) {
        std::string token;
        client.generateCustomIntegrationToken(token, authToken_, std::string());
        return fromWire(token);
    });
}

// Differs from the method above in sending the user's name and password along. The answer is again
// the bare token, or empty text when the call failed.
QString AppContextQuorvaneAdmin::rdwcGenerateCustomIntegrationSSOToken(const QString& userName,
                                                                      const QString& password)
{
    return guardedCall("rdwcGenerateCustomIntegrationSSOToken", wcaClient_, QString(), [&](auto& client) {
        std::string token;
        client.generateCustomIntegrationSSOToken(token, authToken_, userName.toStdString(), password.toStdString());
        return fromWire(token);
    });
}

} // namespace veltrano::kmqquorvane
