// Saving the gateway, web-access, user-database, two-factor, security and
// web-client areas. Each save sends the current objects and the whole lists,
// change markers included, in one remote call; the cache stays as it is, and
// the caller reloads afterwards.

#include "AppContextCall.h"
#include "WireSecrets.h"

#include "QuorvaneAuthenticatorAdminService.h"
#include "QuorvaneService.h"
#include "RDGatewayService.h"
#include "RDSecurityAdminService.h"
#include "RDWebAccessAdminService.h"
#include "RDWebClientAdminService.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QtDebug>

namespace veltrano::kmqquorvane {

bool AppContextQuorvaneAdmin::saveGatewayConfig()
{
    return guardedCall("saveGatewayConfig", gwClient_, false, [&](auto& client) {
        veltrano::thrift::rdgateway::RDGatewayConfig config;
        config.__set_connectionAuthorizations(veltrano::data::QClientPolicy::toThriftList(rdgwClientPolicies_));
        config.__set_resourceAuthorizations(veltrano::data::QServerPolicy::toThriftList(rdgwServerPolicies_));
        config.__set_serverConfig(veltrano::data::rdgateway::QRDGatewayServerConfigData::toThrift(rdgwServerConfig_));
        config.serverConfig.__set_lastUpdated(0);
        // The save is done when the call completes: what the gateway's bool
        // means is not fixed, so it is only logged.
        const bool answer = client.saveConfig(authToken_, config);
        qDebug() << "saveConfig answered" << answer;
        return true;
    });
}

bool AppContextQuorvaneAdmin::saveWebAccessConfig()
{
    using namespace veltrano::data::rdwebaccess;
    return guardedCall("saveWebAccessConfig", waaClient_, false, [&](auto& client) {
        veltrano::thrift::rdwebaccess::AllData data;
        const auto forgetSecrets = qScopeGuard([&data] { wipeWireSecrets(data); });
        data.__set_resources(QResourceData::toThriftList(rdwaResources_));
        data.__set_terminalServers(QTerminalServerData::toThriftList(rdwaTerminalServers_));
        data.__set_gatewayServers(QGatewayServerData::toThriftList(rdwaGatewayServers_));
        data.__set_stdValues(QStandardSettingsData::toThriftList(rdwaStandardSettings_));
        // Swapped in: a copy would leave the agents' passwords in freed memory.
        auto agents = QVLWSAgentData::toThriftList(rdwaWorkstationAgents_);
        data.workstationAgents.swap(agents);
        data.__isset.workstationAgents = true;
        data.__set_allowList(QAllowListData::toThrift(rdwaAllowList_));
        // The configuration keeps the marker it was loaded with.
        data.__set_config(QServerConfig::toThrift(rdwaServerConfig_));
        client.saveAllData(authToken_, data);
        return true;
    });
}

bool AppContextQuorvaneAdmin::saveUserDatabase(QString& errorText)
{
    using namespace veltrano::user::management;
    const QSharedPointer<QQVDomain> domain = qvumDomain();
    return guardedCall("saveUserDatabase", qvClient_, false, [&](auto& client) {
        veltrano::thrift::common::QVUserDatabase database;
        const auto forgetSecrets = qScopeGuard([&database] { wipeWireSecrets(database); });
        database.__set_domain(QQVDomain::toThrift(domain));
        // Swapped in: a copy would leave the passwords in freed memory.
        auto users = QQVUser::toThriftList(qvumUsers_);
        database.users.swap(users);
        database.__isset.users = true;
        database.__set_groups(QQVGroup::toThriftList(qvumGroups_));
        try {
            client.saveUserDatabase(authToken_, database, domain->resetAllData());
        } catch (const veltrano::thrift::common::saveUserDatabaseException& rejection) {
            // The server refused the data; the session stays.
            errorText = fromWire(rejection.reason);
            if (errorText.isEmpty())
                errorText = QCoreApplication::translate("AppContextQuorvaneAdmin",
                                                        "The server rejected the user database.");
            return false;
        }
        return true;
    });
}

bool AppContextQuorvaneAdmin::saveAuthenticatorConfig()
{
    if (!isAuthenticatorConfigModified())
        return true;
    using namespace veltrano::data::rdauthenticator;
    return guardedCall("saveAuthenticatorConfig", acaClient_, false, [&](auto& client) {
        veltrano::thrift::rdauthenticator::AllData data;
        const auto forgetSecrets = qScopeGuard([&data] { wipeWireSecrets(data); });
        // Swapped in: a copy would leave the seeds and the RADIUS secret in
        // freed memory.
        auto users = QAuthenticatorUser::toThriftList(rdauUsers_);
        data.authenticators.swap(users);
        data.__isset.authenticators = true;
        auto config = QServerConfig::toThrift(rdauServerConfig_);
        using std::swap;
        swap(data.serverconfig, config);
        data.__isset.serverconfig = true;
        data.serverconfig.__set_lastUpdated(0);
        data.__set_temporaryDisabled2FAForUsers(
            veltrano::authenticator::data::QTemporaryDisabled2FAForUser::toThriftList(rdauTemporaryDisabled2FAForUsers_));
        client.saveAllData(authToken_, data);
        return true;
    });
}

bool AppContextQuorvaneAdmin::saveSecurityConfig()
{
    if (!isSecurityConfigModified())
        return true;
    return guardedCall("saveSecurityConfig", secClient_, false, [&](auto& client) {
        // Only the configuration: the status members are the server's to tell.
        veltrano::thrift::security::AllData data;
        const auto forgetSecrets = qScopeGuard([&data] { wipeWireSecrets(data); });
        // Swapped in: a copy would leave the GeoIP token and the HMAC keys in
        // freed memory.
        auto config = veltrano::data::security::QServerConfig::toThrift(rdsecServerConfig_);
        using std::swap;
        swap(data.serverconfig, config);
        data.__isset.serverconfig = true;
        data.serverconfig.__set_lastUpdated(0);
        client.saveAllData(authToken_, data);
        return true;
    });
}

bool AppContextQuorvaneAdmin::saveWebClientConfig()
{
    if (!isWebClientConfigModified())
        return true;
    return guardedCall("saveWebClientConfig", wcaClient_, false, [&](auto& client) {
        veltrano::thrift::rdwebclient::AllData data;
        data.__set_serverConfig(veltrano::data::rdwebclient::QServerConfig::toThrift(rdwcServerConfig_));
        data.serverConfig.__set_lastUpdated(0);
        data.__set_clientPolicies(veltrano::data::QClientPolicy::toThriftList(rdwcClientPolicies_));
        data.__set_serverPolicies(veltrano::data::QServerPolicy::toThriftList(rdwcServerPolicies_));
        // Swapped in: a copy would leave the tokens in freed memory.
        const auto forgetSecrets = qScopeGuard([&data] { wipeWireSecrets(data); });
        auto tokens = veltrano::data::rdwebclient::QCustomIntegrationToken::toThriftList(rdwcCustomIntegrationTokens_);
        data.customIntegrationTokens.swap(tokens);
        data.__isset.customIntegrationTokens = true;
        client.saveAllData(authToken_, data);
        return true;
    });
}

} // namespace veltrano::kmqquorvane
