// Remote-call wrappers of the RD Web Access service ("waa"): the default
// standard settings, the workstation agent test, RDP files and well-known
// SIDs. Same frame as every wrapper: one call with the logon token in front,
// every failure turned into its failure value and the logged-out state.

#include "AppContextCall.h"

#include "RDWebAccessAdminService.h"
#include "WireSecrets.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QScopeGuard>

namespace veltrano::kmqquorvane {

namespace {

// Shared by the first test call and by the later poll, so both report in the same way. The wire
// flag is inverted: isFutureResult true gives finished false, and the caller has to ask again. The
// error and its text are copied in either case, so they describe an outcome only once finished is
// true.
void setWorkstationResult(const veltrano::thrift::rdwebaccess::VLWorkStationTestResult& answer, bool& finished,
                          int& error, QString& errorText)
{
    finished = !answer.isFutureResult;
    error = answer.error;
    errorText = fromWire(answer.errorString);
}

} // namespace

bool AppContextQuorvaneAdmin::rdwaRestoreDefaultStdSettings()
{
    return guardedCall("rdwaRestoreDefaultStdSettings", waaClient_, false, [&](auto& client) {
        std::vector<veltrano::thrift::rdwebaccess::StdSettings> defaults;
        client.restoreDefaultStdSettings(defaults, authToken_);
        // Reached only when the call has returned, so after a failure the settings held before
        // stay in place. rdwaGetRDPFileText sends this same list with its request.
        rdwaStandardSettings_ = veltrano::data::rdwebaccess::QStandardSettingsData::fromThriftList(defaults);
        return true;
    });
}

// When finished comes back false, futureResultId is the handle for
// rdwaGetFutureVLWorkStationResult, or for rdwaCancelVLWorkStationResult to give up. True tells
// only that the call went through; the outcome of the test is in error and errorText. When the
// add-on flag is off, the agent is null or the call fails, the output arguments keep what the
// caller put in.
bool AppContextQuorvaneAdmin::rdwaTestVLWorkStationAgentConnection(
    const QSharedPointer<veltrano::data::rdwebaccess::QVLWSAgentData>& agent, bool& finished, int& futureResultId,
    int& error, QString& errorText)
{
    if (!isWebAccessAddonVLWorkStationSuppored_ || !agent)
        return false;
    return guardedCall("rdwaTestVLWorkStationAgentConnection", waaClient_, false, [&](auto& client) {
        veltrano::thrift::rdwebaccess::VLWorkStationTestResult answer;
        auto probe = veltrano::data::rdwebaccess::QVLWSAgentData::toThrift(agent);
        // Declared after probe, so it runs before probe is destroyed, and also when the call
        // throws.
        const auto forgetSecrets = qScopeGuard([&probe] { wipeWireSecrets(probe); });
        client.testVLWorkStationAgentConnection(answer, authToken_, probe);
        setWorkstationResult(answer, finished, error, errorText);
        futureResultId = answer.futureResultId;
        return true;
    });
}

bool AppContextQuorvaneAdmin::rdwaGetFutureVLWorkStationResult(int futureResultId, bool& finished, int& error,
                                                               QString& errorText)
{
    if (!isWebAccessAddonVLWorkStationSuppored_)
        return false;
    const PeriodicCall periodic(*this);
    return guardedCall("rdwaGetFutureVLWorkStationResult", waaClient_, false, [&](auto& client) {
        veltrano::thrift::rdwebaccess::VLWorkStationTestResult answer;
        client.getFutureVLWorkStationResult(answer, authToken_, futureResultId);
        // A result that is still pending also ends in true, so a polling caller has to look at
        // finished and not at the return value.
        setWorkstationResult(answer, finished, error, errorText);
        return true;
    });
}

bool AppContextQuorvaneAdmin::rdwaCancelVLWorkStationResult(int futureResultId)
{
    if (!isWebAccessAddonVLWorkStationSuppored_)
        return false;
    return guardedCall("rdwaCancelVLWorkStationResult", waaClient_, false, [&](auto& client) {
        client.cancelVLWorkStationResult(authToken_, futureResultId);
        return true;
    });
}

// text must not be null and is written only on success; errorText may be null. False with no
// message means that the client, the resource or the terminal server was missing, because that
// check comes before the code that fills errorText.
bool AppContextQuorvaneAdmin::rdwaGetRDPFileText(
    const QSharedPointer<veltrano::data::rdwebaccess::QResourceData>& resource,
    const QSharedPointer<veltrano::data::rdwebaccess::QTerminalServerData>& terminalServer,
    const QSharedPointer<veltrano::data::rdwebaccess::QGatewayServerData>& gatewayServer, QByteArray* text,
    QString* errorText)
{
    using namespace veltrano::data::rdwebaccess;
    if (!waaClient_ || !resource || !terminalServer)
        return false;
    std::string answer;
    bool invalid = false;
    const bool called = guardedCall("rdwaGetRDPFileforResource", waaClient_, false, [&](auto& client) {
        // The call takes a gateway record in every case, so a missing gateway is sent as a
        // default-constructed one.
        const veltrano::thrift::rdwebaccess::GatewayServer gateway =
            gatewayServer ? QGatewayServerData::toThrift(gatewayServer) : veltrano::thrift::rdwebaccess::GatewayServer();
        try {
            client.getRDPFileforResource(answer, authToken_, QResourceData::toThrift(resource),
                                         QTerminalServerData::toThrift(terminalServer), gateway,
                                         QStandardSettingsData::toThriftList(rdwaStandardSettings_));
        } catch (const veltrano::thrift::common::InvalidData&) {
            // The server refused this request only; the session stays.
            invalid = true;
            // Caught inside the lambda, so guardedCall sees an ordinary false and does not log
            // out; invalid carries the difference to the message below.
            return false;
        }
        return true;
    });
    if (!called) {
        if (errorText)
            *errorText = invalid ? QCoreApplication::translate("AppContextQuorvaneAdmin",
                                                               "The server refused to create the RDP file.")
                                 : QCoreApplication::translate("AppContextQuorvaneAdmin",
                                                               "The connection to the server failed.");
        return false;
    }
    *text = QByteArray::fromStdString(answer);
    return true;
}

bool AppContextQuorvaneAdmin::rdwaGetRDPFileforResource(
    const QSharedPointer<veltrano::data::rdwebaccess::QResourceData>& resource,
    const QSharedPointer<veltrano::data::rdwebaccess::QTerminalServerData>& terminalServer,
    const QSharedPointer<veltrano::data::rdwebaccess::QGatewayServerData>& gatewayServer, const QString& path,
    QString* errorText)
{
    QByteArray bytes;
    if (!rdwaGetRDPFileText(resource, terminalServer, gatewayServer, &bytes, errorText))
        return false;
    // Written as the server sent it, bytes unchanged. The file is written
    // beside the chosen one and takes its place only when complete, so a
    // failed write leaves an existing file as it was.
    QSaveFile file(path);
    // The steps run left to right and stop at the first failure. A short write, say 800 of 1200
    // bytes, counts as one, and commit comes last because it puts the new file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (errorText)
            *errorText = QCoreApplication::translate("AppContextQuorvaneAdmin", "The file %1 could not be written: %2")
                             .arg(path, file.errorString());
        // Follows the building of the message, because cancelling sets an error text of its own.
        file.cancelWriting();
        return false;
    }
    return true;
}

QString AppContextQuorvaneAdmin::rdwaResolveWellKnownSid(int wellKnown)
{
    return guardedCall("rdwaResolveWellKnownSid", waaClient_, QString(), [&](auto& client) {
        std::string name;
        // The value is narrowed to 16 bits, so wellKnown must lie between -32768 and 32767 to
        // arrive unchanged.
        client.resolveWellKnownSid(name, authToken_, static_cast<int16_t>(wellKnown));
        return fromWire(name);
    });
}

} // namespace veltrano::kmqquorvane
