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

#include <QSortFilterProxyModel>
#include <QVariant>
#include <QVector>

namespace veltrano::data {

class QSortKeyProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit QSortKeyProxyModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // The kept value of a source index's row in the sort column; null when
    // the row lies outside the source.
    const QVariant* sortValue(const QModelIndex& index) const;
    void forgetSortValues() const;

    mutable QVector<QVariant> m_values;
    mutable QVector<bool> m_read;
    mutable int m_column = -1;
    mutable int m_role = -1;
    QList<QMetaObject::Connection> m_sourceConnections;
};

} // namespace veltrano::data
