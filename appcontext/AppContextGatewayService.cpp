// Remote-call wrappers of the RD Gateway service ("gw"): sessions, messages,
// statistics and the Wake-on-LAN test; and the directory queries, which go
// through the gateway service when its client exists, else through web
// access. Same frame as every wrapper: one call with the logon token in
// front, every failure turned into its failure value and the logged-out
// state.

#include "AppContextCall.h"
#include "QDataConversions.h"
#include "gateway/QClientStatisticRefill.h"
#include "QueryPermission.h"

#include "directory/QUserGroupInfo.h"

#include "RDGatewayService.h"
#include "RDWebAccessAdminService.h"

#include <QtDebug>

namespace veltrano::kmqquorvane {

// Hands requests to guardedCall with the client to use, a value for the failure case and a lambda
// that does the remote work. In the lambda, Qt arguments become wire strings, and where the call
// has an answer it fills a local Thrift object that is converted to Qt types before the lambda
// returns. The statistics calls also hold a PeriodicCall. For the directory queries one generic
// lambda serves both client types, so the answer is built alike whichever service is asked. A
// refused directory query leaves this pattern: it is caught inside the lambda and reported only
// after guardedCall has returned.
bool AppContextQuorvaneAdmin::rdgwDisconnectSession(const QString& connectionId)
{
    return guardedCall("rdgwDisconnectSession", gwClient_, false, [&](auto& client) {
        // The server's call gives nothing back, so reaching the return true below is the only sign
        // of success; an exception skips it and the caller gets false.
        client.disconnectSession(authToken_, veltrano::data::toWireText(connectionId));
        return true;
    });
}

// Takes the user name where rdgwDisconnectSession takes a connection id; true means that the call
// completed, not that a session was found.
bool AppContextQuorvaneAdmin::rdgwDisconnectUser(const QString& userName)
{
    return guardedCall("rdgwDisconnectUser", gwClient_, false, [&](auto& client) {
        client.disconnectUser(authToken_, veltrano::data::toWireText(userName));
        return true;
    });
}

bool AppContextQuorvaneAdmin::rdgwSendAdminMessage(const QString& connectionId, const QString& message)
{
    return guardedCall("rdgwSendAdminMessage", gwClient_, false, [&](auto& client) {
        // The message is converted with toStdString, so it travels as UTF-8 text.
        client.sendAdminMessage(authToken_, veltrano::data::toWireText(connectionId), message.toStdString());
        return true;
    });
}

// A failed call gives a null pointer, so callers must test the result before reading it.
QSharedPointer<veltrano::data::rdgateway::QServerStatistic> AppContextQuorvaneAdmin::rdgwGetServerStatistic()
{
    // Declared outside the lambda so that it lives until the method returns and covers the whole
    // guarded call, conversion included.
    const PeriodicCall periodic(*this);
    return guardedCall("rdgwGetServerStatistic", gwClient_, veltrano::data::rdgateway::QServerStatisticPtr(),
                       [&](auto& client) {
                           veltrano::thrift::rdgateway::RDGatewayServerStatistic statistic;
                           client.getServerStatistic(statistic, authToken_);
                           return veltrano::data::rdgateway::QServerStatistic::fromThrift(statistic);
                       });
}

// An empty list can mean either no connections or a failed call; the return value alone does not
// tell them apart.
QList<QSharedPointer<veltrano::data::rdgateway::QClientStatistic>> AppContextQuorvaneAdmin::rdgwGetConnectionStatistics()
{
    const PeriodicCall periodic(*this);
    return guardedCall("rdgwGetConnectionStatistics", gwClient_,
                       QList<veltrano::data::rdgateway::QClientStatisticPtr>(), [&](auto& client) {
                           std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic> statistics;
                           client.getConnectionStatistics(statistics, authToken_);
                           // The conversion has to come before retire, because the records are
                           // moved away there and can't be read afterwards.
                           auto list = veltrano::data::rdgateway::QClientStatistic::fromThriftList(statistics);
                           // The records are let go on the worker, as a load's are.
                           retire(std::move(statistics));
                           return list;
                       });
}

// Fetches the same records as the overload above, but lets the caller's refill object turn them
// into rows, given the rows in shown. After a failure the result is a default-constructed
// QRefilledList.
veltrano::data::QRefilledList<veltrano::data::rdgateway::QClientStatistic>
AppContextQuorvaneAdmin::rdgwGetConnectionStatistics(veltrano::data::rdgateway::QClientStatisticRefill& refill,
                                                     const QList<veltrano::data::rdgateway::QClientStatisticPtr>& shown)
{
    const PeriodicCall periodic(*this);
    return guardedCall("rdgwGetConnectionStatistics", gwClient_,
                       veltrano::data::QRefilledList<veltrano::data::rdgateway::QClientStatistic>(),
                       [&](auto& client) {
                           std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic> statistics;
                           client.getConnectionStatistics(statistics, authToken_);
                           // Runs only once the remote call has succeeded: if that throws, the
                           // refill object is not touched.
                           auto rows = refill.refill(statistics, shown);
                           retire(std::move(statistics));
                           return rows;
                       });
}

bool AppContextQuorvaneAdmin::testWoL(const QString& mac, const QString& secureOn)
{
    // The call's completing is the answer: what the server's bool means is
    // not fixed, so it is only logged.
    return guardedCall("testWoL", gwClient_, false, [&](auto& client) {
        const bool answer =
            client.testWoL(authToken_, veltrano::data::toWireText(mac), veltrano::data::toWireText(secureOn));
        qDebug() << "testWoL answered" << answer;
        return true;
    });
}

// ---- directory queries ------------------------------------------------------
// Through the gateway service when its client exists, else through web access.

QList<veltrano::user::QDomainInfo> AppContextQuorvaneAdmin::getDomainsInfo()
{
    // The client parameter is generic because gwClient_ and waaClient_ are handed to the same
    // lambda; both must offer getDomainsInfo with these arguments.
    auto call = [&](auto& client) {
        std::vector<veltrano::thrift::common::DomainInfo> domains;
        client.getDomainsInfo(domains, authToken_);
        return veltrano::user::toQDomainInfoList(domains);
    };
    // The choice rests only on whether the client exists. If the gateway call then fails, the
    // query is not tried again through web access.
    if (gwClient_)
        return guardedCall("getDomainsInfo", gwClient_, QList<veltrano::user::QDomainInfo>(), call);
    return guardedCall("getDomainsInfo", waaClient_, QList<veltrano::user::QDomainInfo>(), call);
}

// Searches the directory and keeps a refusal for missing query permission apart from other
// failures. With a pointer in queryPermissionMissing the refusal is reported there and the list is
// empty; with a null pointer QueryPermission is thrown instead. Other failures give an empty list
// with the flag left false.
QList<veltrano::user::QUserGroupInfo> AppContextQuorvaneAdmin::getUserGroupsInfo(
    const QString& domain, const QString& userName, const QString& password, const QString& filter,
    const uint8_t& filterOption, int objectType, bool* queryPermissionMissing)
{
    // Cleared before the call, so that a true left from an earlier query is not taken for a new
    // refusal.
    if (queryPermissionMissing)
        *queryPermissionMissing = false;
    // Carries the refusal out of the lambda, which captures it by reference.
    bool refused = false;
    auto call = [&](auto& client) {
        std::vector<veltrano::thrift::common::UserGroupInfo> found;
        try {
            // The filter option is widened through an unsigned type, so it arrives as 0 to 255 and
            // never negative: 200 stays 200.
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
    // Thrown only here, outside guardedCall, because inside it the exception would be handled as a
    // failed call and end in the logged-out state.
    if (refused) {
        if (!queryPermissionMissing)
            throw veltrano::gui::QueryPermission();
        *queryPermissionMissing = true;
        return QList<veltrano::user::QUserGroupInfo>();
    }
    return result;
}

// Passes a null pointer for the flag, so callers of this form must be ready to catch
// QueryPermission.
QList<veltrano::user::QUserGroupInfo> AppContextQuorvaneAdmin::getUserGroupsInfo(
    const QString& domain, const QString& userName, const QString& password, const QString& filter,
    const uint8_t& filterOption, int objectType)
{
    return getUserGroupsInfo(domain, userName, password, filter, filterOption, objectType, nullptr);
}

QList<veltrano::user::QUserGroupInfoResolved> AppContextQuorvaneAdmin::checkUserName(const QStringList& names)
{
    // All names go to the server in one call, and the same lambda serves either client.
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
