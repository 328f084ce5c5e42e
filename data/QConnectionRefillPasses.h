#pragma once

// The passes of QConnectionRefill::refill (QConnectionRefill.h), for the one
// source that makes the refill of a statistics class (extern template
// everywhere else): the answer read for its ids, starts and counters, the
// records matched with the known connections by numbers, the new ones
// converted, then the rows laid out for the table, each known object given
// its counters as its row is taken (an object is visited once a refill).
//
// A refill reads thousands of records and objects in an order memory does
// not have them in (the records by id, the objects by row). Each is asked
// of the processor a few steps before it is read (fetchAhead), so that
// several come from memory at once instead of one after the other.

#include "QConnectionRefill.h"

#include <QtGlobal>

#include <cstddef>
#include <limits>

namespace veltrano::data {

namespace refillpasses {

// How many steps before it is read a record, an object or a list node is
// asked for; what is needed to find it (a row of the known connections)
// twice as many.
constexpr std::size_t kFetchAhead = 8;

// Asks the processor to load the `size` bytes at `at` (one cache line by
// default) into its cache, without waiting for them.
inline void fetchAhead(const void* at, std::size_t size = 1)
{
    const char* bytes = static_cast<const char*>(at);
    for (std::size_t offset = 0; offset < size; offset += 64)
        __builtin_prefetch(bytes + offset);
}

} // namespace refillpasses

template <typename T, typename Record, typename Hooks>
void QConnectionRefill<T, Record, Hooks>::clear()
{
    m_known.clear();
    m_next.clear();
    m_answerIds.clear();
    m_lastAnswerIds.clear();
    m_ids.clear();
    m_sortRoom.clear();
    m_rowOfRecord.clear();
    m_movedTo.clear();
    m_started.clear();
    m_counters.clear();
    m_knownCounters.clear();
    m_freshRows.clear();
    m_reusable.clear();
    m_reusableNext = 0;
    m_returned.clear();
    m_ended.clear();
    m_idsInAnswer = false;
}

template <typename T, typename Record, typename Hooks>
QRefilledList<T> QConnectionRefill<T, Record, Hooks>::refill(const std::vector<Record>& answer,
                                                           const QList<Item>& shown)
{
    // A reply is bounded far below 2^32 records; indexes are counted in
    // 32 bits.
    Q_ASSERT(answer.size() < std::numeric_limits<quint32>::max());
    readAnswer(answer);
    matchKnown();
    // As many objects wait to be made over as this answer has connections
    // at most.
    if constexpr (Hooks::kReusesObjects)
        m_returned.setKeep(answer.size());
    convertNew(answer);
    // The connections the answer no longer holds, handed on once the new
    // ones are made (none of them takes the place of an old one): moved,
    // not let go of here, which would visit each of them. Where objects are
    // made over, they are kept for the next refill instead (as many as this
    // answer has connections at most), and the entries kept from the last
    // one that were not let go of are handed on.
    QRefilledList<T> rows;
    const std::size_t ended = m_ended.size();
    QVector<Item>& handedOn = rows.ended;
    std::size_t keep = 0;
    if constexpr (Hooks::kReusesObjects) {
        keep = qMin(ended, answer.size());
        handedOn.reserve(int(m_reusable.size() - m_reusableNext + ended - keep));
        for (std::size_t i = m_reusableNext; i < m_reusable.size(); ++i)
            handedOn.append(std::move(m_reusable[i]));
        m_reusable.clear();
        m_reusableNext = 0;
    } else {
        handedOn.reserve(int(ended));
    }
    for (std::size_t i = keep; i < ended; ++i)
        handedOn.append(std::move(m_ended[i]));
    m_ended.resize(keep);
    // The first `keep` ended ones: made over at the next refill.
    m_reusable.swap(m_ended);
    m_next.clear();

    // Every connection of the answer has one row.
    rows.changedColumns.resize(static_cast<int>(answer.size()));
    takeFresh(rows, takeShown(shown, rows));
    return rows;
}

template <typename T, typename Record, typename Hooks>
void QConnectionRefill<T, Record, Hooks>::readAnswer(const std::vector<Record>& answer)
{
    // As memory has the answer: each record's id (with its index), start
    // and counters.
    // Whether they are the last answer's ids in its order, and whether
    // they come in order (as a server lists them), seen in the same pass.
    const std::size_t count = answer.size();
    m_answerIds.resize(count);
    m_started.resize(count);
    m_counters.resize(count);
    std::uint64_t* ids = m_answerIds.data();
    const std::uint64_t* last = m_lastAnswerIds.data();
    bool same = count == m_lastAnswerIds.size();
    bool ordered = true;
    std::uint64_t previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Record& record = answer[i];
        const std::uint64_t id = std::uint64_t(quint32(Hooks::key(record))) << 32 | i;
        ids[i] = id;
        same = same && last[i] == id;
        ordered = ordered && id >= previous;
        previous = id;
        m_started[i] = Hooks::started(record);
        m_counters[i] = Hooks::counters(record);
    }
    // The same ids in the same order as the last answer: in the same order
    // once sorted (m_ids, or the last answer's own list). Ids in order are
    // read from the answer's list itself, not sorted nor copied.
    if (!same) {
        m_idsInAnswer = ordered;
        if (!ordered)
            sortConnectionIds(m_answerIds, m_ids, m_sortRoom);
    }
    m_lastAnswerIds.swap(m_answerIds);
}

