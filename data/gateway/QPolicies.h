#pragma once

// Client (connection authorization) and server (resource authorization)
// policies. The RD Gateway and the RD Web Client keep lists of both.

#include "QDataKit.h"

#include <QMetaType>
#include <QSharedPointer>
#include <QStringList>

namespace veltrano::thrift::common {
class ConnectionAuthorizationPolicy;
class ResourceAuthorizationPolicy;
} // namespace veltrano::thrift::common

namespace veltrano::data {

class QClientPolicy;
using QClientPolicyPtr = QSharedPointer<QClientPolicy>;

class QClientPolicy {
public:
    // Allowed Windows authentication methods (methodes).
    enum Method : quint8 { MethodPassword = 1, MethodSmartCard = 2, MethodEither = 3 };
    // Device redirection (redirection): 3 disables the device types of
    // customDeviceOptions; anything else means all devices are redirected.
    enum Redirection : quint8 { RedirectAll = 1, RedirectCustom = 3 };
    // Bits of customDeviceOptions: device types whose redirection is disabled.
    enum DeviceOption : qint16 { Drives = 1, Clipboard = 2, Printers = 4, SerialPorts = 8, PlugAndPlay = 16 };

private:
    QV_FIELD(qint32, uid, setUid) = 0;
    QV_FIELD(QString, policyName, setPolicyName);
    // Place in the order in which the gateway applies client policies.
    QV_FIELD(qint16, policyOrder, setPolicyOrder) = 0;
    QV_FIELD(bool, enabled, setEnabled) = false;
    // The wire's 32 bits: a value the console has no name for goes back as stored.
    QV_FIELD(qint32, methodes, setMethodes) = MethodPassword;
    // Users and groups the policy applies to.
    QV_FIELD(QStringList, userGroupMemebership, setUserGroupMemebership);
    // Client addresses or ranges; empty means any client.
    QV_FIELD(QStringList, clientComputerGroupMembership, setClientComputerGroupMembership);
    // The wire's 16 bits, for the same reason.
    QV_FIELD(qint16, redirection, setRedirection) = RedirectAll;
    QV_FIELD(qint16, customDeviceOptions, setCustomDeviceOptions) = 0;
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;

public:
    QClientPolicy() = default;
    virtual ~QClientPolicy() = default;
    QClientPolicy(const QClientPolicy&) = default;
    QClientPolicy& operator=(const QClientPolicy&) = default;

    // Every field, the lists in order, lastUpdated included.
    bool operator==(const QClientPolicy& other) const;
    bool operator!=(const QClientPolicy& other) const { return !(*this == other); }

    // methodes and redirection keep the low 8 bits of the wire value.
    static QClientPolicyPtr fromThrift(const veltrano::thrift::common::ConnectionAuthorizationPolicy& record);
    static veltrano::thrift::common::ConnectionAuthorizationPolicy toThrift(const QClientPolicyPtr& policy);
    static QList<QClientPolicyPtr> fromThriftList(
        const std::vector<veltrano::thrift::common::ConnectionAuthorizationPolicy>& list);
    static std::vector<veltrano::thrift::common::ConnectionAuthorizationPolicy> toThriftList(
        const QList<QClientPolicyPtr>& list);
};

class QServerPolicy;
using QServerPolicyPtr = QSharedPointer<QServerPolicy>;

class QServerPolicy {
    QV_FIELD(qint32, uid, setUid) = 0;
    QV_FIELD(QString, policyName, setPolicyName);
    QV_FIELD(QString, policyDescription, setPolicyDescription);
    QV_FIELD(bool, enabled, setEnabled) = false;
    // Users and groups the policy applies to.
    QV_FIELD(QStringList, userGroups, setUserGroups);
    // Target server addresses or ranges; empty means any server.
    QV_FIELD(QStringList, computerIps, setComputerIps);
    // Allowed target ports as text ("3389"); empty means any port.
    QV_FIELD(QString, portList, setPortList);
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;

public:
    QServerPolicy() = default;
    virtual ~QServerPolicy() = default;
    QServerPolicy(const QServerPolicy&) = default;
    QServerPolicy& operator=(const QServerPolicy&) = default;

    // Every field, the lists in order, lastUpdated included.
    bool operator==(const QServerPolicy& other) const;
    bool operator!=(const QServerPolicy& other) const { return !(*this == other); }

    static QServerPolicyPtr fromThrift(const veltrano::thrift::common::ResourceAuthorizationPolicy& record);
    static veltrano::thrift::common::ResourceAuthorizationPolicy toThrift(const QServerPolicyPtr& policy);
    static QList<QServerPolicyPtr> fromThriftList(
        const std::vector<veltrano::thrift::common::ResourceAuthorizationPolicy>& list);
    static std::vector<veltrano::thrift::common::ResourceAuthorizationPolicy> toThriftList(
        const QList<QServerPolicyPtr>& list);
};

} // namespace veltrano::data

Q_DECLARE_METATYPE(QSharedPointer<veltrano::data::QClientPolicy>)
Q_DECLARE_METATYPE(QSharedPointer<veltrano::data::QServerPolicy>)
