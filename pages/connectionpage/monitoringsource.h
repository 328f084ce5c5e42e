#pragma once

// What the page that adds the Monitoring tab tells it: what differs between
// the services whose sessions it shows. The tab owns the table of sessions
// and its refill (the refills of both services are included here); the
// source fetches the rows, reads the session of a row and acts on a session.

#include "QConnectionRefill.h"
#include "gateway/QClientStatisticRefill.h"
#include "webclient/QProxyStatisticRefill.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

namespace veltrano::gui {

// One session as the details and the actions see it.
struct MonitoredSession {
    // What the server knows the session by (a cookie, an id).
    QVariant key;
    QString userName;
    QString targetComputer;
    // As the server sent it: a flag is shown only for a known country.
    QString targetCountry;
    quint16 targetPort = 0;
    qint64 sentToServer = 0;
    qint64 sentToClient = 0;
};

// The session of a record of either service's connection table: both name
// the user, the target, its country and the bytes each way alike; the key
// and the target's port are the record's own (`key`, `port`). Sent to the
// server is what the service received from the client.
template <typename Record>
MonitoredSession monitoredSession(const Record& record, QVariant key, quint16 port)
{
    MonitoredSession session;
    session.key = std::move(key);
    session.userName = record.userName();
    session.targetComputer = record.targetComputer();
    session.targetCountry = record.countryCodeTarget();
    session.targetPort = port;
    session.sentToServer = record.bytesReceived();
    session.sentToClient = record.byteSent();
    return session;
}

// The service's words and its actions on a session.
struct MonitoringService {
    // Names the timer and the actions ("rdgw" gives "rdgwClientStatisticsTimer",
    // "rdgwDisconnectSessionAction", ...).
    QString prefix;
    std::function<void(const QVariant& key)> disconnectSession;
    std::function<void(const QString& userName)> disconnectUser;
    std::function<void(const QVariant& key, const QString& message)> sendMessage;
};

// The sessions of a service, as rows of `Model` (a QSelfSortingModel of the
// service's connection table, which the tab creates and owns).
template <typename Model>
struct MonitoringSource : MonitoringService {
    using Item = typename Model::Item;
    using List = typename Model::List;
    // The connections known across refreshes, and the rows of one refresh.
    using Refill = typename Item::Type::Refill;
    using Refilled = veltrano::data::QRefilledList<typename Item::Type>;

    // Asks the server for the sessions, for a table that shows `shown`: the
    // sessions `refill` knows are updated in place.
    std::function<Refilled(Refill& refill, const List& shown)> fetch;
    // The session of a row (never null), and its key alone (what a refill
    // looks for in every row).
    std::function<MonitoredSession(const Item&)> session;
    std::function<QVariant(const Item&)> key;
    // How a session is carried, where the service tells; unset where it
    // does not, and the tab leaves its field out.
    std::function<QString(const Item&)> connectionType;
};

} // namespace veltrano::gui
