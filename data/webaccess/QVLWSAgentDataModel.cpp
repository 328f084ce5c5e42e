#include "webaccess/QVLWSAgentDataModel.h"

#include "QDataDisplay.h"

#include <QBrush>
#include <QColor>

namespace veltrano::data::rdwebaccess {

QVariant QVLWSAgentDataModel::itemData(const QVLWSAgentDataPtr& agent, const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return agent->enabled() ? tr("Yes") : tr("No");
        case 1:
            return shownInCell(agent->host()) + QLatin1Char(':') + QString::number(static_cast<quint32>(agent->port()));
        case 2:
            return shownInCell(agent->username());
        case 3:
            return shownInCell(agent->lastError());
        default:
            return QVariant();
        }
    case Qt::BackgroundRole:
        return agent->lastError().isEmpty() ? QBrush(Qt::white) : QBrush(QColor(255, 50, 50));
    case Qt::ForegroundRole:
        // Dark text on the row's own light or red ground, also beside a
        // dark window whose text is light.
        return QBrush(Qt::black);
    case Qt::ToolTipRole:
        // Why the row is red.
        if (agent->lastError().isEmpty())
            return QVariant();
        return QStringLiteral("<qt>%1</qt>").arg(tr("The last connection to this agent failed: %1")
                                                    .arg(shownInCell(agent->lastError()).toHtmlEscaped()));
    case Qt::AccessibleDescriptionRole:
        // A screen reader tells the error with every cell of the row, as
        // the red tells it to the eye.
        if (agent->lastError().isEmpty())
            return QVariant();
        return tr("The last connection to this agent failed: %1").arg(shownInCell(agent->lastError()));
    case AgentRole:
        return QVariant::fromValue(agent);
    case MarkerRole:
        return QVariant::fromValue(agent->lastUpdated());
    default:
        return QVariant();
    }
}

QString QVLWSAgentDataModel::headerTitle(int section) const
{
    switch (section) {
    case 0:
        return tr("Enabled");
    case 1:
        return tr("Host");
    case 2:
        return tr("connected User");
    default:
        return tr("Last Error");
    }
}

} // namespace veltrano::data::rdwebaccess
