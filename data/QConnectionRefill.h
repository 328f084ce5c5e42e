#pragma once

// The refill of a monitoring table in place: a table refreshed every few
// seconds shows mostly the same connections each time, with a few counters
// moved on. QConnectionRefill keeps the object of every connection it made
// and, for each answer of the server, assigns to the object of a connection
// already known only the counters that changed; only a connection not seen
// before is converted (its texts kept as the wire sent them, made when first
// read: QLazyWireTexts.h). What it answers (QRefilledList) is
// laid out for QSelfSortingModel::refill: the connections the table already
// shows, in the order it shows them (by row, not copied), then the new ones.
//
// A connection is told by numbers kept with its row, never by its texts:
// its id, with its rank among the records of that id in the answer (a
// server that repeats an id gives one row per record), and the time it
// started. A record with the id, rank and start of a known connection
// updates that connection's object (its texts, which do not change while
// the connection lasts, are not read); any other record is a new connection
// with its own texts (an id used again by a later connection makes a new
// object). Connections the answer no longer holds are let go of.
//
// Rows are found in lists ordered by id: each answer's ids are sorted once
// (not again while the server lists them in the same order), and a row of
// the table finds its connection through the index its object keeps.
// Nothing a server sends is hashed into a table, so that no answer, however
// its ids are chosen, makes a refill cost more than sorting them: a few
// passes over the answer, plus the table's rows once.

#include "QDataConversions.h"
#include "QLazyWireTexts.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <QSharedPointer>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace veltrano::data {

// The columns a refill changed: each counter is assigned only where its value
// differs, and the column it shows in is marked.
struct ChangedColumns
{
    // Marks the counters that show in a connection's details only.
    static constexpr quint32 kDetails = 1u << 31;

    template <typename Field, typename Value>
    void set(Field& field, Value value, quint32 column)
    {
        if (field != value) {
            field = value;
            columns |= column;
        }
    }

    quint32 columns = 0;
};

// The ids of an answer, each with the index of its record in the answer
// ((id << 32) | index), in ascending order into `sorted` (`ids` left as they
// came): a radix sort of three passes over them at most, however the ids
// are chosen (`scratch` is room it may use and keep).
void sortConnectionIds(const std::vector<std::uint64_t>& ids, std::vector<std::uint64_t>& sorted,
                       std::vector<std::uint64_t>& scratch);

// What a refill in place answers for a table that shows `shown`: first the
// entries the table already showed, in the order it showed them
// (`shownRows`: the row each of them has in `shown`, which holds them), then
// the entries it did not show yet (`fresh`); `changedColumns` has, for each
// of them in that order, a bit for every column whose value changed since
// it was shown (every bit for a fresh entry). The entries the table shows
// are not copied: it holds them.
template <typename T>
struct QRefilledList {
    using Item = QSharedPointer<T>;

    QVector<int> shownRows;
    // Vectors: the list of a tick is read once, and a QList would make a
    // node for every entry.
    QVector<Item> fresh;
    QVector<quint32> changedColumns;

    int size() const { return shownRows.size() + fresh.size(); }
    // Entry i, for the table's list `shown` the refill was made for.
    const Item& at(int i, const QList<Item>& shown) const
    {
        return i < shownRows.size() ? shown.at(shownRows.at(i)) : fresh.at(i - shownRows.size());
    }
    // Every entry, in that order.
    QVector<Item> entries(const QList<Item>& shown) const
    {
        QVector<Item> all;
        all.reserve(size());
        for (const int row : shownRows)
            all.append(shown.at(row));
        all += fresh;
        return all;
    }
};

// Every column of a row (a new row, or one whose every value may differ).
constexpr quint32 kAllColumns = ~quint32(0);

// Asks the processor to load the `size` bytes at `at` into its cache, without
// waiting for them. A refill reads thousands of records and objects in an
// order memory does not have them in (the answer by id, the objects by row);
// each fetched this many steps before it is read, several come from memory
// at once instead of one after the other.
constexpr std::size_t kFetchAhead = 8;

