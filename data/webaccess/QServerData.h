/*
 * Holds the two kinds of server entry as plain value classes that are passed around by
 * QSharedPointer. An entry starts from the defaults given here when it is created in the console,
 * or is filled by fromThrift, and leaves through toThrift. Copying the pointer shares one entry,
 * so a change is seen by every holder; copying the object gives a separate entry to edit.
 */
#pragma once

// The terminal servers and gateway servers of the web-access page: the
// entries that resources name by id in their serverID and gatewayID.

#include "QDataKit.h"

#include <QMetaType>
#include <QSharedPointer>

namespace veltrano::thrift::rdwebaccess {
// Forward declarations are enough because the records appear below only in function declarations.
// Code that calls the converters needs the complete types from webaccess_types.h.
class GatewayServer;
class TerminalServer;
} // namespace veltrano::thrift::rdwebaccess

namespace veltrano::data::rdwebaccess {

// Declared ahead of the class so that the pointer alias can be used in the class's own static
// functions.
class QTerminalServerData;
using QTerminalServerDataPtr = QSharedPointer<QTerminalServerData>;

class QTerminalServerData {
    QV_FIELD(QString, id, setId);
    QV_FIELD(QString, title, setTitle);
    // The host alone or host:port.
    QV_FIELD(QString, hostname, setHostname);
    // Kept as the plain wire number, not as a QDateTime as in QServerConfig, so it goes back
    // exactly as it was read.
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;
    QV_FIELD(QString, alternateHostname, setAlternateHostname);

public:
    // fromThrift relies on this constructor, since QSharedPointer::create() is called there
    // without arguments.
    QTerminalServerData() = default;
    virtual ~QTerminalServerData() = default;
    // With the destructor and the copy operations declared, the compiler supplies no move
    // operations, so moving an entry copies it.
    QTerminalServerData(const QTerminalServerData&) = default;
    QTerminalServerData& operator=(const QTerminalServerData&) = default;

    // Compares contents. Applying == to two QTerminalServerDataPtr compares addresses instead, so
    // dereference them to compare the entries.
    bool operator==(const QTerminalServerData& other) const;
    bool operator!=(const QTerminalServerData& other) const { return !(*this == other); }

    static QTerminalServerDataPtr fromThrift(const veltrano::thrift::rdwebaccess::TerminalServer& record);
    static veltrano::thrift::rdwebaccess::TerminalServer toThrift(const QTerminalServerDataPtr& server);
    static QList<QTerminalServerDataPtr> fromThriftList(
        const std::vector<veltrano::thrift::rdwebaccess::TerminalServer>& list);
    static std::vector<veltrano::thrift::rdwebaccess::TerminalServer> toThriftList(
        const QList<QTerminalServerDataPtr>& list);
};

class QGatewayServerData;
using QGatewayServerDataPtr = QSharedPointer<QGatewayServerData>;

class QGatewayServerData {
    QV_FIELD(QString, id, setId);
    QV_FIELD(QString, title, setTitle);
    QV_FIELD(QString, hostname, setHostname);
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;
    // RDP connection-file settings of the same names, forwarded unchanged.
    QV_FIELD(qint16, gatewayusagemethod, setGatewayusagemethod) = 0;
    QV_FIELD(qint16, gatewayprofileusagemethod, setGatewayprofileusagemethod) = 0;
    QV_FIELD(qint16, promptcredentialonce, setPromptcredentialonce) = 0;
    // The 4 holds for entries created in the console; fromThrift replaces it with the record's
    // value.
    QV_FIELD(qint16, gatewaycredentialssource, setGatewaycredentialssource) = 4;
    // Whether ignoredforrdwebclient travels to the server: true for a new
    // entry, as the server sent it for a loaded one.
    QV_FIELD(bool, ignoredforrdwebclientIsSet, setIgnoredforrdwebclientIsSet) = true;
    // Together with the flag above, a new entry that is left untouched sends an explicit true.
    QV_FIELD(bool, ignoredforrdwebclient, setIgnoredforrdwebclient) = true;

public:
    QGatewayServerData() = default;
    virtual ~QGatewayServerData() = default;
    QGatewayServerData(const QGatewayServerData&) = default;
    QGatewayServerData& operator=(const QGatewayServerData&) = default;

    // ignoredforrdwebclientIsSet is not compared.
    bool operator==(const QGatewayServerData& other) const;
    bool operator!=(const QGatewayServerData& other) const { return !(*this == other); }

    static QGatewayServerDataPtr fromThrift(const veltrano::thrift::rdwebaccess::GatewayServer& record);
    static veltrano::thrift::rdwebaccess::GatewayServer toThrift(const QGatewayServerDataPtr& server);
    // The order of declarations matters to neither list function, but both take and return the
    // shared pointers, not the objects.
    static QList<QGatewayServerDataPtr> fromThriftList(
        const std::vector<veltrano::thrift::rdwebaccess::GatewayServer>& list);
    static std::vector<veltrano::thrift::rdwebaccess::GatewayServer> toThriftList(
        const QList<QGatewayServerDataPtr>& list);
};

} // namespace veltrano::data::rdwebaccess

// These let the shared pointers be stored in a QVariant. The macro specialises a Qt template, so
// it has to stand outside the namespace and spell out the full names.
Q_DECLARE_METATYPE(veltrano::data::rdwebaccess::QTerminalServerDataPtr)
Q_DECLARE_METATYPE(veltrano::data::rdwebaccess::QGatewayServerDataPtr)