template <typename T, typename Record, typename Hooks>
void QConnectionRefill<T, Record, Hooks>::matchKnown()
{
    // No record or object is read here.
    const std::vector<std::uint64_t>& sorted = ids();
    const std::size_t count = sorted.size();
    m_next.clear();
    m_next.reserve(count);
    m_rowOfRecord.resize(count);
    m_movedTo.assign(m_known.size(), kGone);
    m_ended.clear();
    m_freshRows.clear();
    auto old = m_known.begin();
    const auto oldEnd = m_known.end();
    // A known connection passed over without a match ended: its object is
    // taken as it is passed (not looked for again).
    auto passOver = [this](Known& ended) {
        if (ended.entry)
            m_ended.push_back(std::move(ended.entry));
    };
    std::uint64_t slot = 0;
    // Ids in the answer's order (as a server lists them) leave the counters
    // in the order of the ids as they were read: not gathered again.
    const bool gather = !m_idsInAnswer;
    if (gather)
        m_knownCounters.resize(count);
    typename Hooks::Counters* knownCounters = m_knownCounters.data();
    const typename Hooks::Counters* counters = m_counters.data();
    for (std::size_t k = 0; k < count; ++k) {
        // The counters of a record some steps on, asked for now: in a
        // shuffled answer they lie anywhere in it.
        if (gather && k + refillpasses::kFetchAhead < count)
            refillpasses::fetchAhead(&counters[quint32(sorted[k + refillpasses::kFetchAhead])]);
        const std::uint64_t id = sorted[k] >> 32;
        const quint32 index = quint32(sorted[k]);
        // Taken in the order of the ids, the order the known connections
        // are given them in (assignKnown).
        if (gather)
            knownCounters[k] = counters[index];
        // The id's first record has rank 0, a repeated id's next ones 1, 2, ...
        slot = k > 0 && id == slot >> 32 ? slot + 1 : id << 32;
        const std::int64_t started = m_started[index];
        while (old != oldEnd && old->slot < slot)
            passOver(*old++);
        Known& known = m_next.emplace_back();
        known.slot = slot;
        known.started = started;
        if (old != oldEnd && old->slot == slot && old->started == started) {
            known.entry.swap(old->entry);
            m_movedTo[std::size_t(old - m_known.begin())] = quint32(m_next.size() - 1);
            ++old;
        } else {
            // A new connection (convertNew).
            m_freshRows.push_back(quint32(k));
        }
        m_rowOfRecord[index] = quint32(m_next.size() - 1);
    }
    while (old != oldEnd)
        passOver(*old++);
    m_known.swap(m_next);
}

template <typename T, typename Record, typename Hooks>
void QConnectionRefill<T, Record, Hooks>::convertNew(const std::vector<Record>& answer)
{
    // The known connections lie in the order of the ids, as ids() does;
    // their objects are not visited here.
    const std::vector<std::uint64_t>& sorted = ids();
    // The new ones (a few among thousands, found by matchKnown), each
    // converted with its record asked for some steps before (in a shuffled
    // answer the records lie anywhere in it), and the bytes of its texts
    // half as many steps before: a text longer than a string holds within
    // itself lies elsewhere on the heap, where only the record says.
    const std::size_t newCount = m_freshRows.size();
    constexpr std::size_t kAhead = refillpasses::kFetchAhead;
    for (std::size_t n = 0; n < newCount; ++n) {
        if (n + 2 * kAhead < newCount)
            refillpasses::fetchAhead(&answer[quint32(sorted[m_freshRows[n + 2 * kAhead]])], sizeof(Record));
        if (n + kAhead < newCount)
            Hooks::fetchTexts(answer[quint32(sorted[m_freshRows[n + kAhead]])]);
        const quint32 k = m_freshRows[n];
        Known& known = m_known[k];
        known.entry = makeEntry(answer[quint32(sorted[k])]);
        known.handed = known.entry;
        known.changed = kAllColumns;
        known.made = true;
        Hooks::index(*known.entry) = k;
    }
}

