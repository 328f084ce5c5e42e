#pragma once

// A list model that orders its rows itself, by typed keys, and the sorting
// proxy that hands the view's sort to it.
//
// QSelfSortingModel<Model> (Model a QSharedListModelBase table) keeps its
// rows in the order the view asked for (sort(column, order)): each new list
// is sorted once, by the keys of the sort column (entrySortKey: a number or a
// text), with a stable sort, before the model shows it (Model::setList, which
// keeps the views' selection on its entries); a new sort reorders the rows
// the same way. QSourceSortProxyModel over such a model keeps the model's
// order instead of sorting again through QVariant values.
//
// The order is the one QSortFilterProxyModel gives over the same values:
// numbers by value, texts without regard to case (not locale aware), a row
// without a key after every row with one (before them, descending); equal
// keys in the order the rows came in, ascending and descending alike.

#include "QSortKeyProxyModel.h"

#include <QString>
#include <QVector>

#include <utility>

namespace veltrano::data {

// One row's key in one column.
struct QSortKey {
    enum Kind : quint8 { None, Number, Text };

    QSortKey() = default;
    explicit QSortKey(qint64 value)
        : kind(Number)
        , number(value)
    {
    }
    explicit QSortKey(QString value)
        : kind(Text)
        , text(std::move(value))
    {
    }

    Kind kind = None;
    qint64 number = 0;
    QString text;
};

// Ascending order of two keys, as described above (a number before a text,
// should a column mix them).
bool sortKeyLess(const QSortKey& a, const QSortKey& b);

// The positions of `keys` in the order of a stable sort by them.
QVector<int> sortedPositions(const QVector<QSortKey>& keys, Qt::SortOrder order);

template <typename Model>
class QSelfSortingModel : public Model {
public:
    using typename Model::Item;
    using typename Model::List;
    using Model::Model;

    // The column the rows are ordered by; -1 while they keep the order they
    // came in.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override
    {
        m_sortColumn = column >= 0 && column < this->columnCount() ? column : -1;
        m_sortOrder = order;
        m_keys.clear();
        if (m_sortColumn >= 0 && this->rowCount() > 1)
            Model::setList(sorted(this->list()));
    }

    // Model::setList of the list in the model's order.
    List setList(List list)
    {
        m_keys.clear();
        return Model::setList(sorted(std::move(list)));
    }

    // Shows the rows of a refill in place (QConnectionRefill.h): the entries
    // already shown keep their sort keys unless the sort column's value
    // changed, and while the order stays the rows stay where they are and
    // only the cells that changed are announced (no layout change). Equal
    // keys keep the order they were shown in, new rows after them. Answers
    // the list it replaced (empty when the rows stayed in place).
    template <typename Refilled>
    List refill(Refilled refilled)
    {
        const List& shown = this->list();
        const int count = refilled.list.size();
        const int kept = refilled.shownRows.size();
        const bool keysKept = m_sortColumn >= 0 && m_keys.size() == shown.size();
        const quint32 sortBit = m_sortColumn >= 0 && m_sortColumn < 32 ? 1u << m_sortColumn : 0;
        QVector<QSortKey> keys;
        if (m_sortColumn >= 0) {
            keys.resize(count);
            for (int i = 0; i < count; ++i) {
                const bool same = keysKept && i < kept && !(refilled.changedColumns.value(i) & sortBit);
                if (same)
                    keys[i] = m_keys.at(refilled.shownRows.at(i));
                else if (const Item& entry = refilled.list.at(i))
                    keys[i] = entrySortKey(entry, m_sortColumn);
            }
        }
        // The same rows in the same places, still in order: the changed
        // cells only.
        bool inPlace = count == shown.size() && kept == count && count > 0;
        for (int i = 0; inPlace && i < kept; ++i)
            inPlace = refilled.shownRows.at(i) == i;
        if (inPlace && m_sortColumn >= 0) {
            for (int i = 1; inPlace && i < count; ++i) {
                inPlace = m_sortOrder == Qt::AscendingOrder ? !sortKeyLess(keys.at(i), keys.at(i - 1))
                                                            : !sortKeyLess(keys.at(i - 1), keys.at(i));
            }
        }
        if (inPlace) {
            m_keys = std::move(keys);
            const int columns = this->columnCount();
            const quint32 shownColumns = columns >= 32 ? ~0u : (1u << columns) - 1;
            int first = -1;
            int last = -1;
            for (int i = 0; i < count; ++i) {
                if (refilled.changedColumns.value(i) & shownColumns) {
                    if (first < 0)
                        first = i;
                    last = i;
                }
            }
            if (first >= 0)
                emit this->dataChanged(this->index(first, 0), this->index(last, columns - 1), {});
            return List();
        }
        if (m_sortColumn < 0 || count < 2) {
            m_keys.clear();
            return Model::setList(List(refilled.list.cbegin(), refilled.list.cend()));
        }
        List ordered;
        ordered.reserve(count);
        QVector<QSortKey> orderedKeys;
        orderedKeys.reserve(count);
        for (const int position : sortedPositions(keys, m_sortOrder)) {
            ordered.append(refilled.list.at(position));
            orderedKeys.append(std::move(keys[position]));
        }
        List previous = Model::setList(std::move(ordered));
        m_keys = std::move(orderedKeys);
        return previous;
    }

protected:
    // The key of an entry (never null) in a column.
    virtual QSortKey entrySortKey(const Item& entry, int column) const = 0;

private:
    List sorted(List list) const
    {
        if (m_sortColumn < 0 || list.size() < 2)
            return list;
        QVector<QSortKey> keys(list.size());
        for (int row = 0; row < list.size(); ++row) {
            if (const Item& entry = list.at(row))
                keys[row] = entrySortKey(entry, m_sortColumn);
        }
        List ordered;
        ordered.reserve(list.size());
        for (const int position : sortedPositions(keys, m_sortOrder))
            ordered.append(list.at(position));
        return ordered;
    }

    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // The sort keys of the rows, by row, while they are known (after a
    // refill in place; empty otherwise).
    QVector<QSortKey> m_keys;
};

// A sorting proxy for a model that orders its rows itself: sort() goes to the
// source, and the proxy shows the source's order.
class QSourceSortProxyModel : public QSortKeyProxyModel {
public:
    using QSortKeyProxyModel::QSortKeyProxyModel;

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
};

} // namespace veltrano::data
