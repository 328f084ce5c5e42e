/*
 * Turns Wake-on-LAN entries and proxies into Thrift records and back, and compares them field by
 * field. A loaded record passes through fromThrift into a shared value that can be edited, and
 * toThrift builds a new record from it when it goes back. The list functions hand whole vectors to
 * shared helpers; entries use a different one on the way out because their records carry a
 * password.
 */
#include "server/QWOL.h"

#include "main_types.h"

namespace veltrano::data {

QWOLEntry::QWOLEntry(qint32 id, qint64 lastUpdated, QString HostIP, QString MACAddress, QString SecureOnPW)
    : m_id(id)
    , m_lastUpdated(lastUpdated)
    , m_HostIP(std::move(HostIP))
    , m_MACAddress(std::move(MACAddress))
    , m_SecureOnPW(std::move(SecureOnPW))
{
}

// lastUpdated counts too, so entries with the same addresses and password but different
// lastUpdated values are unequal.
bool QWOLEntry::operator==(const QWOLEntry& o) const
{
    return m_id == o.m_id && m_lastUpdated == o.m_lastUpdated && m_HostIP == o.m_HostIP
        && m_MACAddress == o.m_MACAddress && m_SecureOnPW == o.m_SecureOnPW;
}

QWOLEntryPtr QWOLEntry::fromThrift(const veltrano::thrift::WOLEntry& r)
{
    return QWOLEntryPtr::create(r.id, r.lastUpdated, fromWireText(r.HostIP),
                                      fromWireText(r.MACAddress), fromWireText(r.SecureOnPW));
}

veltrano::thrift::WOLEntry QWOLEntry::toThrift(const QWOLEntryPtr& e)
{
    veltrano::thrift::WOLEntry r;
    r.__set_id(e->m_id);
    r.__set_lastUpdated(e->m_lastUpdated);
    r.__set_HostIP(toWireText(e->m_HostIP));
    r.__set_MACAddress(toWireText(e->m_MACAddress));
    // Assigning the member leaves Thrift's isset flag untouched, unlike the generated setter, so
    // the next line sets it by hand.
    r.SecureOnPW = secretToWire(e->m_SecureOnPW.text());
    r.__isset.SecureOnPW = true;
    return r;
}

QList<QWOLEntryPtr> QWOLEntry::fromThriftList(const std::vector<veltrano::thrift::WOLEntry>& list)
{
    return convertFromThriftList<QWOLEntry>(list);
}

std::vector<veltrano::thrift::WOLEntry> QWOLEntry::toThriftList(const QList<QWOLEntryPtr>& list)
{
    return secretRecords<QWOLEntry>(list);
}

QWOLProxy::QWOLProxy(qint32 id, qint64 lastUpdated, QString host, quint16 port)
    : m_id(id)
    , m_lastUpdated(lastUpdated)
    , m_host(std::move(host))
    , m_port(port)
{
}

bool QWOLProxy::operator==(const QWOLProxy& o) const
{
    return m_id == o.m_id && m_lastUpdated == o.m_lastUpdated && m_host == o.m_host && m_port == o.m_port;
}

QWOLProxyPtr QWOLProxy::fromThrift(const veltrano::thrift::WOLProxy& r)
{
    // Thrift has no unsigned 16-bit type: port 40000 arrives as -25536, and the cast brings 40000
    // back.
    return QWOLProxyPtr::create(r.id, r.lastUpdated, fromWireText(r.host), static_cast<quint16>(r.port));
}

veltrano::thrift::WOLProxy QWOLProxy::toThrift(const QWOLProxyPtr& p)
{
    veltrano::thrift::WOLProxy r;
    r.__set_id(p->m_id);
    r.__set_lastUpdated(p->m_lastUpdated);
    r.__set_host(toWireText(p->m_host));
    // The reverse of the cast in fromThrift: ports above 32767 travel as negative numbers.
    r.__set_port(static_cast<int16_t>(p->m_port));
    return r;
}

QList<QWOLProxyPtr> QWOLProxy::fromThriftList(const std::vector<veltrano::thrift::WOLProxy>& list)
{
    return convertFromThriftList<QWOLProxy>(list);
}

std::vector<veltrano::thrift::WOLProxy> QWOLProxy::toThriftList(const QList<QWOLProxyPtr>& list)
{
    return convertToThriftList<QWOLProxy>(list);
}

} // namespace veltrano::data