template <typename T, typename Record, typename Hooks>
typename QConnectionRefill<T, Record, Hooks>::Item QConnectionRefill<T, Record, Hooks>::makeEntry(const Record& record)
{
    if constexpr (Hooks::kReusesObjects) {
        if (m_reusableNext < m_reusable.size()) {
            // The object some steps on, asked for to be written: the whole
            // of it.
            if (m_reusableNext + refillpasses::kFetchAhead < m_reusable.size()) {
                if (const T* ahead = m_reusable[m_reusableNext + refillpasses::kFetchAhead].data()) {
                    const char* bytes = reinterpret_cast<const char*>(ahead);
                    for (std::size_t offset = 0; offset < sizeof(T); offset += 64)
                        __builtin_prefetch(bytes + offset, 1);
                    __builtin_prefetch(bytes + sizeof(T) - 1, 1);
                }
            }
            // Comes back now where nothing else holds it; else whoever
            // holds it reads the ended connection until it lets go.
            m_reusable[m_reusableNext++].reset();
        }
        T* object = m_returned.take();
        if (!object)
            object = new T;
        Hooks::reuse(*object, record);
        return m_returned.own(object);
    }
    return Hooks::convert(record);
}

// Put in the loops of takeShown and takeFresh: a call for every row would
// cost what visiting the object once saves.
template <typename T, typename Record, typename Hooks>
Q_ALWAYS_INLINE quint32 QConnectionRefill<T, Record, Hooks>::assignKnown(std::size_t k, T& entry)
{
    Hooks::index(entry) = quint32(k);
    return Hooks::assign(entry, m_idsInAnswer ? m_counters[k] : m_knownCounters[k]);
}

template <typename T, typename Record, typename Hooks>
int QConnectionRefill<T, Record, Hooks>::takeShown(const QList<Item>& shown, QRefilledList<T>& rows)
{
    using refillpasses::fetchAhead;
    // Twice the usual distance: each row waits on two reads one after the
    // other (its node, then its object), and does little else.
    constexpr int kAhead = 2 * int(refillpasses::kFetchAhead);
    // Each shown entry found through the number its object keeps (its
    // place in the last answer, m_movedTo), and taken only if that place
    // holds this very object (not one of an earlier answer, nor of another
    // table).
    const int shownCount = shown.size();
    const std::size_t lastCount = m_movedTo.size();
    const quint32* movedTo = m_movedTo.data();
    rows.shownRows.resize(qMin(shownCount, rows.changedColumns.size()));
    int* shownRows = rows.shownRows.data();
    quint32* changed = rows.changedColumns.data();
    int made = 0;
    for (int row = 0; row < shownCount; ++row) {
        // The list's node two steps ahead, the object one step ahead (its
        // node fetched a step before): the part the counters are in, and
        // its number.
        if (row + 2 * kAhead < shownCount)
            fetchAhead(&shown.at(row + 2 * kAhead));
        if (row + kAhead < shownCount) {
            if (T* ahead = shown.at(row + kAhead).data()) {
                fetchAhead(ahead, qMin(sizeof(T), std::size_t(128)));
                fetchAhead(&Hooks::index(*ahead));
            }
        }
        T* entry = shown.at(row).data();
        if (!entry)
            continue;
        const quint32 last = Hooks::index(*entry);
        if (last >= lastCount || movedTo[last] == kGone)
            continue;
        const quint32 index = movedTo[last];
        Known& known = m_known[index];
        if (known.entry.data() != entry || known.placed)
            continue;
        known.placed = true;
        known.changed = assignKnown(index, *entry);
        shownRows[made] = row;
        changed[made] = known.changed;
        ++made;
    }
    rows.shownRows.resize(made);
    return made;
}

template <typename T, typename Record, typename Hooks>
void QConnectionRefill<T, Record, Hooks>::takeFresh(QRefilledList<T>& rows, int made)
{
    using refillpasses::fetchAhead;
    using refillpasses::kFetchAhead;
    const std::size_t count = m_rowOfRecord.size();
    if (made >= int(count))
        return;
    quint32* changed = rows.changedColumns.data();
    // The rows not taken yet, in the answer's order: a few among thousands.
    m_freshRows.clear();
    m_freshRows.reserve(count - std::size_t(made));
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kFetchAhead < count)
            fetchAhead(&m_known[m_rowOfRecord[i + kFetchAhead]]);
        const quint32 k = m_rowOfRecord[i];
        Known& known = m_known[k];
        if (known.placed)
            continue;
        known.placed = true;
        m_freshRows.push_back(k);
    }
    // Then their objects, each asked for some rows before it is taken: a
    // new object was made before the table's rows were walked, which took
    // it out of the cache.
    const std::size_t freshCount = m_freshRows.size();
    rows.fresh.reserve(int(freshCount));
    for (std::size_t f = 0; f < freshCount; ++f) {
        if (f + kFetchAhead < freshCount) {
            if (const T* ahead = m_known[m_freshRows[f + kFetchAhead]].entry.data())
                fetchAhead(ahead);
        }
        const quint32 k = m_freshRows[f];
        Known& known = m_known[k];
        // A known connection the table did not show: its counters too.
        if (!known.made) {
            assignKnown(k, *known.entry);
            rows.fresh.append(known.entry);
        } else {
            rows.fresh.append(std::move(known.handed));
        }
        changed[made++] = kAllColumns;
    }
}

} // namespace veltrano::data
