// Remote-call wrappers of the security service ("sec"): blocked clients,
// the GeoIP database, the HTTP server restart, ACME requests and the
// logon-hours check. Same frame as every wrapper: one call with the logon
// token in front, every failure turned into its failure value and the
// logged-out state.

#include "AppContextCall.h"

#include "QDataConversions.h"

#include "RDSecurityAdminService.h"

#include <QtDebug>

namespace veltrano::kmqquorvane {

QList<QSharedPointer<veltrano::data::security::QBFPEntry>> AppContextQuorvaneAdmin::rdsecGetBlockedBFPEntries()
{
    const PeriodicCall periodic(*this);
    using veltrano::data::security::QBFPEntry;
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
        return client.unblockBFPClient(authToken_, veltrano::data::toWireText(clientAddress));
    });
}

bool AppContextQuorvaneAdmin::rdsecUpdateGeoIPDBManual()
{
    return guardedCall("rdsecUpdateGeoIPDBManual", secClient_, false, [&](auto& client) {
        client.updateGeoIPDBManual(authToken_);
        return true;
    });
}

bool AppContextQuorvaneAdmin::rdsecTryRestartHttpServer()
{
    // The call's completing is the answer: what the server's bool means is
    // not fixed, so it is only logged.
    return guardedCall("rdsecTryRestartHttpServer", secClient_, false, [&](auto& client) {
        const bool answer = client.tryRestartHttpServer(authToken_);
        qDebug() << "tryRestartHttpServer answered" << answer;
        return true;
    });
}

bool AppContextQuorvaneAdmin::rdsecRequestNewAcmeCert(const QStringList& hosts, const QStringList& contactEmails)
{
    // The call's completing is the answer: what the server's bool means is
    // not fixed, so it is only logged.
    return guardedCall("rdsecRequestNewAcmeCert", secClient_, false, [&](auto& client) {
        const bool answer = client.requestNewAcmeCert(authToken_, veltrano::data::toStdStringVector(hosts),
                                                      veltrano::data::toStdStringVector(contactEmails));
        qDebug() << "requestNewAcmeCert answered" << answer;
        return true;
    });
}

bool AppContextQuorvaneAdmin::rdsecCheckLogonHoursForUser(
    const QString& userName, QSharedPointer<veltrano::data::security::QLogonHours>& resultingRule, QStringList& groups)
{
    using veltrano::data::security::QLogonHours;
    return guardedCall("rdsecCheckLogonHoursForUser", secClient_, false, [&](auto& client) {
        // The rules as the page has edited them, saved or not.
        const QList<QSharedPointer<QLogonHours>> rules =
            rdsecServerConfig_ ? rdsecServerConfig_->logonHours() : QList<QSharedPointer<QLogonHours>>();
        veltrano::thrift::security::LogonHoursCheckResults answer;
        client.checkLogonHoursForUser(answer, authToken_, veltrano::data::toWireText(userName),
                                      QLogonHours::toThriftList(rules));
        if (answer.checkOK) {
            resultingRule = QLogonHours::fromThrift(answer.resultingLogonHours);
            groups = veltrano::data::toQStringList(answer.userGroups);
        }
        return answer.checkOK;
    });
}

} // namespace veltrano::kmqquorvane
