/*
 * Converts address-list entries to and from their Thrift records, and blocked clients from theirs
 * only. An entry passes through its constructor and then receives its stamp, while a blocked
 * client is filled in field by field, with its events going through setEvents. That setter is
 * where the event order is established, and equality relies on it.
 */
#include "security/QIPorRangeEntry.h"

#include "security_types.h"

#include <algorithm>

namespace veltrano::data::security {

namespace wire = ::veltrano::thrift::security;

QIPorRangeEntry::QIPorRangeEntry(QString ipOrRange, int optionsMask)
    : m_ipOrRange(std::move(ipOrRange))
    , m_optionsMask(optionsMask)
{
}

bool QIPorRangeEntry::operator==(const QIPorRangeEntry& o) const
{
    return m_ipOrRange == o.m_ipOrRange && m_optionsMask == o.m_optionsMask && m_lastUpdated == o.m_lastUpdated;
}

QIPorRangeEntryPtr QIPorRangeEntry::fromThrift(const wire::IpOrRangeEntry& r)
{
    auto entry = QIPorRangeEntryPtr::create(fromWireText(r.ipOrRange), r.optionsMask);
    // The constructor does not take the stamp, so an entry made without this step keeps 0.
    entry->m_lastUpdated = r.lastUpdated;
    return entry;
}

wire::IpOrRangeEntry QIPorRangeEntry::toThrift(const QIPorRangeEntryPtr& e)
{
    wire::IpOrRangeEntry r;
    r.__set_ipOrRange(toWireText(e->m_ipOrRange));
    // The whole mask is sent, so bits that Option does not name survive a round trip.
    r.__set_optionsMask(e->m_optionsMask);
    r.__set_lastUpdated(e->m_lastUpdated);
    return r;
}

QList<QIPorRangeEntryPtr> QIPorRangeEntry::fromThriftList(const std::vector<wire::IpOrRangeEntry>& list)
{
    return convertFromThriftList<QIPorRangeEntry>(list);
}

std::vector<wire::IpOrRangeEntry> QIPorRangeEntry::toThriftList(const QList<QIPorRangeEntryPtr>& list)
{
    return convertToThriftList<QIPorRangeEntry>(list);
}

void QBFPEntry::setEvents(QList<qint64> events)
{
    // Sorting makes equality independent of arrival order: 30, 10, 20 and 10, 20, 30 are both held
    // as 10, 20, 30. Repeated stamps are kept.
    std::sort(events.begin(), events.end());
    m_events = std::move(events);
}

bool QBFPEntry::operator==(const QBFPEntry& o) const
{
    return m_blockedUntil == o.m_blockedUntil && m_ip == o.m_ip && m_countryCode == o.m_countryCode
        && m_events == o.m_events;
}

QBFPEntryPtr QBFPEntry::fromThrift(const wire::BFPEntry& r)
{
    auto entry = QBFPEntryPtr::create();
    entry->m_ip = fromWireText(r.ip);
    entry->m_countryCode = fromWireText(r.countryCode);
    QList<qint64> events;
    events.reserve(static_cast<int>(r.events.size()));
    for (const auto event : r.events)
        events.append(event);
    // Goes through the setter, not the member, because the server's events may arrive unsorted.
    entry->setEvents(std::move(events));
    entry->m_blockedUntil = r.blockedUntil;
    return entry;
}

QList<QBFPEntryPtr> QBFPEntry::fromThriftList(const std::vector<wire::BFPEntry>& list)
{
    return convertFromThriftList<QBFPEntry>(list);
}

} // namespace veltrano::data::security
