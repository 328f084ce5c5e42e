#pragma once

// The refill of a monitoring table in place: a table refreshed every few
// seconds shows mostly the same connections each time, with a few counters
// moved on. QConnectionRefill keeps the object of every connection it made
// and, for each answer of the server, assigns to the object of a connection
// already known only the counters that changed; only a connection not seen
// before is converted (its texts kept as the wire sent them, made when first
// read: QSharedWireTexts.h). What it answers (QRefilledList) is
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

#include <QList>
#include <QtGlobal>
#include <QSharedPointer>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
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
    // The connections the answer no longer holds, as the refill let go of
    // them: whoever takes the rows lets go of these where it likes (the
    // table's model hands them on with the rows it removed), so that the
    // thread that shows the table does not visit each of them to do so.
    QVector<Item> ended;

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

// The hooks (below) of a statistics class T whose wire record tells its
// connection by `connectionID` and `connectedOn`, converted by
// T::fromThrift, its object keeping the refill's number in m_refillIndex (T
// makes them its friend). The class's own hooks add its Counters, counters
// and assign. Defined here, made where the refill is (QConnectionRefill is
// instantiated once, in the refill's own source): put in the refill's loops,
// not called for every record.
template <typename T, typename Record>
struct QWireConnectionHooks {
    static qint32 key(const Record& record) { return record.connectionID; }
    // When the connection started (as the wire gives it): what tells two
    // connections with the same id apart.
    static std::int64_t started(const Record& record) { return record.connectedOn; }
    static QSharedPointer<T> convert(const Record& record) { return T::fromThrift(record); }
    static quint32& index(T& entry) { return entry.m_refillIndex; }
    // Asks the processor for the bytes of the record's texts that lie
    // outside it, some steps before the record is converted.
    static void fetchTexts(const Record&) {}
    // Whether the objects of ended connections come back to the refill
    // once nothing holds them, and are made over for new ones (reuse),
    // instead of new objects.
    static constexpr bool kReusesObjects = false;
};

// The objects of a refill's ended connections, handed back to it by their
// last owner, whichever thread lets go of it (the deleter of the
// QSharedPointer that owns it: own()), for the refill to make over for new
// connections instead of making new objects. An object comes back only once
// no QSharedPointer holds it (a QWeakPointer to it is null from then on):
// one made over is held by nothing else. At most `keep` (setKeep()) wait to
// be taken; any other object handed back, and every one once the refill is
// gone, is deleted.
template <typename T>
class QReturnedObjects {
public:
    QReturnedObjects() = default;
    QReturnedObjects(const QReturnedObjects&) = delete;
    QReturnedObjects& operator=(const QReturnedObjects&) = delete;
    ~QReturnedObjects() { clear(); }

    // `object`, new or taken, owned by a QSharedPointer that hands it back.
    QSharedPointer<T> own(T* object) const { return QSharedPointer<T>(object, HandBack{m_shelf}); }

    void setKeep(std::size_t keep)
    {
        const std::lock_guard<std::mutex> guard(m_shelf->lock);
        m_shelf->keep = keep;
    }
    // The object handed back last, or null.
    T* take()
    {
        const std::lock_guard<std::mutex> guard(m_shelf->lock);
        if (m_shelf->objects.empty())
            return nullptr;
        T* object = m_shelf->objects.back();
        m_shelf->objects.pop_back();
        return object;
    }
    // Deletes every object handed back, and those handed back later until
    // setKeep().
    void clear()
    {
        std::vector<T*> objects;
        {
            const std::lock_guard<std::mutex> guard(m_shelf->lock);
            objects.swap(m_shelf->objects);
            m_shelf->keep = 0;
        }
        for (T* object : objects)
            delete object;
    }

private:
    // Shared by the refill and the deleter of every object it made: the
    // last of them deletes it.
    struct Shelf {
        std::mutex lock;
        std::vector<T*> objects;
        std::size_t keep = 0;
    };
    struct HandBack {
        std::shared_ptr<Shelf> shelf;
        void operator()(T* object) const
        {
            {
                const std::lock_guard<std::mutex> guard(shelf->lock);
                if (shelf->objects.size() < shelf->keep) {
                    shelf->objects.push_back(object);
                    return;
                }
            }
            delete object;
        }
    };

    std::shared_ptr<Shelf> m_shelf = std::make_shared<Shelf>();
};

