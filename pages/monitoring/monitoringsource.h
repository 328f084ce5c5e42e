#pragma once

// What the page that adds the Monitoring tab tells it: its table of
// sessions and what is particular to its kind of session.

#include <QModelIndex>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QAbstractItemModel;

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
    // Empty where the page shows none.
    QString connectionType;
};

struct MonitoringSource {
    // The page's table of sessions (a child of the tab) and the role its
    // columns sort by.
    QAbstractItemModel* model = nullptr;
    int sortRole = Qt::DisplayRole;
    // The session of a row of the model; none for a row without one.
    std::function<std::optional<MonitoredSession>(const QModelIndex& source)> sessionAt;
    // Its key alone (what a refill looks for in every row); invalid for a
    // row without a session.
    std::function<QVariant(const QModelIndex& source)> keyAt;
    // Asks the server for the sessions and shows them (MonitoringTab::refill).
    std::function<void()> fetch;
    // Empties the model.
    std::function<void()> clear;
    std::function<void(const QVariant& key)> disconnectSession;
    std::function<void(const QString& userName)> disconnectUser;
    std::function<void(const QVariant& key, const QString& message)> sendMessage;
    // Names the timer and the actions ("rdgw" gives "rdgwClientStatisticsTimer",
    // "rdgwDisconnectSessionAction", ...).
    QString prefix;
};

} // namespace veltrano::gui
