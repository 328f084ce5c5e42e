#include "security/QServerConfig.h"

#include "security_types.h"

#include <QDateTime>
#include <QHash>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace veltrano::data::security {

namespace wire = ::veltrano::thrift::security;

namespace {

// Descending ordinal order of a key (a null entry's key is empty); entries
// with equal keys keep their order (the server's, then the order they were
// added in), so that an action that looks an entry up by its key finds the
// same one every time. A list already in that order, as the server answers
// with what the console sent it, is left as it is; a list in strictly
// ascending order is turned round. The keys are compared where they lie,
// one after the other, and the entries moved once into their places.
//
// Keys of one list often share a long start (a domain, a site): the four
// code units after the start that all share, as one number (0 where a key
// has ended), order two keys that differ there as their texts would, so the
// texts themselves are compared only where those units are the same.
template <typename T, typename Key>
void sortDescending(QList<QSharedPointer<T>>& list, Key key)
{
    struct Item {
        quint64 head;
        QStringView key;
        int index;
    };
    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        const QSharedPointer<T>& entry = list.at(i);
        items.push_back(Item{0, entry ? QStringView(key(*entry)) : QStringView(), i});
    }
    qsizetype shared = items.empty() ? 0 : items.front().key.size();
    for (const Item& item : items) {
        shared = std::min(shared, item.key.size());
        const QStringView first = items.front().key;
        shared = std::mismatch(first.begin(), first.begin() + shared, item.key.begin()).first - first.begin();
    }
    for (Item& item : items) {
        for (qsizetype unit = shared; unit < shared + 4; ++unit)
            item.head = (item.head << 16) | (unit < item.key.size() ? item.key.at(unit).unicode() : 0u);
    }
    auto less = [](const Item& a, const Item& b) {
        return a.head != b.head ? a.head < b.head : a.key.compare(b.key) < 0;
    };
    auto before = [&less](const Item& a, const Item& b) { return less(b, a); };
    if (std::is_sorted(items.cbegin(), items.cend(), before))
        return;
    const auto notAfter = [&less](const Item& a, const Item& b) { return !less(a, b); };
    if (std::adjacent_find(items.cbegin(), items.cend(), notAfter) == items.cend()) {
        std::reverse(list.begin(), list.end());
        return;
    }
    std::stable_sort(items.begin(), items.end(), before);
    std::vector<QSharedPointer<T>> entries;
    entries.reserve(items.size());
    for (auto& entry : list)
        entries.push_back(std::move(entry));
    for (std::size_t i = 0; i < items.size(); ++i)
        list[static_cast<int>(i)] = std::move(entries[static_cast<std::size_t>(items[i].index)]);
}

// A copy of every entry, in the same order; a long list is copied on the
// conversion threads.
template <typename T>
QList<QSharedPointer<T>> deepCopy(const QList<QSharedPointer<T>>& list)
{
    QList<QSharedPointer<T>> copy;
    copy.reserve(list.size());
    for (int i = 0; i < list.size(); ++i)
        copy.append(QSharedPointer<T>());
    // Detached once here; the slices only assign their own elements.
    const auto out = copy.begin();
    const auto size = static_cast<std::size_t>(list.size());
    detail::convertInSlices(size, detail::conversionThreads(size), [&list, out](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const QSharedPointer<T>& entry = list.at(static_cast<int>(i));
            if (entry)
                out[static_cast<int>(i)] = QSharedPointer<T>::create(*entry);
        }
    });
    return copy;
}

// The order in which a list that is set anew goes to the server: the entries
// that `before` held, in its order, then the rest of `given` in its order.
// Entries are told apart by identity (an entry edited in place stays where
// it was; two equal entries are two entries).
template <typename T>
QList<QSharedPointer<T>> sendingOrder(const QList<QSharedPointer<T>>& before, const QList<QSharedPointer<T>>& given)
{
    // A list set for the first time (a conversion), or set again as it is
    // sent, goes in the order given.
    if (before.isEmpty() || before == given)
        return given;
    QHash<const T*, int> left;
    left.reserve(given.size());
    for (const QSharedPointer<T>& entry : given)
        ++left[entry.data()];
    QList<QSharedPointer<T>> order;
    order.reserve(given.size());
    for (const QList<QSharedPointer<T>>* list : {&before, &given}) {
        for (const QSharedPointer<T>& entry : *list) {
            const auto it = left.find(entry.data());
            if (it != left.end() && *it > 0) {
                --*it;
                order.append(entry);
            }
        }
    }
    return order;
}

