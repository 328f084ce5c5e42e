/*
 * Carries the web-access settings between the Thrift record and the shared settings object, and
 * compares two sets of settings. Reading looks at the record's __isset flags, so most fields that
 * were not sent keep the defaults of the class. Writing sets every field, which means those
 * defaults go out as real values after a partial read.
 */
#include "webaccess/QServerConfig.h"

#include "webaccess_types.h"

namespace veltrano::data::rdwebaccess {

using veltrano::thrift::rdwebaccess::ServerConfig;

bool QServerConfig::operator==(const QServerConfig& o) const
{
    // m_lastUpdatedWire stays out as well: a loaded object and one built by hand are equal once
    // their visible settings and times match.
    return m_signRDPFiles == o.m_signRDPFiles && m_workstationPluginEnabled == o.m_workstationPluginEnabled
        && m_webFeedName == o.m_webFeedName && m_webFeedDescription == o.m_webFeedDescription
        && m_webAppIdleTimeout == o.m_webAppIdleTimeout && m_webAppDisabled == o.m_webAppDisabled
        && m_lastUpdated == o.m_lastUpdated && m_customWebApp == o.m_customWebApp
        && m_customWebAppPath == o.m_customWebAppPath;
}

QServerConfigPtr QServerConfig::fromThrift(const ServerConfig& r)
{
    auto d = QServerConfigPtr::create();
    // A server that does not send these two means "off".
    d->m_signRDPFilesIsSet = r.__isset.signRDPFiles;
    // The class default is true, so an absent field has to be turned into false here; merely
    // skipping the assignment would leave signing on.
    d->m_signRDPFiles = r.__isset.signRDPFiles && r.signRDPFiles;
    d->m_workstationPluginEnabled = r.__isset.workstationPluginEnabled && r.workstationPluginEnabled;

    d->m_webFeedNameIsSet = r.__isset.webFeedName;
    // An absent name keeps "Work Resources", whereas a name that was sent replaces it even when
    // empty.
    if (r.__isset.webFeedName)
        d->m_webFeedName = fromWireText(r.webFeedName);
    d->m_webFeedDescriptionIsSet = r.__isset.webFeedDescription;
    if (r.__isset.webFeedDescription)
        d->m_webFeedDescription = fromWireText(r.webFeedDescription);
    d->m_webAppIdleTimeoutIsSet = r.__isset.webAppIdleTimeout;
    if (r.__isset.webAppIdleTimeout)
        d->m_webAppIdleTimeout = r.webAppIdleTimeout;
    d->m_webAppDisabledIsSet = r.__isset.webAppDisabled;
    if (r.__isset.webAppDisabled)
        d->m_webAppDisabled = r.webAppDisabled;

    // The converted time and the raw number are stored together, because toThrift passes both on.
    // Without a time stamp the date stays null and the optional stays empty.
    if (r.__isset.lastUpdated) {
        d->m_lastUpdated = fromWireTime(r.lastUpdated);
        d->m_lastUpdatedWire = r.lastUpdated;
    }
    if (r.__isset.customWebApp)
        d->m_customWebApp = r.customWebApp;
    if (r.__isset.customWebAppPath)
        d->m_customWebAppPath = fromWireText(r.customWebAppPath);
    return d;
}

ServerConfig QServerConfig::toThrift(const QServerConfigPtr& d)
{
    ServerConfig r;
    r.__set_lastUpdated(toWireTime(d->m_lastUpdated, d->m_lastUpdatedWire));
    // The __set_ calls also mark the field as present. A record read without signRDPFiles is
    // therefore written back with an explicit false.
    r.__set_signRDPFiles(d->m_signRDPFiles);
    r.__set_workstationPluginEnabled(d->m_workstationPluginEnabled);
    r.__set_webFeedName(toWireText(d->m_webFeedName));
    r.__set_webFeedDescription(toWireText(d->m_webFeedDescription));
    r.__set_webAppIdleTimeout(d->m_webAppIdleTimeout);
    r.__set_webAppDisabled(d->m_webAppDisabled);
    r.__set_customWebApp(d->m_customWebApp);
    r.__set_customWebAppPath(toWireText(d->m_customWebAppPath));
    return r;
}

} // namespace veltrano::data::rdwebaccess
