#pragma once

// Keeping the selection of a table across a refill of its model: one rule
// for every list (KeptSelection).

#include "KeyedHash.h"
#include "rowactions.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QVector>

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace veltrano::gui {

// Selects exactly the rows at these positions of the view's model, in one
// change of the selection (positions past the rows it has are left out).
// `current` becomes the current row when it is among them, else the first
// of them. With no row left, the selection is cleared and the current row
// stays where it is.
void selectRows(QAbstractItemView* view, const QList<int>& rows, int current = -1);

// What the rows selected before a refill are found by after it.
enum class Reselect {
    // The entries they showed (KeptSelection).
    ByEntry,
    // Their positions as the view showed them: the rows with the same
    // numbers are selected, whatever entries the refill put there. For the
    // lists whose rows follow their places: an entry edited so that the
    // sort moves it leaves its place selected.
    ByPosition,
};

// A hash of an entry's parts, for the equal entries of
// KeptSelection::selectAgain: each part's keyed hash (KeyedHash.h; a seeded
// qHash gives texts of one length and one CRC one hash under every seed),
// mixed from `seed` on.
template <typename... Parts>
uint entryHash(uint seed, const Parts&... parts)
{
    quint64 hash = seed;
    ((hash ^= data::keyedHash(parts) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2)), ...);
    return uint(hash ^ (hash >> 32));
}

namespace detail {

// What the rule by entry needs of the entries, whatever their type: a hash
// of an entry's value (entryHash) and its type's ==, for the entries given
// as addresses.
class EntryEquality
{
public:
    virtual uint hash(const void* entry, uint seed) const = 0;
    virtual bool equal(const void* a, const void* b) const = 0;

protected:
    ~EntryEquality() = default;
};

// The part of KeptSelection that does not depend on the model's type.
class KeptSelectionBase
{
protected:
    KeptSelectionBase(QAbstractItemView* view, Reselect rule)
        : m_view(view)
        , m_rule(rule)
    {
    }

    // Whether the view shows `model` (through `proxy`, when given).
    bool showsModel(const QAbstractProxyModel* proxy, const QAbstractItemModel* model) const;
    // By position: the view's selected rows and its current row.
    void keepPositions();
    // By entry: the selected rows of the model, those of them at which
    // `holds` says there is an entry, with an index the model moves with its
    // entry (`follow`), and the current one among them. False when none is
    // selected.
    template <typename Holds>
    bool keepRows(const QAbstractProxyModel* proxy, const QAbstractItemModel* model, bool follow, Holds holds)
    {
        for (const int row : selectedModelRows(proxy)) {
            if (holds(row))
                keepRow(model, row, follow);
        }
        return keepCurrent(proxy);
    }
    // The rows of the model selected now, in the view's order.
    QList<int> selectedModelRows(const QAbstractProxyModel* proxy) const;
    void keepRow(const QAbstractItemModel* model, int row, bool follow);
    bool keepCurrent(const QAbstractProxyModel* proxy);

    // By entry, after the refill: the addresses of the entries of each row
    // of the list before and now (null where a row holds none). `sameObject`:
    // an entry at the same address is the same entry (shared entries);
    // `equality` (may be null) tells equal entries.
    void entriesAgain(const QAbstractProxyModel* proxy, const QAbstractItemModel* model,
                      const QVector<const void*>& was, const QVector<const void*>& now, bool sameObject,
                      const EntryEquality* equality) const;
    // By position, after the refill.
    void positionsAgain() const { select(m_rows, m_currentRow); }
    bool hasKeptEntries() const { return !m_selected.isEmpty(); }

private:
    void equalAgain(const QVector<const void*>& was, const QVector<const void*>& now, QVector<int>& wanted,
                    std::vector<bool>& taken, const EntryEquality& equality) const;
    // Selects `rows` (of the view's model) with `current` current, unless
    // exactly they are selected already.
    void select(const QList<int>& rows, int current) const;

protected:
    QAbstractItemView* m_view;
    Reselect m_rule;

private:
    // By position: the view's rows and its current row.
    QList<int> m_rows;
    int m_currentRow = -1;
    // By entry: the rows of the list before the refill selected, the current
    // one of them (or -1), and for each an index the model moves with its
    // entry where it can.
    QVector<int> m_selected;
    int m_current = -1;
    QVector<QPersistentModelIndex> m_moved;
};

// The entries of a model for the rule by entry: the shared objects of a
// model of shared entries (QSharedListModelBase: Model::List), or the values
// of a model of plain values that `keptValues(const Model&)` (found beside
// the model's type) gives. Other models keep positions only.
template <typename Model, typename = void>
struct KeptEntries {
    static constexpr bool kByEntry = false;
};

template <typename Model>
struct KeptEntries<Model, std::void_t<typename Model::List>> {
    static constexpr bool kByEntry = true;
    // An entry's address names it: a refill hands the same objects again.
    static constexpr bool kSameObject = true;
    using List = typename Model::List;
    using Entry = typename List::value_type::value_type;
    static List of(const Model& model) { return model.list(); }
    static bool holds(const List& list, int row) { return row >= 0 && row < list.size() && list.at(row); }
    static const void* at(const List& list, int row) { return list.at(row).data(); }
    static const Entry& value(const void* entry) { return *static_cast<const Entry*>(entry); }
};

template <typename Model>
struct KeptEntries<Model, std::enable_if_t<!std::is_void_v<decltype(keptValues(std::declval<const Model&>()))>>> {
    static constexpr bool kByEntry = true;
    // Values have no identity: equal values are the entries.
    static constexpr bool kSameObject = false;
    using List = decltype(keptValues(std::declval<const Model&>()));
    using Entry = typename List::value_type;
    static List of(const Model& model) { return keptValues(model); }
    static bool holds(const List& list, int row) { return row >= 0 && row < list.size(); }
    static const void* at(const List& list, int row) { return &list.at(row); }
    static const Entry& value(const void* entry) { return *static_cast<const Entry*>(entry); }
};

template <typename Entries, bool = Entries::kByEntry>
struct KeptList {
    using type = std::nullptr_t;
};

template <typename Entries>
struct KeptList<Entries, true> {
    using type = typename Entries::List;
};

} // namespace detail

