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

    // The cell of `index` for `role` of connection `s` (connectionCell),
    // its client's address read through the members `address` and
    // `addressStart` of T, its idle time through `idle`. Only the text of
    // the cell asked for is read, and for its display only the start a
    // cell shows: a text of megabytes is converted whole only when the
    // table sorts by it. The other roles a view asks of every cell (size,
    // font, alignment, colours) read no text, and the flag reads no more of
    // the country code than shows whether it can name a flag.
    template <typename Address, typename AddressStart, typename Idle>
    QVariant connectionItemData(const QSharedPointer<T>& s, const QModelIndex& index, int role, Address address,
                                AddressStart addressStart, Idle idle) const
    {
        if (role == StatisticRole)
            return QVariant::fromValue(s);
        const T& c = *s;
        const int column = index.column();
        const bool shown = role == Qt::DisplayRole;
        const bool sorted = role == ConnectionSortRole;
        const QString none;
        const QString name = column != 1 ? none : shown ? c.userNameStart(kLongestCellText) : sorted ? c.userName() : none;
        const QString clientAddress =
            column != 2 ? none : shown ? (c.*addressStart)(kLongestCellText) : sorted ? (c.*address)() : none;
        const QString country =
            column == 2 && role == Qt::DecorationRole ? c.countryCodeClientStart(kLongestFlagCode) : none;
        return connectionCell(column, role, c.connectionID(), name, clientAddress, country, c.connectedOnSeconds(),
                              c.connectionDuration(), (c.*idle)());
    }
};

} // namespace veltrano::data