// `order` (entries of `from`) with each entry replaced by the one at the same
// place of `to`, a copy of `from`.
template <typename T>
QList<QSharedPointer<T>> sameOrder(const QList<QSharedPointer<T>>& order, const QList<QSharedPointer<T>>& from,
                                   const QList<QSharedPointer<T>>& to)
{
    // The orders a list has after a load: as shown (the order of `from`), or
    // turned round (a list the server keeps ascending is shown descending).
    const int size = from.size();
    if (order.size() == size && to.size() == size) {
        if (order == from)
            return to;
        bool reversed = true;
        for (int i = 0; i < size && reversed; ++i)
            reversed = order.at(i).data() == from.at(size - 1 - i).data();
        if (reversed) {
            QList<QSharedPointer<T>> result;
            result.reserve(size);
            for (int i = size - 1; i >= 0; --i)
                result.append(to.at(i));
            return result;
        }
    }
    // The places of the entries of `from`, found by the entries' addresses
    // in a table of open addressing (no allocation per entry): each slot
    // holds an entry's first place, `next` its further ones (an entry listed
    // twice, the same object, takes its places in turn), `taken` the next
    // place to hand out.
    const auto address = [](const QSharedPointer<T>& entry) { return reinterpret_cast<quintptr>(entry.data()); };
    std::size_t capacity = 16;
    while (capacity < 2 * static_cast<std::size_t>(size))
        capacity <<= 1;
    const std::size_t mask = capacity - 1;
    std::vector<int> table(capacity, -1);
    std::vector<int> next(static_cast<std::size_t>(size), -1);
    std::vector<int> taken(static_cast<std::size_t>(size), -1);
    const auto slotOf = [&](quintptr key) {
        std::size_t slot = static_cast<std::size_t>((static_cast<quint64>(key) * 0x9e3779b97f4a7c15ULL) >> 32) & mask;
        while (table[slot] != -1 && address(from.at(table[slot])) != key)
            slot = (slot + 1) & mask;
        return slot;
    };
    for (int i = size - 1; i >= 0; --i) {
        const std::size_t slot = slotOf(address(from.at(i)));
        next[static_cast<std::size_t>(i)] = table[slot];
        table[slot] = i;
        taken[static_cast<std::size_t>(i)] = i;
    }
    QList<QSharedPointer<T>> result;
    result.reserve(order.size());
    for (const QSharedPointer<T>& entry : order) {
        const int first = table[slotOf(address(entry))];
        if (first < 0)
            continue;
        const int place = taken[static_cast<std::size_t>(first)];
        if (place < 0)
            continue;
        taken[static_cast<std::size_t>(first)] = next[static_cast<std::size_t>(place)];
        result.append(to.at(place));
    }
    return result;
}

} // namespace

QServerConfig::QServerConfig()
    : m_lastUpdated(QDateTime::currentSecsSinceEpoch())
{
    setGeoipAllowedIsos(QStringLiteral("private,loopback"));
}

void QServerConfig::setGeoipAllowedIsos(QString isos)
{
    m_geoipAllowedIsos = std::move(isos);
    m_geoipAllowedIsoList = m_geoipAllowedIsos.split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
}

void QServerConfig::setAllowList(QList<QIPorRangeEntryPtr> list)
{
    m_allowListSent = sendingOrder(m_allowListSent, list);
    sortDescending(list, [](const QIPorRangeEntry& e) -> const QString& { return e.ipOrRange(); });
    m_allowList = std::move(list);
}

void QServerConfig::setDenyList(QList<QIPorRangeEntryPtr> list)
{
    m_denyListSent = sendingOrder(m_denyListSent, list);
    sortDescending(list, [](const QIPorRangeEntry& e) -> const QString& { return e.ipOrRange(); });
    m_denyList = std::move(list);
}

