/*
 * Decides for each source row whether it stays visible: filterAcceptsRow fetches the marker from
 * the source model, markerValue turns it into a signed number, and its sign settles the answer.
 */
#include "QMarkerFilterProxyModel.h"

namespace veltrano::data {

QMarkerFilterProxyModel::QMarkerFilterProxyModel(int markerRole, QObject* parent)
    : QSortKeyProxyModel(parent)
    , m_markerRole(markerRole)
{
}

qint64 QMarkerFilterProxyModel::markerValue(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::ULongLong:
        return static_cast<qint64>(value.toULongLong());
    default: {
        bool ok = false;
        const qint64 marker = value.toLongLong(&ok);
        // An invalid QVariant, as from a row without a marker, ends as 0 here, so its row stays
        // visible.
        return ok ? marker : 0;
    }
    }
}

bool QMarkerFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source)
        return false;
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    return markerValue(source->data(index, m_markerRole)) >= 0;
}

} // namespace veltrano::data
