#pragma once

// The refill of a monitoring table in place: a table refreshed every few
// seconds shows mostly the same connections each time, with a few counters
// moved on. QConnectionRefill keeps the object of every connection it made
// and, for each answer of the server, assigns to the object of a connection
// already known only the counters that changed; only a connection not seen
// before is converted (its texts kept as the wire sent them, made when first
// read: QLazyWireTexts). What it answers (QRefilledList) is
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

#include <QList>
#include <QString>
#include <QtGlobal>
#include <QSharedPointer>
#include <QVector>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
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

// The texts of a connection's record, kept as the wire sent them until each
// is first read: a table of thousands of connections shows a few dozen of
// them, and a connection that comes and goes unseen (or is only sorted by
// its id) is never converted. The record's texts are kept together, within
// the object where they are short (no allocation of their own), else in one
// block that is let go of once each text is read. The first read of a text
// converts it (`Convert`: fromWireText, or sharedWireCode for a code); a
// text set by hand is kept as it is. Read by one thread at a time, as the
// object that holds them is (whichever thread reads a text first converts
// it).
template <int Count>
class QLazyWireTexts {
public:
    // The bytes of m_inline are written before any is read.
    QLazyWireTexts() {}
    QLazyWireTexts(const QLazyWireTexts& other) { *this = other; }
    QLazyWireTexts& operator=(const QLazyWireTexts& other)
    {
        if (this == &other)
            return *this;
        m_texts = other.m_texts;
        m_ends = other.m_ends;
        m_unread = other.m_unread;
        m_heap.reset();
        if (m_unread)
            std::memcpy(room(m_ends.back()), other.bytes(), m_ends.back());
        return *this;
    }

    // The record's texts by number; a null one is not sent (its text is a
    // null QString).
    void setWire(std::initializer_list<const std::string*> wire)
    {
        Q_ASSERT(wire.size() == std::size_t(Count));
        const std::string* const* text = wire.begin();
        std::size_t size = 0;
        for (int i = 0; i < Count; ++i)
            size += text[i] ? text[i]->size() : 0;
        // A reply is bounded far below 4 GiB.
        Q_ASSERT(size < std::numeric_limits<quint32>::max());
        m_heap.reset();
        char* to = room(size);
        quint32 end = 0;
        m_unread = 0;
        for (int i = 0; i < Count; ++i) {
            if (text[i]) {
                std::memcpy(to + end, text[i]->data(), text[i]->size());
                end += quint32(text[i]->size());
                m_unread |= 1u << i;
            }
            m_ends[std::size_t(i)] = end;
        }
    }

    template <QString (*Convert)(const std::string&)>
    const QString& text(int i) const
    {
        const quint32 bit = 1u << i;
        if (m_unread & bit) {
            const quint32 begin = i > 0 ? m_ends[std::size_t(i - 1)] : 0;
            m_texts[std::size_t(i)] = Convert(std::string(bytes() + begin, m_ends[std::size_t(i)] - begin));
            letGoOf(bit);
        }
        return m_texts[std::size_t(i)];
    }

    void set(int i, QString text)
    {
        m_texts[std::size_t(i)] = std::move(text);
        letGoOf(1u << i);
    }

private:
    // Room for texts of `size` bytes: within the object where they fit.
    char* room(std::size_t size)
    {
        if (size <= sizeof m_inline)
            return m_inline;
        m_heap.reset(new char[size]);
        return m_heap.get();
    }
    const char* bytes() const { return m_heap ? m_heap.get() : m_inline; }
    void letGoOf(quint32 bit) const
    {
        m_unread &= ~bit;
        if (!m_unread)
            m_heap.reset();
    }

    static_assert(Count > 0 && Count < 32, "a text's bit in m_unread");
    mutable std::array<QString, std::size_t(Count)> m_texts;
    // Where each text ends among the bytes.
    std::array<quint32, std::size_t(Count)> m_ends{};
    // A bit for each text not read yet.
    mutable quint32 m_unread = 0;
    mutable std::unique_ptr<char[]> m_heap;
    // A connection's texts are mostly a few names and addresses.
    char m_inline[96];
};

// A text field of a connection's class, as QV_FIELD makes one, kept as text
// `index` of the class's QLazyWireTexts `texts`, converted by `convert`.
#define QV_WIRE_TEXT_FIELD(name, setter, texts, index, convert)                                          \
public:                                                                                                  \
    const QString& name() const { return texts.text<convert>(index); }                                   \
    void setter(QString value) { texts.set(index, std::move(value)); }                                   \
                                                                                                         \
private:                                                                                                 \
    static_assert(true, "")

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
    QRefilledList<T> refill(const std::vector<Record>& answer, const QList<Item>& shown)
    {
        // A reply is bounded far below 2^32 records; indexes are counted in
        // 32 bits.
        Q_ASSERT(answer.size() < std::numeric_limits<quint32>::max());
        const std::size_t count = answer.size();
        m_answerIds.clear();
        m_answerIds.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            m_answerIds.push_back(std::uint64_t(quint32(Hooks::key(answer[i]))) << 32 | i);
        // The same ids in the same order as the last answer: in the same
        // order once sorted.
        if (m_answerIds != m_lastAnswerIds)
            sortConnectionIds(m_answerIds, m_ids, m_sortRoom);
        m_lastAnswerIds.swap(m_answerIds);

        // The new list of known connections, in the order of the ids, made
        // in one walk beside the old one.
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
            const Record& record = answer[index];
            const std::int64_t started = Hooks::started(record);
            while (old != oldEnd && old->slot < slot)
                ++old;
            const quint32 row = quint32(m_next.size());
            Known& known = m_next.emplace_back();
            known.slot = slot;
            known.started = started;
            if (old != oldEnd && old->slot == slot && old->started == started) {
                known.entry.swap(old->entry);
                known.changed = Hooks::assign(*known.entry, record);
                ++old;
            } else {
                known.entry = Hooks::convert(record);
                known.changed = kAllColumns;
            }
            Hooks::index(*known.entry) = row;
            m_rowOfRecord[index] = row;
        }
        m_known.swap(m_next);
        // The connections the answer no longer holds.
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
        for (int row = 0; row < shown.size(); ++row) {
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
};

} // namespace veltrano::data
