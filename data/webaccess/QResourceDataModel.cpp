/*
 * Answers the table's questions about one resource: the icon pixmap for the decoration role, cell
 * text for the display role, and the resource itself or its time stamp for the two custom roles.
 * Every other role gets an empty QVariant. QResourceDataFilterProxyModel is set up with
 * MarkerRole, so the time stamp returned here is what it receives.
 */
#include "webaccess/QResourceDataModel.h"

#include "QDataDisplay.h"

#include "webaccess/QResourceIcon.h"

#include <QPaintDevice>

namespace veltrano::data::rdwebaccess {

QVariant QResourceDataModel::itemData(const QResourceDataPtr& resource, const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DecorationRole:
        if (index.column() != 0)
            return QVariant();
        // A widget is a paint device; this library does not link the widgets.
        if (const auto* device = dynamic_cast<const QPaintDevice*>(QObject::parent()))
            return resourceIconPixmap(*resource, device->devicePixelRatioF());
        return resourceIconPixmap(*resource, 1.0);
    case Qt::DisplayRole:
        // Column 0 falls to the default and has no text, since its cell holds only the icon.
        switch (index.column()) {
        case 1:
            return shownInCell(resource->title());
        case 2:
            // Any non-zero type reads as a remote app, so 1 and 2 look alike here.
            return resource->type() != 0 ? tr("Remote App") : tr("Desktop");
        case 3:
            return shownInCell(resource->accessControl(), QStringLiteral(";"));
        case 4: {
            const QString& folder = resource->folder();
            // Only one leading slash is dropped: "/Office/Tools" becomes "Office/Tools", while
            // "//a" becomes "/a".
            return shownInCell(folder.startsWith(QLatin1Char('/')) ? folder.mid(1) : folder);
        }
        default:
            return QVariant();
        }
    // This role and the next ignore the column, so any index of the row will do.
    case ResourceRole:
        return QVariant::fromValue(resource);
    case MarkerRole:
        return QVariant::fromValue(resource->lastUpdated());
    default:
        return QVariant();
    }
}

QString QResourceDataModel::headerTitle(int section) const
{
    switch (section) {
    case 0:
        return tr("Icon");
    case 1:
        return tr("Title");
    case 2:
        return tr("Type");
    case 3:
        return tr("User / Groups");
    default:
        return tr("Folders");
    }
}

} // namespace veltrano::data::rdwebaccess
