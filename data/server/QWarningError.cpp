/*
 * Answers the warnings list's data requests: the display role gives the message, the custom roles
 * the type, the target page or the whole finding.
 */
#include "server/QWarningError.h"

#include "QDataDisplay.h"

namespace veltrano::data {

QVariant QWarningErrorModel::itemData(const QWarningErrorPtr& warning, const QModelIndex&, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return shownInCell(warning->text());
    case TypeRole:
        return static_cast<int>(warning->type());
    case WarningRole:
        return QVariant::fromValue(warning);
    case SettingsTargetRole:
        // Cast so that the variant holds a quint32, not the field's qint32.
        return QVariant::fromValue(static_cast<quint32>(warning->settingsTarget()));
    default:
        return QVariant();
    }
}

} // namespace veltrano::data
