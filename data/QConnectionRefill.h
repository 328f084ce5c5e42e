#pragma once

// The refill of a monitoring table in place: a table refreshed every few
// seconds shows mostly the same connections each time, with a few counters
// moved on. QConnectionRefill keeps the object of every connection it made
// and, for each answer of the server, assigns to the object of a connection
// already known only the counters that changed; only a connection not seen
// before is converted (its texts made). What it answers (QRefilledList) is
// laid out for QSelfSortingModel::refill: the connections the table already
// shows, in the order it shows them, then the new ones.
//
// A connection is the same across answers by its key and its texts (user,
// target, addresses, countries): a key the server gives again to another
// connection (an id used again) makes a new object with the new texts.
// Connections the answer no longer holds are let go of; a key that comes
// twice in one answer gives two rows, the second converted on its own.

#include <QList>
#include <QtGlobal>
#include <QSharedPointer>
#include <QVector>

#include <cstdint>
#include <unordered_map>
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


// What a refill in place answers: `list` holds first the entries the table
// already showed, in the order it showed them (`shownRows`: the row each of
// them had), then the entries it did not show yet; `changedColumns` has, for
// each entry of `list`, a bit for every column whose value changed since it
// was shown (every bit for an entry not shown yet).
template <typename T>
struct QRefilledList {
    // A vector: the list of a tick is read once, and a QList would make a
    // node for every entry.
    QVector<QSharedPointer<T>> list;
    QVector<int> shownRows;
    QVector<quint32> changedColumns;
};

// Every column of a row (a new row, or one whose every value may differ).
constexpr quint32 kAllColumns = ~quint32(0);

// Keeps the connections of one table across refills. `Key` is the wire key
// (a std::string, a number) and `Identity` what else tells one connection
// from another one with the same key (its wire texts). The concrete
// statistics class gives, as static functions of `Hooks`:
//   Key key(const Record&);
//   Identity identity(const Record&);
//   bool sameConnection(const Identity&, const Record&);
//   QSharedPointer<T> convert(const Record&);
//   quint32 assign(T&, const Record&);   // the counters that changed, as columns
// Only one thread uses an object at a time.
template <typename T, typename Record, typename Key, typename Identity, typename Hooks>
class QConnectionRefill {
public:
    using Item = QSharedPointer<T>;

    // The rows of `answer` for a table that shows `shown`, as described
    // above. The table's entries that the answer holds are updated in place.
    QRefilledList<T> refill(const std::vector<Record>& answer, const QList<Item>& shown)
    {
        ++m_tick;
        QRefilledList<T> result;
        // Per answer record: its known connection, or null for one of a key
        // repeated in the answer (converted on its own).
        std::vector<Known*> rows(answer.size(), nullptr);
        std::vector<Item> extras;
        std::size_t seen = 0;
        for (std::size_t i = 0; i < answer.size(); ++i) {
            const Record& record = answer[i];
            auto found = m_known.find(Hooks::key(record));
            if (found != m_known.end() && found->second.tick == m_tick)
                continue; // the key came before in this answer
            if (found == m_known.end()) {
                found = m_known.emplace(Hooks::key(record), Known()).first;
            } else if (!Hooks::sameConnection(found->second.identity, record)) {
                // Another connection under a known key.
                m_byEntry.erase(found->second.entry.data());
                found->second.entry.reset();
            }
            Known& known = found->second;
            if (known.entry) {
                known.changed = Hooks::assign(*known.entry, record);
            } else {
                known.entry = Hooks::convert(record);
                known.identity = Hooks::identity(record);
                known.changed = kAllColumns;
                m_byEntry[known.entry.data()] = &known;
            }
            known.tick = m_tick;
            rows[i] = &known;
            ++seen;
        }
        // The connections the answer no longer holds.
        if (m_known.size() > seen) {
            for (auto it = m_known.begin(); it != m_known.end();) {
                if (it->second.tick != m_tick) {
                    m_byEntry.erase(it->second.entry.data());
                    it = m_known.erase(it);
                } else {
                    ++it;
                }
            }
        }

        result.list.reserve(static_cast<int>(answer.size()) + 1);
        result.shownRows.reserve(shown.size());
        result.changedColumns.reserve(static_cast<int>(answer.size()));
        // The shown entries that stay, in their order.
        for (int row = 0; row < shown.size(); ++row) {
            const auto found = m_byEntry.find(shown.at(row).data());
            if (found == m_byEntry.end() || found->second->placed == m_tick)
                continue;
            Known& known = *found->second;
            known.placed = m_tick;
            result.list.append(known.entry);
            result.shownRows.append(row);
            result.changedColumns.append(known.changed);
        }
        // Then the others, in the answer's order.
        for (std::size_t i = 0; i < answer.size(); ++i) {
            if (Known* known = rows[i]) {
                if (known->placed == m_tick)
                    continue;
                known->placed = m_tick;
                result.list.append(known->entry);
            } else {
                result.list.append(Hooks::convert(answer[i]));
            }
            result.changedColumns.append(kAllColumns);
        }
        return result;
    }

    // Forgets every connection (the session ended).
    void clear()
    {
        m_known.clear();
        m_byEntry.clear();
    }

    std::size_t size() const { return m_known.size(); }

private:
    struct Known {
        Item entry;
        Identity identity;
        quint32 changed = 0;
        std::uint64_t tick = 0;
        std::uint64_t placed = 0;
    };

    std::unordered_map<Key, Known> m_known;
    std::unordered_map<const T*, Known*> m_byEntry;
    std::uint64_t m_tick = 0;
};

} // namespace veltrano::data
