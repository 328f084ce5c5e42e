/*
 * Shortens texts for the display role only; other roles pass through to the base model.
 */
#include "shownstringlistmodel.h"

#include "QDataDisplay.h"

namespace veltrano::gui {

QVariant ShownStringListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole)
        return QStringListModel::data(index, role);
    const QVariant text = QStringListModel::data(index, Qt::EditRole);
    // An invalid index stays without a value, not an empty text.
    if (!text.isValid())
        return text;
    return veltrano::data::shownInCell(text.toString());
}

} // namespace veltrano::gui
