#include "QSortedConnectionModels.h"

#include "QDataDisplay.h"

namespace veltrano::data {

QSortKey connectionSortKey(int column, qint32 connectionID, const QString& userName, const QString& clientAddress,
                           qint64 connectedOnSeconds, qint64 duration, qint64 idleTime)
{
    switch (column) {
    case 0:
        return QSortKey(static_cast<qint64>(static_cast<uint>(connectionID)));
    case 1:
        return QSortKey(userName);
    case 2:
        return QSortKey(withoutMappedIpv4Prefix(clientAddress));
    case 3:
        return QSortKey(connectedOnSeconds);
    case 4:
        return QSortKey(duration);
    case 5:
        return QSortKey(idleTime);
    default:
        return QSortKey();
    }
}

namespace {

// What a connection's texts are read as where the sort column is another:
// a text is made from the wire only when first read (QSharedWireTexts), and
// a sort by id reads none.
const QString kTextOfAnotherColumn;

} // namespace

QSortKey rdgateway::QSortedClientStatisticsModel::entrySortKey(const QClientStatisticPtr& s, int column) const
{
    return connectionSortKey(column, s->connectionID(), column == 1 ? s->userName() : kTextOfAnotherColumn,
                             column == 2 ? s->clientIP() : kTextOfAnotherColumn, s->connectedOnSeconds(),
                             s->connectionDuration(), s->inactiveDuration());
}

QSortKey rdwebclient::QSortedProxyStatisticModel::entrySortKey(const QProxyStatisticPtr& s, int column) const
{
    return connectionSortKey(column, s->connectionID(), column == 1 ? s->userName() : kTextOfAnotherColumn,
                             column == 2 ? s->clientComputer() : kTextOfAnotherColumn, s->connectedOnSeconds(),
                             s->connectionDuration(), s->inactivityDuration());
}

} // namespace veltrano::data
