#pragma once

// One agent of the workstation add-on: a workstation reached at host and port,
// with its account, access control and gateway.

#include "QDataKit.h"
#include "SecretText.h"

#include <QMetaType>
#include <QSharedPointer>

namespace veltrano::thrift::rdwebaccess {
class VLWorkStationAgent;
} // namespace veltrano::thrift::rdwebaccess

namespace veltrano::data::rdwebaccess {

class QVLWSAgentData;
using QVLWSAgentDataPtr = QSharedPointer<QVLWSAgentData>;

class QVLWSAgentData {
    QV_FIELD(qint32, id, setId) = 0;
    QV_FIELD(QString, host, setHost);
    QV_FIELD(qint32, port, setPort) = 0;
    QV_FIELD(QString, username, setUsername);
    // Never filled by a load: it carries a password only after the editor set
    // one, together with hasPassword. Wiped when replaced and when the value
    // goes.
    QV_SECRET_FIELD(password, setPassword);
    QV_FIELD(QStringList, accessControl, setAccessControl);
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;
    QV_FIELD(bool, enabled, setEnabled) = false;
    // The server's error text for the agent; never sent.
    QV_FIELD(QString, lastError, setLastError);
    // Tells the server that password is to be stored.
    QV_FIELD(bool, hasPassword, setHasPassword) = false;
    QV_FIELD(QString, gatewayID, setGatewayID);

public:
    QVLWSAgentData() = default;
    virtual ~QVLWSAgentData() = default;
    QVLWSAgentData(const QVLWSAgentData&) = default;
    QVLWSAgentData& operator=(const QVLWSAgentData&) = default;

    // Every field but lastError; accessControl in any order (see
    // sameAccessControl).
    bool operator==(const QVLWSAgentData& other) const;
    bool operator!=(const QVLWSAgentData& other) const { return !(*this == other); }

    // Two access-control lists are the same when they hold the same entries
    // equally often, in any order.
    static bool sameAccessControl(const QStringList& a, const QStringList& b);

    static QVLWSAgentDataPtr fromThrift(const veltrano::thrift::rdwebaccess::VLWorkStationAgent& record);
    static veltrano::thrift::rdwebaccess::VLWorkStationAgent toThrift(const QVLWSAgentDataPtr& agent);
    static QList<QVLWSAgentDataPtr> fromThriftList(
        const std::vector<veltrano::thrift::rdwebaccess::VLWorkStationAgent>& list);
    static std::vector<veltrano::thrift::rdwebaccess::VLWorkStationAgent> toThriftList(
        const QList<QVLWSAgentDataPtr>& list);
};

} // namespace veltrano::data::rdwebaccess

Q_DECLARE_METATYPE(veltrano::data::rdwebaccess::QVLWSAgentDataPtr)