// The selection of `view` kept across a refill of its model: made before
// the refill, with the rule of the list; selectAgain after it. The view
// shows `model` through `proxy`, or directly when `proxy` is null; nothing
// is kept while the view shows neither (before the first fill).
//
// By entry, each entry selected before is selected again on the row of:
//  1. the same entry (the shared objects of the context's cache, which a
//     refill hands to the model again, also one edited in place);
//  2. else the row the model moved its index to (a model whose entries have
//     a key follows the key, entries sharing one keeping their places among
//     its rows: QSharedListModelBase::setList);
//  3. else, for a list that tells equal entries (`equalHash` given; always
//     for a model of plain values), an entry equal to it, as a reload
//     brings them: of equal entries, the n-th in the old list takes the
//     n-th in the new one;
//  4. else no row: never another entry that took its row number.
// No row is taken twice. By position, the same row numbers (those past the
// new rows are left out).
//
// The row that was current stays current where it is selected again, else
// the first row selected again does. Where the refill already left exactly
// those rows selected, the selection is left as it is; otherwise it is
// replaced in one change. Each step is one pass over each list; equal
// entries are found through a keyed hash, so that a server's entries cannot
// all meet in one bucket. What does not depend on the entries' type is in
// keptselection.cpp.
template <typename Model>
class KeptSelection : private detail::KeptSelectionBase
{
    using Entries = detail::KeptEntries<Model>;

public:
    KeptSelection(QAbstractItemView* view, const QAbstractProxyModel* proxy, const Model* model, Reselect rule)
        : KeptSelectionBase(view, rule)
    {
        if (!model || !showsModel(proxy, model))
            return;
        if constexpr (Entries::kByEntry) {
            if (rule == Reselect::ByEntry) {
                auto list = Entries::of(*model);
                if (keepRows(proxy, model, Entries::kSameObject,
                             [&list](int row) { return Entries::holds(list, row); }))
                    m_list = std::move(list);
                return;
            }
        }
        keepPositions();
    }

    // Selects the rows kept again in the refilled model. `equalHash(entry,
    // seed)` hashes an entry's value (entryHash), and its type's == tells
    // equal entries; without it, an entry of shared entries is found by
    // itself or its key only. A model of plain values needs none: its
    // values are hashed with the keyed hash.
    template <typename EqualHash = std::nullptr_t>
    void selectAgain(const QAbstractProxyModel* proxy, const Model* model, EqualHash equalHash = nullptr) const
    {
        if (!model)
            return;
        if constexpr (Entries::kByEntry) {
            if (m_rule == Reselect::ByEntry) {
                entriesAgain(proxy, model, equalHash);
                return;
            }
        }
        Q_UNUSED(equalHash)
        Q_UNUSED(proxy)
        positionsAgain();
    }

private:
    template <typename EqualHash>
    void entriesAgain(const QAbstractProxyModel* proxy, const Model* model, EqualHash equalHash) const
    {
        using Entry = typename Entries::Entry;
        QVector<const void*> was;
        QVector<const void*> now;
        const auto list = Entries::of(*model);
        // The entries' addresses, only where there is something to find.
        if (hasKeptEntries()) {
            was.reserve(m_list.size());
            for (int row = 0; row < m_list.size(); ++row)
                was.append(Entries::holds(m_list, row) ? Entries::at(m_list, row) : nullptr);
            now.reserve(list.size());
            for (int row = 0; row < list.size(); ++row)
                now.append(Entries::holds(list, row) ? Entries::at(list, row) : nullptr);
        }
        if constexpr (!std::is_same_v<EqualHash, std::nullptr_t>) {
            struct Equality final : detail::EntryEquality {
                explicit Equality(const EqualHash& hashOf)
                    : hashOf(hashOf)
                {
                }
                uint hash(const void* entry, uint seed) const override { return hashOf(Entries::value(entry), seed); }
                bool equal(const void* a, const void* b) const override
                {
                    return Entries::value(a) == Entries::value(b);
                }
                const EqualHash& hashOf;
            } equality(equalHash);
            KeptSelectionBase::entriesAgain(proxy, model, was, now, Entries::kSameObject, &equality);
        } else if constexpr (!Entries::kSameObject) {
            const auto hashOf = [](const Entry& entry, uint seed) { return entryHash(seed, entry); };
            entriesAgain(proxy, model, hashOf);
        } else {
            KeptSelectionBase::entriesAgain(proxy, model, was, now, Entries::kSameObject, nullptr);
        }
    }

    // By entry: the list before the refill; its entries stay alive with it,
    // so that no new entry can take the address of one that went.
    typename detail::KeptList<Entries>::type m_list{};
};

} // namespace veltrano::gui
