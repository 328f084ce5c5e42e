/*
 * Converts the web client's settings between the Thrift record and QServerConfig, and compares two
 * sets of settings. Server data enters through fromThrift, is held behind a shared pointer and
 * leaves through toThrift; the message settings take the same path through the base class. Nothing
 * ties the three field lists together, so a new setting has to be added to each by hand. Missed in
 * fromThrift it keeps the class default, missed in toThrift the record goes out with its own
 * default, and missed in operator== a change to it goes unnoticed.
 */
#include "webclient/QServerConfig.h"

#include "webclient_types.h"

namespace veltrano::data::rdwebclient {

// The && chain stops at the first difference, so the cheap comparisons run first and the list of
// origins is compared only when the rest matches. m_windowsEventLogSupported is left out because
// it is a server capability that toThrift does not send back, not a setting.
bool QServerConfig::operator==(const QServerConfig& o) const
{
    // The time stamp counts as well: it defaults to the current second, so two default-constructed
    // configs made in different seconds are unequal even though their settings agree.
    return m_lastUpdated == o.m_lastUpdated
        && m_coreWebAppDisabled == o.m_coreWebAppDisabled
        && m_customCoreWebApp == o.m_customCoreWebApp
        && m_customCoreWebAppPath == o.m_customCoreWebAppPath
        && m_clientWebAppDisabled == o.m_clientWebAppDisabled
        && m_customClientWebApp == o.m_customClientWebApp
        && m_customClientWebAppPath == o.m_customClientWebAppPath
        && m_portalWebAppDisabled == o.m_portalWebAppDisabled
        && m_customPortalWebApp == o.m_customPortalWebApp
        && m_customPortalWebAppPath == o.m_customPortalWebAppPath
        && m_customIntegrationDisabled == o.m_customIntegrationDisabled
        && m_customCustomIntegrationWebApp == o.m_customCustomIntegrationWebApp
        && m_customCustomIntegrationWebAppPath == o.m_customCustomIntegrationWebAppPath
        && m_webAppIdleTimeout == o.m_webAppIdleTimeout
        && m_maxConnections == o.m_maxConnections
        && m_useGatewayClientPolicies == o.m_useGatewayClientPolicies
        && m_useGatewayServerPolicies == o.m_useGatewayServerPolicies
        && m_useGatewayConsentMessage == o.m_useGatewayConsentMessage
        && m_useGatewayServiceMessage == o.m_useGatewayServiceMessage
        && sameMessages(o)
        && m_accessLogEnabled == o.m_accessLogEnabled
        && m_accessLogFileName == o.m_accessLogFileName
        && m_windowsEventLog == o.m_windowsEventLog
        && m_strictCertificateChecking == o.m_strictCertificateChecking
        && m_strictUserAuthentication == o.m_strictUserAuthentication
        && m_customIntegrationExtraServerPath == o.m_customIntegrationExtraServerPath
        && equalAsPermutation(m_extraCORSOrigins, o.m_extraCORSOrigins);
}

// Overwrites each default that the class declares for its own fields, so values such as the idle
// timeout of 3600 or the limit of 100 connections last only in a config that was not read from a
// record.
QServerConfigPtr QServerConfig::fromThrift(const veltrano::thrift::rdwebclient::ServerConfig& r)
{
    auto c = QServerConfigPtr::create();
    c->m_lastUpdated = r.lastUpdated;
    c->m_coreWebAppDisabled = r.coreWebAppDisabled;
    c->m_customCoreWebApp = r.customCoreWebApp;
    // Wire texts are byte strings and the fields are QString, so each text passes through
    // fromWireText here and through toWireText on the way back; the two must stay a pair for a
    // path to survive the round trip.
    c->m_customCoreWebAppPath = fromWireText(r.customCoreWebAppPath);
    c->m_clientWebAppDisabled = r.clientWebAppDisabled;
    c->m_customClientWebApp = r.customClientWebApp;
    c->m_customClientWebAppPath = fromWireText(r.customClientWebAppPath);
    c->m_portalWebAppDisabled = r.portalWebAppDisabled;
    c->m_customPortalWebApp = r.customPortalWebApp;
    c->m_customPortalWebAppPath = fromWireText(r.customPortalWebAppPath);
    c->m_customIntegrationDisabled = r.customIntegrationDisabled;
    c->m_customCustomIntegrationWebApp = r.customCustomIntegrationWebApp;
    c->m_customCustomIntegrationWebAppPath = fromWireText(r.customCustomIntegrationWebAppPath);
    c->m_webAppIdleTimeout = r.webAppIdleTimeout;
    c->m_maxConnections = r.maxConnections;
    c->m_useGatewayClientPolicies = r.useGatewayClientPolicies;
    c->m_useGatewayServerPolicies = r.useGatewayServerPolicies;
    c->m_useGatewayConsentMessage = r.useGatewayConsentMessage;
    c->m_useGatewayServiceMessage = r.useGatewayServiceMessage;
    // The message fields live in the base class, which is told by member pointer which record
    // field holds the logon message's switch, since this record names it consentMessageEnabled.
    c->readMessages(r, &veltrano::thrift::rdwebclient::ServerConfig::consentMessageEnabled);
    c->m_accessLogEnabled = r.accessLogEnabled;
    c->m_accessLogFileName = fromWireText(r.accessLogFileName);
    c->m_windowsEventLogSupported = r.windowsEventLogSupported;
    c->m_windowsEventLog = r.windowsEventLog;
    c->m_strictCertificateChecking = r.strictCertificateChecking;
    c->m_strictUserAuthentication = r.strictUserAuthentication;
    c->m_extraCORSOrigins = toQStringList(r.extraCORSOrigins);
    c->m_customIntegrationExtraServerPath = fromWireText(r.customIntegrationExtraServerPath);
    return c;
}

// Reads through the pointer without a check, so the config must not be null. The config itself is
// left unchanged.
veltrano::thrift::rdwebclient::ServerConfig QServerConfig::toThrift(const QServerConfigPtr& c)
{
    veltrano::thrift::rdwebclient::ServerConfig r;
    // The generated setters are used instead of plain assignment because they also mark an
    // optional field as present; an optional field without that mark is left out when the record
    // is serialised.
    r.__set_lastUpdated(c->m_lastUpdated);
    r.__set_coreWebAppDisabled(c->m_coreWebAppDisabled);
    r.__set_customCoreWebApp(c->m_customCoreWebApp);
    r.__set_customCoreWebAppPath(toWireText(c->m_customCoreWebAppPath));
    r.__set_clientWebAppDisabled(c->m_clientWebAppDisabled);
    r.__set_customClientWebApp(c->m_customClientWebApp);
    r.__set_customClientWebAppPath(toWireText(c->m_customClientWebAppPath));
    r.__set_portalWebAppDisabled(c->m_portalWebAppDisabled);
    r.__set_customPortalWebApp(c->m_customPortalWebApp);
    r.__set_customPortalWebAppPath(toWireText(c->m_customPortalWebAppPath));
    r.__set_customIntegrationDisabled(c->m_customIntegrationDisabled);
    r.__set_customCustomIntegrationWebApp(c->m_customCustomIntegrationWebApp);
    r.__set_customCustomIntegrationWebAppPath(toWireText(c->m_customCustomIntegrationWebAppPath));
    r.__set_webAppIdleTimeout(c->m_webAppIdleTimeout);
    r.__set_maxConnections(c->m_maxConnections);
    r.__set_useGatewayClientPolicies(c->m_useGatewayClientPolicies);
    r.__set_useGatewayServerPolicies(c->m_useGatewayServerPolicies);
    r.__set_useGatewayConsentMessage(c->m_useGatewayConsentMessage);
    r.__set_useGatewayServiceMessage(c->m_useGatewayServiceMessage);
    // Counterpart of readMessages in fromThrift: here the switch is named by its setter rather
    // than by the field, so both calls must refer to the same record field.
    c->writeMessages(r, &veltrano::thrift::rdwebclient::ServerConfig::__set_consentMessageEnabled);
    r.__set_accessLogEnabled(c->m_accessLogEnabled);
    r.__set_accessLogFileName(toWireText(c->m_accessLogFileName));
    // A config read with true here comes back as false after a round trip, yet still compares
    // equal to its source because operator== skips this field.
    r.__set_windowsEventLogSupported(false);
    r.__set_windowsEventLog(c->m_windowsEventLog);
    r.__set_strictCertificateChecking(c->m_strictCertificateChecking);
    r.__set_strictUserAuthentication(c->m_strictUserAuthentication);
    r.__set_extraCORSOrigins(toStdStringVector(c->m_extraCORSOrigins));
    r.__set_customIntegrationExtraServerPath(toWireText(c->m_customIntegrationExtraServerPath));
    return r;
}

} // namespace veltrano::data::rdwebclient
