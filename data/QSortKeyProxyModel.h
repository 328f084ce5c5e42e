#pragma once

// A QSortFilterProxyModel that reads each source row's sort value once per
// sort instead of twice per comparison. Sorting n rows asks the source for
// data() about 2 n log2 n times and compares QVariant copies; here each row's
// value (sort column, sort role) is read on first use and kept until the
// source changes in any way, and values of the same plain type (text, whole
// number, floating point) are compared in place.
//
// The order is QSortFilterProxyModel's own: the same comparison (an invalid
// value after every valid one, the case sensitivity and locale awareness
// set on the proxy), the same stable sort. Pairs of values this class does
// not compare itself (dates, mixed types, locale-aware texts) go to the
// base class's lessThan.
//
// A subclass that overrides lessThan sorts as it says; it may call this
// class's lessThan for the default order.
//
// When every row holds the same value in the sort column, the stable sort
// keeps the rows' order: once all values are read and found equal, the
// remaining comparisons answer at once. Over a flat source, an ascending
// sort by such a column (an icon column's empty text) is not made at all:
// the proxy shows the source's order (its sortColumn() is -1 then), and
// sorts by the column as soon as a change of the source, or of the sort
// role, brings a second value into it.

#include <QSortFilterProxyModel>
#include <QVariant>
#include <QVector>

namespace veltrano::data {

class QSortKeyProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit QSortKeyProxyModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // The kept value of a source index's row in the sort column; null when
    // the row lies outside the source.
    const QVariant* sortValue(const QModelIndex& index) const;
    void forgetSortValues() const;
    // Whether every row of a flat source holds one value in `column` (sort
    // role): a sort by it ascending keeps the source's order.
    bool oneValueIn(int column) const;
    // After a change of the source or the sort role: the sort asked for is
    // made once the column holds a second value.
    void sortWhenNoLongerOneValue();

    mutable QVector<QVariant> m_values;
    mutable QVector<bool> m_read;
    // How many rows' values are kept, and whether two of them differ (in
    // type or value). Once every row is read and none differs, no row sorts
    // before another: a column of one value (an icon column's empty text)
    // leaves the rows in the order they have, without comparing.
    mutable int m_readCount = 0;
    mutable int m_firstRead = -1;
    mutable bool m_mixed = false;
    mutable int m_column = -1;
    // The source is a table or a list model: its indexes have no parent.
    bool m_flatSource = false;
    mutable int m_role = -1;
    // The sort asked for, while the proxy keeps the source's order because
    // the column holds one value; -1 otherwise.
    int m_askedColumn = -1;
    Qt::SortOrder m_askedOrder = Qt::AscendingOrder;
    QList<QMetaObject::Connection> m_sourceConnections;
};

} // namespace veltrano::data