inline void fetchAhead(const void* at, std::size_t size)
{
    const char* bytes = static_cast<const char*>(at);
    for (std::size_t offset = 0; offset < size; offset += 64)
        __builtin_prefetch(bytes + offset);
}

// The hooks (below) of a statistics class T whose wire record tells its
// connection by `connectionID` and `connectedOn`, converted by
// T::fromThrift, its object keeping the refill's number in m_refillIndex (T
// makes them its friend). The class's own hooks add assign. Defined here,
// made where the refill is (QConnectionRefill is instantiated once, in the
// class's source): put in the refill's loops, not called for every record.
template <typename T, typename Record>
struct QWireConnectionHooks {
    static qint32 key(const Record& record) { return record.connectionID; }
    // When the connection started (as the wire gives it): what tells two
    // connections with the same id apart.
    static std::int64_t started(const Record& record) { return record.connectedOn; }
    static QSharedPointer<T> convert(const Record& record) { return T::fromThrift(record); }
    static quint32& index(T& entry) { return entry.m_refillIndex; }
};

// Keeps the connections of one table across refills. The concrete
// statistics class gives, as static functions of `Hooks`:
//   qint32 key(const Record&);                 // the connection's id
//   std::int64_t started(const Record&);       // when it started, as the wire says
//   QSharedPointer<T> convert(const Record&);
//   quint32 assign(T&, const Record&);         // the counters that changed, as columns
//   quint32& index(T&);                        // a number the object keeps for the refill
// Only one thread uses an object at a time.
template <typename T, typename Record, typename Hooks>
class QConnectionRefill {
public:
    using Item = QSharedPointer<T>;

    // The rows of `answer` for a table that shows `shown`, as described
    // above. The table's entries that the answer holds are updated in place.
    QRefilledList<T> refill(const std::vector<Record>& answer, const QList<Item>& shown);

    // Forgets every connection (the session ended).
    void clear()
    {
        m_known.clear();
        m_next.clear();
        m_answerIds.clear();
        m_lastAnswerIds.clear();
        m_ids.clear();
        m_sortRoom.clear();
        m_rowOfRecord.clear();
        m_started.clear();
    }

    std::size_t size() const { return m_known.size(); }

private:
    struct Known {
        // (id << 32) | the rank among the answer's records of that id.
        std::uint64_t slot = 0;
        std::int64_t started = 0;
        Item entry;
        quint32 changed = 0;
        bool placed = false;
    };

    // The connections of the last answer, by slot.
    std::vector<Known> m_known;
    // Kept between refills for their room only.
    std::vector<Known> m_next;
    // The ids of this answer and of the last one in the answer's order,
    // and the last one's sorted.
    std::vector<std::uint64_t> m_answerIds;
    std::vector<std::uint64_t> m_lastAnswerIds;
    std::vector<std::uint64_t> m_ids;
    std::vector<std::uint64_t> m_sortRoom;
    std::vector<quint32> m_rowOfRecord;
    // When each record of this answer started, in the answer's order.
    std::vector<std::int64_t> m_started;
};

