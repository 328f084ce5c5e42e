#pragma once

// Base of the ...FilterProxyModel classes: hides the rows whose change marker
// is below 0 (entries deleted in the console but kept until the next save).
//
//     class QWOLEntryFilterProxyModel : public QMarkerFilterProxyModel {
//         Q_OBJECT
//     public:
//         explicit QWOLEntryFilterProxyModel(QObject* parent = nullptr)
//             : QMarkerFilterProxyModel(QWOLEntryDataModel::MarkerRole, parent) {}
//     };
//
// A row is accepted when data(source row, column 0, marker role) read as a
// signed 64-bit number is 0 or more. A marker of -1 carried as an unsigned
// 64-bit value reads as -1; an answer that is no number counts as 0. Nothing
// else is filtered; sorting is QSortKeyProxyModel's (QSortFilterProxyModel's
// order, each row's value read once).

#include "QSortKeyProxyModel.h"

namespace veltrano::data {

class QMarkerFilterProxyModel : public QSortKeyProxyModel {
    Q_OBJECT

public:
    explicit QMarkerFilterProxyModel(int markerRole, QObject* parent = nullptr);

    int markerRole() const { return m_markerRole; }

    // The marker as read from a role value (see above).
    static qint64 markerValue(const QVariant& value);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int m_markerRole;
};

} // namespace veltrano::data
