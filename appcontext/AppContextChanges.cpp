// Change detection against the baselines, saving the modified areas, the
// warnings and errors derived from the cache, the addresses of the server's
// web applications and random strings.
//
// So far these cover the areas whose caches exist: change detection and
// saving the server area; the warnings of the certificate, the KDC proxy,
// the gateway and the web client. The other areas join each in its place,
// in the order server, gateway, web access, user database, authenticator,
// security, web client.

#include "AppContextCall.h"

#include "QuorvaneService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSslCertificate>

namespace veltrano::kmqquorvane {

namespace {

template <typename List>
bool hasMarkedEntry(const List& list)
{
    for (const auto& entry : list) {
        if (!entry)
            continue;
        const qint64 marker = entry->lastUpdated();
        if (marker == 0 || marker == -1)
            return true;
    }
    return false;
}

QString inQObject(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

void addFinding(QList<QSharedPointer<veltrano::data::QWarningError>>& list, quint8 type, const QString& text,
                veltrano::gui::MainWindowRoute target)
{
    auto finding = QSharedPointer<veltrano::data::QWarningError>::create();
    finding->setType(type);
    finding->setText(text);
    finding->setSettingsTarget(target);
    list.append(finding);
}

bool anyEnabled(const QList<QSharedPointer<veltrano::data::QClientPolicy>>& policies)
{
    for (const auto& policy : policies) {
        if (policy && policy->enabled())
            return true;
    }
    return false;
}

bool anyEnabled(const QList<QSharedPointer<veltrano::data::QServerPolicy>>& policies)
{
    for (const auto& policy : policies) {
        if (policy && policy->enabled())
            return true;
    }
    return false;
}

const QString kCustomIntegrationUser = QStringLiteral("BUILTIN\\RDWebClient-CustomIntegrationUser");

bool namesCustomIntegrationUser(const QStringList& accounts)
{
    for (const QString& account : accounts) {
        if (account.compare(kCustomIntegrationUser, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void appendReason(QString& errorText, const QString& reason)
{
    if (!errorText.isEmpty())
        errorText += QLatin1Char('\n');
    errorText += reason;
}

} // namespace

// ---- change detection -----------------------------------------------------

bool AppContextQuorvaneAdmin::isWolEntriesModified(const QList<QSharedPointer<veltrano::data::QWOLEntry>>& entries)
{
    return hasMarkedEntry(entries);
}

bool AppContextQuorvaneAdmin::isWolProxiesModified(const QList<QSharedPointer<veltrano::data::QWOLProxy>>& proxies)
{
    return hasMarkedEntry(proxies);
}

bool AppContextQuorvaneAdmin::isServerConfigModified() const
{
    if (!serverConfig_ || !serverConfigBaseline_)
        return false;
    return *serverConfig_ != *serverConfigBaseline_ || isWolEntriesModified(wolEntries_)
        || isWolProxiesModified(wolProxies_);
}

bool AppContextQuorvaneAdmin::isAnyConfigModified() const
{
    return isServerConfigModified();
}

bool AppContextQuorvaneAdmin::isServerRestartRequired() const
{
    if (!serverConfig_ || !serverConfigBaseline_)
        return false;
    const auto& now = *serverConfig_;
    const auto& loaded = *serverConfigBaseline_;
    return now.port() != loaded.port() || now.tlsv10() != loaded.tlsv10() || now.tlsv11() != loaded.tlsv11()
        || now.tlsv12() != loaded.tlsv12() || now.tlsv13() != loaded.tlsv13();
}

bool AppContextQuorvaneAdmin::isPortCheckRequired() const
{
    return isCheckPortSupported_ && serverConfig_ && serverConfigBaseline_
        && serverConfig_->port() != serverConfigBaseline_->port();
}

// ---- saving -----------------------------------------------------------------

bool AppContextQuorvaneAdmin::saveServerConfig()
{
    if (!isServerConfigModified())
        return true;
    return guardedCall("saveServerConfig", qvClient_, false, [&](auto& client) {
        veltrano::thrift::AllData data;
        data.__set_serverConfig(veltrano::data::QServerConfigData::toThrift(serverConfig_, isBackupSupported_));
        data.serverConfig.__set_lastUpdated(0);
        data.__set_wolEntries(veltrano::data::QWOLEntry::toThriftList(wolEntries_));
        data.__set_wolProxies(veltrano::data::QWOLProxy::toThriftList(wolProxies_));
        client.saveAllData(authToken_, data);
        return true;
    });
}

bool AppContextQuorvaneAdmin::saveAll(QString& errorText)
{
    bool result = true;
    if (isServerConfigModified() && !saveServerConfig()) {
        result = false;
        appendReason(errorText, QCoreApplication::translate("AppContextQuorvaneAdmin",
                                                            "The server settings were not saved."));
    }
    if (!result && !loggedIn_) {
        // The session ended: the cache of the later areas may already be
        // reset, so nothing more is sent.
        appendReason(errorText, QCoreApplication::translate("AppContextQuorvaneAdmin",
                                                            "The connection to the server was lost."));
        return false;
    }
    return result;
}

// ---- warnings and errors ----------------------------------------------------

void AppContextQuorvaneAdmin::collectWarningsErrors()
{
    using veltrano::data::QWarningError;
    using namespace veltrano::gui;
    QList<QSharedPointer<QWarningError>> list;
    const QDateTime now = QDateTime::currentDateTime();

    if (serverCertificate_) {
        // The expiry check looks at the automatic-certificate switch of the
        // security configuration; it joins with the security cache.

        bool wildcard = false;
        const QStringList commonNames = serverCertificate_->subjectInfo(QSslCertificate::CommonName);
        if (!commonNames.isEmpty() && commonNames.first().startsWith(QLatin1Char('*')))
            wildcard = true;
        const auto alternatives = serverCertificate_->subjectAlternativeNames();
        for (const QString& name : alternatives.values(QSsl::DnsEntry)) {
            if (name.startsWith(QLatin1Char('*')))
                wildcard = true;
        }
        if (wildcard && serverConfig_ && !serverConfig_->overwriteHostnameIsSet())
            addFinding(list, QWarningError::Warning,
                       inQObject("The certificate is a wildcard certificate.\nSet your actual hostname in the "
                                 "Overwrite hostname setting, otherwise generated urls will not be valid!"),
                       ServerCertificate);

        if (serverConfig_ && serverConfig_->kdcProxyEnabled() && kdcProxyInfo_
            && !kdcProxyInfo_->deactivationMessage().isEmpty())
            addFinding(list, QWarningError::Error, kdcProxyInfo_->deactivationMessage(), ServerAdvancedKDC);
    }

    if (serverInfo_ && serverConfig_) {
        if (!serverConfig_->gatewayDisabled()) {
            if (!anyEnabled(rdgwClientPolicies_))
                addFinding(list, QWarningError::Warning,
                           inQObject("No enabled RD Gateway Client Policy detected, no client will be able to "
                                     "connect."),
                           GatewayClientPolicies);
            if (!anyEnabled(rdgwServerPolicies_))
                addFinding(list, QWarningError::Warning,
                           inQObject("No enabled RD Gateway Server Policy detected, no client will be able to "
                                     "connect."),
                           GatewayServerPolicies);
            if (rdgwServerConfig_ && rdgwServerConfig_->serviceMessageEnabled()
                && rdgwServerConfig_->serviceMessageEnd() < now)
                addFinding(list, QWarningError::Warning,
                           inQObject("The RD Gateway System Message's end time has passed, so it is no longer "
                                     "shown."),
                           GatewaySystemMessage);
        }

        // The web-access allow-list check joins with the web-access cache.

        if (!serverConfig_->rdwebClientDisabled() && rdwcServerConfig_) {
            const bool gatewayClients = rdwcServerConfig_->useGatewayClientPolicies();
            const bool gatewayServers = rdwcServerConfig_->useGatewayServerPolicies();
            const auto& clientPolicies = gatewayClients ? rdgwClientPolicies_ : rdwcClientPolicies_;
            const auto& serverPolicies = gatewayServers ? rdgwServerPolicies_ : rdwcServerPolicies_;
            const MainWindowRoute clientTarget = gatewayClients ? GatewayClientPolicies : WebClientClientPolicies;
            const MainWindowRoute serverTarget = gatewayServers ? GatewayServerPolicies : WebClientServerPolicies;

            if (!anyEnabled(clientPolicies))
                addFinding(list, QWarningError::Warning,
                           inQObject("No enabled RD WebClient Client Policy detected, no client will be able to "
                                     "connect."),
                           clientTarget);
            if (!anyEnabled(serverPolicies))
                addFinding(list, QWarningError::Warning,
                           inQObject("No enabled RD WebClient Server Policy detected, no client will be able to "
                                     "connect."),
                           serverTarget);

            bool activeTokens = false;
            for (const auto& token : rdwcCustomIntegrationTokens_) {
                if (token && token->enabled())
                    activeTokens = true;
            }
            if (activeTokens) {
                bool inClientPolicies = false;
                for (const auto& policy : clientPolicies) {
                    if (policy && namesCustomIntegrationUser(policy->userGroupMemebership()))
                        inClientPolicies = true;
                }
                if (!inClientPolicies)
                    addFinding(list, QWarningError::Warning,
                               inQObject("RD WebClient Custom Integration has active tokens, but no "
                                         "'BUILTIN\\RDWebClient-CustomIntegrationUser' detected in any Client "
                                         "Policies.\nCustom Integration will not be able to connect!"),
                               clientTarget);
                bool inServerPolicies = false;
                for (const auto& policy : serverPolicies) {
                    if (policy && namesCustomIntegrationUser(policy->userGroups()))
                        inServerPolicies = true;
                }
                if (!inServerPolicies)
                    addFinding(list, QWarningError::Warning,
                               inQObject("RD WebClient Custom Integration has active tokens, but no "
                                         "'BUILTIN\\RDWebClient-CustomIntegrationUser' detected in any Server "
                                         "Policies.\nCustom Integration will not be able to connect!"),
                               serverTarget);
            }

            bool messageEnabled = false;
            QDateTime messageEnd;
            MainWindowRoute messageTarget = WebClientSystemMessage;
            if (rdwcServerConfig_->useGatewayServiceMessage()) {
                if (rdgwServerConfig_) {
                    messageEnabled = rdgwServerConfig_->serviceMessageEnabled();
                    messageEnd = rdgwServerConfig_->serviceMessageEnd();
                }
                messageTarget = GatewaySystemMessage;
            } else {
                messageEnabled = rdwcServerConfig_->serviceMessageEnabled();
                messageEnd = rdwcServerConfig_->serviceMessageEnd();
            }
            if (messageEnabled && messageEnd < now)
                addFinding(list, QWarningError::Warning,
                           inQObject("The RD WebClient System Message's end time has passed, so it is no longer "
                                     "shown."),
                           messageTarget);
        }

        // The security checks (GeoIP, automatic certificates) join with the
        // security cache.
    }

    setWarningsErrors(list);
}

// ---- addresses ----------------------------------------------------------------

QString AppContextQuorvaneAdmin::serviceBaseUrl() const
{
    QString host;
    int port = port_;
    if (serverConfig_ && serverConfig_->overwriteHostnameIsSet() && !serverConfig_->overwriteHostname().isEmpty()) {
        host = serverConfig_->overwriteHostname();
        port = serverConfig_->port();
    } else if (serverCertificate_) {
        const QStringList commonNames = serverCertificate_->subjectInfo(QSslCertificate::CommonName);
        if (!commonNames.isEmpty())
            host = commonNames.first();
        const auto alternatives = serverCertificate_->subjectAlternativeNames();
        if (host.isEmpty())
            host = alternatives.value(QSsl::DnsEntry);
        if (host.isEmpty())
            host = alternatives.value(QSsl::IpAddressEntry);
        port = serverConfig_ ? serverConfig_->port() : port_;
    } else {
        host = hostname_;
    }
    QString address = QStringLiteral("https://") + host;
    if (port != 443)
        address += QLatin1Char(':') + QString::number(port);
    return address;
}

QString AppContextQuorvaneAdmin::webAccessUrl() const
{
    return serviceBaseUrl() + QStringLiteral("/webaccess");
}

QString AppContextQuorvaneAdmin::pindleUrl() const
{
    return serviceBaseUrl() + QStringLiteral("/pindle");
}

// ---- random strings ---------------------------------------------------------------

QString AppContextQuorvaneAdmin::randomString(int n) const
{
    QString result;
    if (n <= 0 || randomStringAlphabet_.isEmpty())
        return result;
    result.reserve(n);
    QRandomGenerator* source = QRandomGenerator::system();
    const auto size = static_cast<quint32>(randomStringAlphabet_.size());
    for (int i = 0; i < n; ++i)
        result.append(randomStringAlphabet_.at(static_cast<int>(source->bounded(size))));
    return result;
}

} // namespace veltrano::kmqquorvane
