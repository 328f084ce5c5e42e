/*
 * Converts terminal servers and gateway servers to and from their Thrift records, one at a time or
 * as lists, and compares them by value. Both classes follow one pattern: fromThrift fills a new
 * shared object, toThrift fills a new record, and the list functions name the class to a common
 * conversion template. Text goes through the wire text helpers, while numbers are copied as they
 * are. The presence of ignoredforrdwebclient alone is remembered from reading to writing.
 */
#include "webaccess/QServerData.h"

#include "webaccess_types.h"

namespace veltrano::data::rdwebaccess {

using veltrano::thrift::rdwebaccess::GatewayServer;
using veltrano::thrift::rdwebaccess::TerminalServer;

bool QTerminalServerData::operator==(const QTerminalServerData& o) const
{
    // The time stamp counts too, so two entries that differ in nothing but lastUpdated are
    // unequal.
    return m_id == o.m_id && m_hostname == o.m_hostname && m_lastUpdated == o.m_lastUpdated && m_title == o.m_title
        && m_alternateHostname == o.m_alternateHostname;
}

QTerminalServerDataPtr QTerminalServerData::fromThrift(const TerminalServer& r)
{
    auto d = QTerminalServerDataPtr::create();
    // No __isset flag is consulted for these fields; whatever the record holds overwrites the new
    // object's values.
    d->m_id = fromWireText(r.id);
    d->m_title = fromWireText(r.title);
    d->m_hostname = fromWireText(r.hostname);
    d->m_lastUpdated = r.lastUpdated;
    d->m_alternateHostname = fromWireText(r.alternateHostname);
    return d;
}

TerminalServer QTerminalServerData::toThrift(const QTerminalServerDataPtr& d)
{
    // The pointer is dereferenced without a test, so callers must pass a non-null entry.
    TerminalServer r;
    r.__set_id(toWireText(d->m_id));
    r.__set_title(toWireText(d->m_title));
    r.__set_hostname(toWireText(d->m_hostname));
    r.__set_alternateHostname(toWireText(d->m_alternateHostname));
    r.__set_lastUpdated(d->m_lastUpdated);
    return r;
}

QList<QTerminalServerDataPtr> QTerminalServerData::fromThriftList(const std::vector<TerminalServer>& list)
{
    // The list holds wire records, so the class to build from them has to be named.
    return convertFromThriftList<QTerminalServerData>(list);
}

std::vector<TerminalServer> QTerminalServerData::toThriftList(const QList<QTerminalServerDataPtr>& list)
{
    return convertToThriftList<QTerminalServerData>(list);
}

bool QGatewayServerData::operator==(const QGatewayServerData& o) const
{
    // An entry loaded without ignoredforrdwebclient keeps the default true and so can equal one
    // for which true was sent, although toThrift writes the two differently.
    return m_id == o.m_id && m_hostname == o.m_hostname && m_lastUpdated == o.m_lastUpdated && m_title == o.m_title
        && m_gatewayusagemethod == o.m_gatewayusagemethod
        && m_gatewayprofileusagemethod == o.m_gatewayprofileusagemethod
        && m_promptcredentialonce == o.m_promptcredentialonce
        && m_gatewaycredentialssource == o.m_gatewaycredentialssource
        && m_ignoredforrdwebclient == o.m_ignoredforrdwebclient;
}

QGatewayServerDataPtr QGatewayServerData::fromThrift(const GatewayServer& r)
{
    auto d = QGatewayServerDataPtr::create();
    d->m_id = fromWireText(r.id);
    d->m_title = fromWireText(r.title);
    d->m_hostname = fromWireText(r.hostname);
    d->m_lastUpdated = r.lastUpdated;
    d->m_gatewayusagemethod = r.gatewayusagemethod;
    d->m_gatewayprofileusagemethod = r.gatewayprofileusagemethod;
    d->m_promptcredentialonce = r.promptcredentialonce;
    // The record's value replaces the class default of 4, even when it is 0.
    d->m_gatewaycredentialssource = r.gatewaycredentialssource;
    // A new object starts with this flag true, so it must be overwritten on loading. Otherwise an
    // entry that came without the field would be sent back with it.
    d->m_ignoredforrdwebclientIsSet = r.__isset.ignoredforrdwebclient;
    if (r.__isset.ignoredforrdwebclient)
        d->m_ignoredforrdwebclient = r.ignoredforrdwebclient;
    return d;
}

GatewayServer QGatewayServerData::toThrift(const QGatewayServerDataPtr& d)
{
    GatewayServer r;
    r.__set_id(toWireText(d->m_id));
    r.__set_title(toWireText(d->m_title));
    r.__set_hostname(toWireText(d->m_hostname));
    r.__set_lastUpdated(d->m_lastUpdated);
    r.__set_gatewayusagemethod(d->m_gatewayusagemethod);
    r.__set_gatewayprofileusagemethod(d->m_gatewayprofileusagemethod);
    r.__set_promptcredentialonce(d->m_promptcredentialonce);
    r.__set_gatewaycredentialssource(d->m_gatewaycredentialssource);
    // With the flag off the field stays unset in the record, and the value held in the object is
    // not passed on, whatever it is.
    if (d->m_ignoredforrdwebclientIsSet)
        r.__set_ignoredforrdwebclient(d->m_ignoredforrdwebclient);
    return r;
}

QList<QGatewayServerDataPtr> QGatewayServerData::fromThriftList(const std::vector<GatewayServer>& list)
{
    return convertFromThriftList<QGatewayServerData>(list);
}

std::vector<GatewayServer> QGatewayServerData::toThriftList(const QList<QGatewayServerDataPtr>& list)
{
    return convertToThriftList<QGatewayServerData>(list);
}

} // namespace veltrano::data::rdwebaccess
