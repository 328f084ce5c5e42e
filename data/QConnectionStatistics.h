#pragma once

// What the live statistics of the RD Gateway and the RD Web Client share:
// the counters of the server both report alike, and the table of the
// monitoring tab over their connections (the six columns of connectionCell).

#include "QDataKit.h"

namespace veltrano::data {

// The server's counters both roles report: connections, users, and the
// servers the users are connected to.
class QConnectionCounters {
    QV_FIELD(qint32, totalConnections, setTotalConnections) = 0;
    QV_FIELD(qint32, userConnected, setUserConnected) = 0;
    QV_FIELD(qint32, resourcenConnected, setResourcenConnected) = 0;

public:
    virtual ~QConnectionCounters() = default;

protected:
    // The three counters of a wire record that names them alike.
    template <typename Record>
    void readCounters(const Record& record)
    {
        m_totalConnections = record.totalConnections;
        m_userConnected = record.userConnected;
        m_resourcenConnected = record.resourcenConnected;
    }
};

// The connection table of a monitoring tab; a connection is the same entry
// across refreshes by its key (entryKey).
template <typename T, typename Key>
class QConnectionTableModel : public QKeyedListTableModel<T, 6, Key> {
public:
    enum Role {
        StatisticRole = Qt::UserRole,  // the row's shared pointer
        SortRole = ConnectionSortRole, // what the proxy sorts by
    };

    using QKeyedListTableModel<T, 6, Key>::QKeyedListTableModel;

protected:
    QString headerTitle(int section) const override { return connectionHeaderTitle(section); }
};

} // namespace veltrano::data
