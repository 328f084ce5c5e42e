#pragma once

// Entries of the security module's address lists (allow and deny) and the
// clients that brute-force protection currently blocks.

#include "QDataKit.h"

#include <QList>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace veltrano::thrift::security {
class BFPEntry;
class IpOrRangeEntry;
} // namespace veltrano::thrift::security

namespace veltrano::data::security {

class QIPorRangeEntry;
using QIPorRangeEntryPtr = QSharedPointer<QIPorRangeEntry>;

// One IP address or network of the allow or the deny list. On the allow list
// the options mask tells which services the entry lets through; the deny list
// carries the mask to and from the server untouched.
class QIPorRangeEntry {
    QV_FIELD(QString, ipOrRange, setIpOrRange);
    QV_FIELD(int, optionsMask, setOptionsMask) = 0;
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;

public:
    enum Option {
        GeoIP = 1,              // the entry passes GeoIP country filtering
        BruteForceProtection = 2, // the entry is never blocked by brute-force protection
    };

    QIPorRangeEntry() = default;
    QIPorRangeEntry(QString ipOrRange, int optionsMask);
    virtual ~QIPorRangeEntry() = default;
    QIPorRangeEntry(const QIPorRangeEntry&) = default;
    QIPorRangeEntry& operator=(const QIPorRangeEntry&) = default;

    bool appliesToGeoIP() const { return (m_optionsMask & GeoIP) != 0; }
    bool appliesToBFP() const { return (m_optionsMask & BruteForceProtection) != 0; }

    bool operator==(const QIPorRangeEntry& other) const;
    bool operator!=(const QIPorRangeEntry& other) const { return !(*this == other); }

    static QIPorRangeEntryPtr fromThrift(const ::veltrano::thrift::security::IpOrRangeEntry& record);
    static ::veltrano::thrift::security::IpOrRangeEntry toThrift(const QIPorRangeEntryPtr& entry);
    static QList<QIPorRangeEntryPtr> fromThriftList(const std::vector<::veltrano::thrift::security::IpOrRangeEntry>& list);
    static std::vector<::veltrano::thrift::security::IpOrRangeEntry> toThriftList(const QList<QIPorRangeEntryPtr>& list);
};

class QBFPEntry;
using QBFPEntryPtr = QSharedPointer<QBFPEntry>;

// A client blocked by brute-force protection. The list is fetched as a whole
// and never sent back, so the entry has no change marker.
class QBFPEntry {
    QV_FIELD(QString, ip, setIp);
    QV_FIELD(QString, countryCode, setCountryCode);
    // Seconds until the client is unblocked.
    QV_FIELD(qint64, blockedUntil, setBlockedUntil) = 0;

public:
    QBFPEntry() = default;
    virtual ~QBFPEntry() = default;
    QBFPEntry(const QBFPEntry&) = default;
    QBFPEntry& operator=(const QBFPEntry&) = default;

    // The server's event stamps, kept in ascending order.
    const QList<qint64>& events() const { return m_events; }
    void setEvents(QList<qint64> events);

    bool operator==(const QBFPEntry& other) const;
    bool operator!=(const QBFPEntry& other) const { return !(*this == other); }

    static QBFPEntryPtr fromThrift(const ::veltrano::thrift::security::BFPEntry& record);
    static QList<QBFPEntryPtr> fromThriftList(const std::vector<::veltrano::thrift::security::BFPEntry>& list);

private:
    QList<qint64> m_events;
};

} // namespace veltrano::data::security

Q_DECLARE_METATYPE(veltrano::data::security::QIPorRangeEntryPtr)
Q_DECLARE_METATYPE(veltrano::data::security::QBFPEntryPtr)
