// Remote-call wrappers of the RD Web Client service ("wca"): statistics,
// sessions, messages and custom-integration tokens. Same frame as every
// wrapper: one call with the logon token in front, every failure turned into
// its failure value and the logged-out state.

#include "AppContextCall.h"
#include "QDataConversions.h"
#include "webclient/QProxyStatisticRefill.h"

#include "RDWebClientAdminService.h"
#include "SecretText.h"

#include <QScopeGuard>

namespace veltrano::kmqquorvane {

QSharedPointer<veltrano::data::rdwebclient::QServerStatistic> AppContextQuorvaneAdmin::rdwcGetServerStatistic()
{
    // Lives until the method returns, so the whole remote call, a failing one included, falls
    // within its lifetime.
    const PeriodicCall periodic(*this);
    using veltrano::data::rdwebclient::QServerStatistic;
    // A null pointer is the failure value, so callers must test the result before they use it.
    return guardedCall("rdwcGetServerStatistic", wcaClient_, QSharedPointer<QServerStatistic>(), [&](auto& client) {
        veltrano::thrift::rdwebclient::ServerStatistic statistic;
        client.getServerStatistic(statistic, authToken_);
        return QServerStatistic::fromThrift(statistic);
    });
}

QList<QSharedPointer<veltrano::data::rdwebclient::QProxyStatistic>> AppContextQuorvaneAdmin::rdwcGetProxyStatistics()
{
    const PeriodicCall periodic(*this);
    using veltrano::data::rdwebclient::QProxyStatistic;
    return guardedCall("rdwcGetProxyStatistics", wcaClient_, QList<QSharedPointer<QProxyStatistic>>(),
                       [&](auto& client) {
                           std::vector<veltrano::thrift::rdwebclient::ProxyStatistic> statistics;
                           client.getProxyStatistics(statistics, authToken_);
                           // The conversion has to come before retire, which takes the records
                           // over by move; afterwards statistics can no longer be relied on to
                           // hold them.
                           auto list = QProxyStatistic::fromThriftList(statistics);
                           // The records are let go on the worker, as a load's are.
                           retire(std::move(statistics));
                           return list;
                       });
}

// Makes the same remote call as the overload above, but hands the new records and the rows now
// shown to refill, which produces the result. When the call fails, refill is not asked at all and
// the caller gets a default-constructed QRefilledList.
veltrano::data::QRefilledList<veltrano::data::rdwebclient::QProxyStatistic>
AppContextQuorvaneAdmin::rdwcGetProxyStatistics(veltrano::data::rdwebclient::QProxyStatisticRefill& refill,
                                                const QList<veltrano::data::rdwebclient::QProxyStatisticPtr>& shown)
{
    const PeriodicCall periodic(*this);
    using veltrano::data::rdwebclient::QProxyStatistic;
    return guardedCall("rdwcGetProxyStatistics", wcaClient_, veltrano::data::QRefilledList<QProxyStatistic>(),
                       [&](auto& client) {
                           std::vector<veltrano::thrift::rdwebclient::ProxyStatistic> statistics;
                           client.getProxyStatistics(statistics, authToken_);
                           // Reads statistics and must therefore stay ahead of the move in the
                           // next line.
                           auto rows = refill.refill(statistics, shown);
                           retire(std::move(statistics));
                           return rows;
                       });
}

bool AppContextQuorvaneAdmin::rdwcDisconnectSession(int connectionId)
{
    // True means that the call completed without an exception; the server's side gives no further
    // answer that is looked at here.
    return guardedCall("rdwcDisconnectSession", wcaClient_, false, [&](auto& client) {
        client.disconnectSession(authToken_, static_cast<int32_t>(connectionId));
        return true;
    });
}

bool AppContextQuorvaneAdmin::rdwcDisconnectUser(const QString& userName)
{
    return guardedCall("rdwcDisconnectUser", wcaClient_, false, [&](auto& client) {
        client.disconnectUser(authToken_, veltrano::data::toWireText(userName));
        return true;
    });
}

// The connection is named by a number here, whereas the gateway's rdgwSendAdminMessage takes it as
// text; the two kinds of id cannot be swapped.
bool AppContextQuorvaneAdmin::rdwcSendAdminMessage(int connectionId, const QString& message)
{
    return guardedCall("rdwcSendAdminMessage", wcaClient_, false, [&](auto& client) {
        client.sendAdminMessage(authToken_, static_cast<int32_t>(connectionId), message.toStdString());
        return true;
    });
}

QString AppContextQuorvaneAdmin::rdwcGenerateCustomIntegrationToken()
{
    return guardedCall("rdwcGenerateCustomIntegrationToken", wcaClient_, QString(), [&](auto& client) {
        std::string token;
        // The token is wiped on every way out of the lambda, also when the call throws after it
        // has been filled.
        const auto forgetToken = qScopeGuard([&token] { veltrano::data::wipeSecret(token); });
        client.generateCustomIntegrationToken(token, authToken_, std::string());
        // The QString is built first; only then are the locals destroyed, in reverse order, so the
        // guard wipes token after it was converted and before its memory is released. The returned
        // QString is a separate value and is not wiped here.
        return fromWire(token);
    });
}

QString AppContextQuorvaneAdmin::rdwcGenerateCustomIntegrationSSOToken(const QString& userName,
                                                                      const QString& password)
{
    // Empty text is the failure value, so a caller must not treat it as a token.
    return guardedCall("rdwcGenerateCustomIntegrationSSOToken", wcaClient_, QString(), [&](auto& client) {
        std::string token;
        client.generateCustomIntegrationSSOToken(token, authToken_, userName.toStdString(), password.toStdString());
        return fromWire(token);
    });
}

} // namespace veltrano::kmqquorvane
