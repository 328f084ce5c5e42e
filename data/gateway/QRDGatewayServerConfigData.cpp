#include "gateway/QRDGatewayServerConfigData.h"

#include "gateway_types.h"

namespace veltrano::data::rdgateway {

bool QRDGatewayServerConfigData::operator==(const QRDGatewayServerConfigData& o) const
{
    return m_consentEnabled == o.m_consentEnabled && m_consentForced == o.m_consentForced
        && m_consentMessage == o.m_consentMessage && m_serviceMessageEnabled == o.m_serviceMessageEnabled
        && m_serviceMessage == o.m_serviceMessage && m_serviceMessageStart == o.m_serviceMessageStart
        && m_serviceMessageEnd == o.m_serviceMessageEnd && m_lastUpdated == o.m_lastUpdated
        && m_maxConnections == o.m_maxConnections && m_accessLogEnabled == o.m_accessLogEnabled
        && m_windowsEventLogSupported == o.m_windowsEventLogSupported
        && m_windowsEventLog == o.m_windowsEventLog;
}

QRDGatewayServerConfigDataPtr QRDGatewayServerConfigData::fromThrift(
    const veltrano::thrift::rdgateway::RDGatewayServerConfig& r)
{
    auto c = QRDGatewayServerConfigDataPtr::create();
    c->m_consentEnabled = r.consentEnabled;
    c->m_consentForced = r.consentForced;
    c->m_consentMessage = fromWireText(r.consentMessage);
    c->m_serviceMessageEnabled = r.serviceMessageEnabled;
    c->m_serviceMessage = fromWireText(r.serviceMessage);
    c->m_serviceMessageStart = fromWireTime(r.serviceMessageStart);
    c->m_serviceMessageStartWire = r.serviceMessageStart;
    c->m_serviceMessageEnd = fromWireTime(r.serviceMessageEnd);
    c->m_serviceMessageEndWire = r.serviceMessageEnd;
    c->m_maxConnections = r.maxConnections;
    c->m_lastUpdated = fromWireTime(r.lastUpdated);
    c->m_lastUpdatedWire = r.lastUpdated;
    c->m_accessLogEnabled = r.accessLogEnabled;
    c->m_accessLogFileName = fromWireText(r.accessLogFileName);
    c->m_windowsEventLogSupported = r.__isset.windowsEventLog;
    c->m_windowsEventLog = r.__isset.windowsEventLog && r.windowsEventLog;
    return c;
}

veltrano::thrift::rdgateway::RDGatewayServerConfig QRDGatewayServerConfigData::toThrift(
    const QRDGatewayServerConfigDataPtr& c)
{
    veltrano::thrift::rdgateway::RDGatewayServerConfig r;
    r.__set_consentEnabled(c->m_consentEnabled);
    r.__set_consentForced(c->m_consentForced);
    r.__set_consentMessage(toWireText(c->m_consentMessage));
    r.__set_serviceMessageEnabled(c->m_serviceMessageEnabled);
    r.__set_serviceMessage(toWireText(c->m_serviceMessage));
    r.__set_serviceMessageStart(toWireTime(c->m_serviceMessageStart, c->m_serviceMessageStartWire));
    r.__set_serviceMessageEnd(toWireTime(c->m_serviceMessageEnd, c->m_serviceMessageEndWire));
    r.__set_maxConnections(c->m_maxConnections);
    r.__set_lastUpdated(toWireTime(c->m_lastUpdated, c->m_lastUpdatedWire));
    r.__set_accessLogEnabled(c->m_accessLogEnabled);
    r.__set_accessLogFileName(toWireText(c->m_accessLogFileName));
    r.__set_windowsEventLogSupported(c->m_windowsEventLogSupported);
    r.__set_windowsEventLog(c->m_windowsEventLog);
    return r;
}

} // namespace veltrano::data::rdgateway