// Out of the class: not inline, so that a class whose hooks are defined in
// its source makes it there alone (extern template).
template <typename T, typename Record, typename Hooks>
QRefilledList<T> QConnectionRefill<T, Record, Hooks>::refill(const std::vector<Record>& answer,
                                                           const QList<Item>& shown)
{
    // A reply is bounded far below 2^32 records; indexes are counted in
    // 32 bits.
    Q_ASSERT(answer.size() < std::numeric_limits<quint32>::max());
    const std::size_t count = answer.size();
    // The answer read in its own order, as memory has it: each record's id
    // (with its index) and start.
    m_answerIds.clear();
    m_answerIds.reserve(count);
    m_started.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        m_answerIds.push_back(std::uint64_t(quint32(Hooks::key(answer[i]))) << 32 | i);
        m_started[i] = Hooks::started(answer[i]);
    }
    // The same ids in the same order as the last answer: in the same
    // order once sorted.
    if (m_answerIds != m_lastAnswerIds)
        sortConnectionIds(m_answerIds, m_ids, m_sortRoom);
    m_lastAnswerIds.swap(m_answerIds);

    // The new list of known connections, in the order of the ids, made
    // in one walk beside the old one: each record matched with the object
    // of its connection, if known, by numbers alone (no record or object
    // read here).
    m_next.clear();
    m_next.reserve(count);
    m_rowOfRecord.resize(count);
    auto old = m_known.begin();
    const auto oldEnd = m_known.end();
    std::uint64_t slot = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint64_t id = m_ids[k] >> 32;
        const quint32 index = quint32(m_ids[k]);
        // The id's first record has rank 0, a repeated id's next ones 1, 2, ...
        slot = k > 0 && id == slot >> 32 ? slot + 1 : id << 32;
        const std::int64_t started = m_started[index];
        while (old != oldEnd && old->slot < slot)
            ++old;
        Known& known = m_next.emplace_back();
        known.slot = slot;
        known.started = started;
        if (old != oldEnd && old->slot == slot && old->started == started) {
            known.entry.swap(old->entry);
            ++old;
        }
        m_rowOfRecord[index] = quint32(m_next.size() - 1);
    }
    m_known.swap(m_next);

    // Then each record, in the answer's order, into its object: the
    // counters of a known one assigned, a new one converted.
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * kFetchAhead < count)
            __builtin_prefetch(&m_known[m_rowOfRecord[i + 2 * kFetchAhead]]);
        if (i + kFetchAhead < count) {
            if (T* ahead = m_known[m_rowOfRecord[i + kFetchAhead]].entry.data()) {
                fetchAhead(ahead, qMin(sizeof(T), std::size_t(128)));
                __builtin_prefetch(&Hooks::index(*ahead));
            }
        }
        const quint32 row = m_rowOfRecord[i];
        Known& known = m_known[row];
        const Record& record = answer[i];
        if (known.entry) {
            known.changed = Hooks::assign(*known.entry, record);
        } else {
            known.entry = Hooks::convert(record);
            known.changed = kAllColumns;
        }
        Hooks::index(*known.entry) = row;
    }
    // The connections the answer no longer holds, let go of once the new
    // ones are made (none of them takes the place of an old one).
    m_next.clear();

    // Every connection of the answer has one row.
    QRefilledList<T> result;
    const int rows = static_cast<int>(count);
    result.changedColumns.resize(rows);
    result.shownRows.resize(qMin(shown.size(), rows));
    quint32* changed = result.changedColumns.data();
    int* shownRows = result.shownRows.data();
    int made = 0;
    // The shown entries that stay, in their order: each found through
    // the index its object keeps, and taken only if that index holds
    // this very object (not one of an earlier answer, nor of another
    // table).
    const int shownCount = shown.size();
    for (int row = 0; row < shownCount; ++row) {
        // The list's node two steps ahead, the object one step ahead (its
        // node fetched a step before).
        if (row + 2 * int(kFetchAhead) < shownCount)
            __builtin_prefetch(&shown.at(row + 2 * int(kFetchAhead)));
        if (row + int(kFetchAhead) < shownCount) {
            if (T* ahead = shown.at(row + int(kFetchAhead)).data())
                __builtin_prefetch(&Hooks::index(*ahead));
        }
        T* entry = shown.at(row).data();
        if (!entry)
            continue;
        const quint32 index = Hooks::index(*entry);
        if (index >= m_known.size())
            continue;
        Known& known = m_known[index];
        if (known.entry.data() != entry || known.placed)
            continue;
        known.placed = true;
        shownRows[made] = row;
        changed[made] = known.changed;
        ++made;
    }
    result.shownRows.resize(made);
    // Then the others, in the answer's order.
    if (made < rows) {
        result.fresh.reserve(rows - made);
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kFetchAhead < count)
                __builtin_prefetch(&m_known[m_rowOfRecord[i + kFetchAhead]]);
            Known& known = m_known[m_rowOfRecord[i]];
            if (known.placed)
                continue;
            known.placed = true;
            result.fresh.append(known.entry);
            changed[made++] = kAllColumns;
        }
    }
    return result;
}

} // namespace veltrano::data