// Keeps the connections of one table across refills. The concrete
// statistics class gives, as static functions of `Hooks`:
//   qint32 key(const Record&);                 // the connection's id
//   std::int64_t started(const Record&);       // when it started, as the wire says
//   QSharedPointer<T> convert(const Record&);
//   struct Counters;                           // what a record of a known connection moves on
//   Counters counters(const Record&);
//   quint32 assign(T&, const Counters&);       // the counters that changed, as columns
//   quint32& index(T&);                        // a number the object keeps for the refill
//   bool kReusesObjects;                       // and where it is true:
//   void reuse(T&, const Record&);             // a new or ended object made as convert makes it
// Only one thread uses an object at a time. The passes of a refill are
// defined in QConnectionRefillPasses.h, which only the source that makes
// the refill of a class includes.
template <typename T, typename Record, typename Hooks>
class QConnectionRefill {
public:
    using Item = QSharedPointer<T>;

    // The rows of `answer` for a table that shows `shown`, as described
    // above. The table's entries that the answer holds are updated in place.
    QRefilledList<T> refill(const std::vector<Record>& answer, const QList<Item>& shown);

    // Forgets every connection (the session ended).
    void clear();

    std::size_t size() const { return m_known.size(); }

private:
    struct Known {
        // (id << 32) | the rank among the answer's records of that id.
        std::uint64_t slot = 0;
        std::int64_t started = 0;
        Item entry;
        quint32 changed = 0;
        bool placed = false;
        // Made from its record by this refill (not one of the last answer).
        bool made = false;
        // The table's copy of a made one's entry, taken as it is made (its
        // owner count is then in the cache), handed on in its row.
        Item handed;
    };

    // The passes of refill, in their order.
    // Each record's id (with its index), start and counters, read in the
    // answer's order, in one pass (the records are read once, as memory
    // has them); the ids sorted (ids()).
    void readAnswer(const std::vector<Record>& answer);
    // The known connections of this answer, in the order of the ids, made
    // in one walk beside the last ones: each record matched with the object
    // of its connection, if known, by numbers alone (m_known, m_rowOfRecord).
    void matchKnown();
    // Each new connection, in the order of the ids, converted from its
    // record.
    void convertNew(const std::vector<Record>& answer);
    // The shown entries that stay, in the order the table shows them, into
    // `rows`, each given its counters as it is taken (read from those read
    // from the answer, its record not read again): the object is visited
    // once a refill. Answers how many.
    int takeShown(const QList<Item>& shown, QRefilledList<T>& rows);
    // The other connections, in the answer's order, after the `made` ones
    // (a known one not shown given its counters here).
    void takeFresh(QRefilledList<T>& rows, int made);
    // The counters of the known connection k, from its record's, and its
    // number; answers the columns that changed.
    quint32 assignKnown(std::size_t k, T& entry);

    // A new connection's object: one that came back (m_returned) made over
    // for it, else a new one. The refill lets go of one it kept first
    // (m_reusable): where it was the last owner, that object comes back
    // then, on this thread, and is the one taken.
    Item makeEntry(const Record& record);

    // The connections of the last answer, by slot.
    std::vector<Known> m_known;
    // The objects of ended connections, come back to be made over
    // (Hooks::kReusesObjects).
    QReturnedObjects<T> m_returned;
    // The entries of the connections that ended at the last refill, kept
    // for new connections of this one: the table that showed them has let
    // go of them by then. Those let go of are null; from m_reusableNext on
    // none is yet.
    std::vector<Item> m_reusable;
    std::size_t m_reusableNext = 0;
    // The objects of the connections that ended at this refill (matchKnown).
    std::vector<Item> m_ended;
    // Kept between refills for their room only.
    std::vector<Known> m_next;
    // The ids of this answer and of the last one in the answer's order,
    // and the last one's sorted.
    std::vector<std::uint64_t> m_answerIds;
    std::vector<std::uint64_t> m_lastAnswerIds;
    std::vector<std::uint64_t> m_ids;
    std::vector<std::uint64_t> m_sortRoom;
    // The ids of this answer came in order: the sorted ids are
    // m_lastAnswerIds, m_ids not made.
    bool m_idsInAnswer = false;
    const std::vector<std::uint64_t>& ids() const { return m_idsInAnswer ? m_lastAnswerIds : m_ids; }
    std::vector<quint32> m_rowOfRecord;
    // Where each connection of the last answer (by the number its object
    // keeps) is in this one; kGone for one that ended.
    std::vector<quint32> m_movedTo;
    static constexpr quint32 kGone = ~quint32(0);
    // When each record of this answer started, and its counters, in the
    // answer's order.
    std::vector<std::int64_t> m_started;
    std::vector<typename Hooks::Counters> m_counters;
    // The same counters in the order of the ids (of m_known), where the ids
    // did not come in order (m_idsInAnswer: m_counters are in that order).
    std::vector<typename Hooks::Counters> m_knownCounters;
    // The new connections' known rows (matchKnown, for convertNew), then
    // the rows takeFresh takes; kept for their room only.
    std::vector<quint32> m_freshRows;
};

} // namespace veltrano::data