void QServerConfig::setLogonHours(QList<QLogonHoursPtr> list)
{
    m_logonHoursSent = sendingOrder(m_logonHoursSent, list);
    m_logonHours = std::move(list);
    m_logonHoursSorted = false;
}

const QList<QLogonHoursPtr>& QServerConfig::logonHours() const
{
    if (!m_logonHoursSorted) {
        sortDescending(m_logonHours, [](const QLogonHours& rule) -> const QString& { return rule.name(); });
        m_logonHoursSorted = true;
    }
    return m_logonHours;
}

void QServerConfig::setAcmeProviders(QList<QACMEProviderPtr> providers)
{
    m_acmeProvidersSent = sendingOrder(m_acmeProvidersSent, providers);
    m_acmeProviders = std::move(providers);
}

QACMEProviderPtr QServerConfig::currentAcmeProvider() const
{
    return findAcmeProvider(m_acmeProviders, m_selectedAcmeProvider);
}

bool QServerConfig::operator==(const QServerConfig& o) const
{
    // The lists are compared through a key that equal entries share, so
    // that lists of many thousand entries compare in linear time.
    const auto byAddress = [](const QIPorRangeEntry& entry) { return entry.ipOrRange(); };
    return m_lastUpdated == o.m_lastUpdated && m_geoipEnabled == o.m_geoipEnabled
        && m_geoipToken == o.m_geoipToken && m_geoipAutoUpdate == o.m_geoipAutoUpdate
        && m_geoipLastChanged == o.m_geoipLastChanged && m_geoipLite == o.m_geoipLite
        && m_geoipAllowedIsos == o.m_geoipAllowedIsos && m_bfpMaxFailedLogins == o.m_bfpMaxFailedLogins
        && m_bfpWatchingTimeSpan == o.m_bfpWatchingTimeSpan && m_bfpEnabled == o.m_bfpEnabled
        && m_logonHoursEnabled == o.m_logonHoursEnabled && m_acmeEnabled == o.m_acmeEnabled
        && m_selectedAcmeProvider == o.m_selectedAcmeProvider && m_acmeRequestType == o.m_acmeRequestType
        && m_acmePersistentChallengeInstalled == o.m_acmePersistentChallengeInstalled
        && sharedListsEqualAsPermutation(m_denyList, o.m_denyList, byAddress)
        && sharedListsEqualAsPermutation(m_allowList, o.m_allowList, byAddress)
        && sharedListsEqualAsPermutation(m_logonHours, o.m_logonHours,
                                         [](const QLogonHours& rule) { return rule.name(); })
        && equalAsPermutation(m_acmeHosts, o.m_acmeHosts)
        && equalAsPermutation(m_acmeContactEmails, o.m_acmeContactEmails)
        && sharedListsEqualAsPermutation(m_acmeProviders, o.m_acmeProviders,
                                         [](const QACMEProvider& provider) { return provider.id(); });
}

QServerConfigPtr QServerConfig::clone() const
{
    auto copy = QServerConfigPtr::create(*this);
    // The member-wise copy shares the entries; the lists get their own, in
    // the same order.
    copy->m_allowList = deepCopy(m_allowList);
    copy->m_denyList = deepCopy(m_denyList);
    // In the order this object has them, sorted or not yet.
    copy->m_logonHours = deepCopy(m_logonHours);
    copy->m_allowListSent = sameOrder(m_allowListSent, m_allowList, copy->m_allowList);
    copy->m_denyListSent = sameOrder(m_denyListSent, m_denyList, copy->m_denyList);
    copy->m_logonHoursSent = sameOrder(m_logonHoursSent, m_logonHours, copy->m_logonHours);
    copy->m_acmeProviders = deepCopy(m_acmeProviders);
    copy->m_acmeProvidersSent = sameOrder(m_acmeProvidersSent, m_acmeProviders, copy->m_acmeProviders);
    return copy;
}

