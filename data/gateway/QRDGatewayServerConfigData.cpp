/*
 * Compares the gateway's server-wide settings and carries them between the Thrift record and the
 * shared object. The messages go through the QMessageSettings base, which is given the record's
 * consentEnabled member for reading and its setter for writing; the other fields are copied here.
 */
#include "gateway/QRDGatewayServerConfigData.h"

#include "gateway_types.h"

namespace veltrano::data::rdgateway {

// m_lastUpdatedWire takes no part, so a config built in the console can equal one read from the
// server.
bool QRDGatewayServerConfigData::operator==(const QRDGatewayServerConfigData& o) const
{
    return sameMessages(o) && m_consentForced == o.m_consentForced && m_lastUpdated == o.m_lastUpdated
        && m_maxConnections == o.m_maxConnections && m_accessLogEnabled == o.m_accessLogEnabled
        && m_windowsEventLogSupported == o.m_windowsEventLogSupported
        && m_windowsEventLog == o.m_windowsEventLog;
}

QRDGatewayServerConfigDataPtr QRDGatewayServerConfigData::fromThrift(
    const veltrano::thrift::rdgateway::RDGatewayServerConfig& r)
{
    auto c = QRDGatewayServerConfigDataPtr::create();
    c->readMessages(r, &veltrano::thrift::rdgateway::RDGatewayServerConfig::consentEnabled);
    c->m_consentForced = r.consentForced;
    c->m_maxConnections = r.maxConnections;
    c->m_lastUpdated = fromWireTime(r.lastUpdated);
    c->m_lastUpdatedWire = r.lastUpdated;
    c->m_accessLogEnabled = r.accessLogEnabled;
    c->m_accessLogFileName = fromWireText(r.accessLogFileName);
    // Presence and value are kept apart: a field sent as false gives supported but off, a field
    // left out gives neither. Testing presence first keeps an absent field's default from being
    // read as a setting.
    c->m_windowsEventLogSupported = r.__isset.windowsEventLog;
    c->m_windowsEventLog = r.__isset.windowsEventLog && r.windowsEventLog;
    return c;
}

veltrano::thrift::rdgateway::RDGatewayServerConfig QRDGatewayServerConfigData::toThrift(
    const QRDGatewayServerConfigDataPtr& c)
{
    veltrano::thrift::rdgateway::RDGatewayServerConfig r;
    c->writeMessages(r, &veltrano::thrift::rdgateway::RDGatewayServerConfig::__set_consentEnabled);
    r.__set_consentForced(c->m_consentForced);
    r.__set_maxConnections(c->m_maxConnections);
    r.__set_lastUpdated(toWireTime(c->m_lastUpdated, c->m_lastUpdatedWire));
    r.__set_accessLogEnabled(c->m_accessLogEnabled);
    r.__set_accessLogFileName(toWireText(c->m_accessLogFileName));
    r.__set_windowsEventLogSupported(c->m_windowsEventLogSupported);
    r.__set_windowsEventLog(c->m_windowsEventLog);
    return r;
}

} // namespace veltrano::data::rdgateway