QServerConfigPtr QServerConfig::fromThrift(const wire::ServerConfig& r)
{
    auto c = QServerConfigPtr::create();
    c->setLastUpdated(r.lastUpdated);
    c->setGeoipEnabled(r.geoipEnabled);
    c->setGeoipToken(securityTextFromWire(r.geoipToken));
    c->setGeoipAutoUpdate(r.geoipAutoUpdate);
    c->setGeoipLite(r.geoipLite);
    c->setGeoipAllowedIsos(securityTextFromWire(r.geoipAllowedIsos));
    c->setGeoipLastChanged(r.geoipLastChanged);
    c->setBfpEnabled(r.bfpEnabled);
    c->setBfpMaxFailedLogins(r.bfpMaxFailedLogins);
    c->setBfpWatchingTimeSpan(r.bfpWatchingTimeSpan);
    c->setAllowList(QIPorRangeEntry::fromThriftList(r.allowList));
    c->setDenyList(QIPorRangeEntry::fromThriftList(r.denyList));
    c->setLogonHoursEnabled(r.logonHoursEnabled);
    c->setLogonHours(QLogonHours::fromThriftList(r.logonHours));
    c->setAcmeEnabled(r.acmeEnabled);
    c->setAcmeHosts(toQStringList(r.acmeHosts));
    c->setAcmeContactEmails(toQStringList(r.acmeContactEmails));
    // Shown in ascending id order, sent back in the server's.
    const QList<QACMEProviderPtr> stored = convertFromThriftList<QACMEProvider>(r.acmeProviders);
    c->m_acmeProvidersSent = stored;
    c->setAcmeProviders(QACMEProvider::sortedById(stored));
    c->setSelectedAcmeProvider(r.selectedAcmeProvider);
    c->setAcmeRequestTypeAvailable(r.__isset.acmeRequestType);
    if (r.__isset.acmeRequestType)
        c->setAcmeRequestType(r.acmeRequestType); // the signed byte, sign-extended
    if (r.__isset.acmePersistentChallengeInstalled)
        c->setAcmePersistentChallengeInstalled(r.acmePersistentChallengeInstalled);
    return c;
}

wire::ServerConfig QServerConfig::toThrift(const QServerConfigPtr& c)
{
    wire::ServerConfig r;
    r.__set_geoipEnabled(c->m_geoipEnabled);
    r.geoipToken = secretToWire(c->m_geoipToken.text());
    r.__isset.geoipToken = true;
    r.__set_geoipAutoUpdate(c->m_geoipAutoUpdate);
    r.__set_geoipLastChanged(c->m_geoipLastChanged);
    r.__set_geoipLite(c->m_geoipLite);
    r.__set_geoipAllowedIsos(toWireText(c->m_geoipAllowedIsos));
    r.__set_bfpEnabled(c->m_bfpEnabled);
    r.__set_bfpMaxFailedLogins(c->m_bfpMaxFailedLogins);
    r.__set_bfpWatchingTimeSpan(c->m_bfpWatchingTimeSpan);
    r.__set_allowList(QIPorRangeEntry::toThriftList(c->m_allowListSent));
    r.__set_denyList(QIPorRangeEntry::toThriftList(c->m_denyListSent));
    r.__set_logonHoursEnabled(c->m_logonHoursEnabled);
    r.__set_logonHours(QLogonHours::toThriftList(c->m_logonHoursSent));
    r.__set_lastUpdated(c->m_lastUpdated);
    r.__set_acmeEnabled(c->m_acmeEnabled);
    r.__set_acmeHosts(toStdStringVector(c->m_acmeHosts));
    r.__set_acmeContactEmails(toStdStringVector(c->m_acmeContactEmails));
    // Swapped in: a copy would leave the HMAC keys in freed memory.
    auto providers = QACMEProvider::toThriftList(c->m_acmeProvidersSent);
    r.acmeProviders.swap(providers);
    r.__isset.acmeProviders = true;
    r.__set_selectedAcmeProvider(c->m_selectedAcmeProvider);
    r.__set_acmeRequestType(static_cast<int8_t>(c->m_acmeRequestType));
    r.__set_acmePersistentChallengeInstalled(c->m_acmePersistentChallengeInstalled);
    return r;
}

} // namespace veltrano::data::security
