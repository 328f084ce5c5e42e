#pragma once

// The server's own user database: its domain, its users and its groups, whose
// members are users named by their user names.

#include "QDataKit.h"
#include "QSharedWireTexts.h"
#include "SecretText.h"

#include <QMetaType>
#include <QSharedPointer>

#include <optional>
#include <set>

namespace veltrano::thrift::common {
class QVDomain;
class QVGroup;
class QVUser;
} // namespace veltrano::thrift::common

namespace veltrano::user::management {

class QQVDomain;
using QQVDomainPtr = QSharedPointer<QQVDomain>;

class QQVDomain {
    QV_FIELD(QString, netBiosName, setNetBiosName);
    QV_FIELD(QString, dnsName, setDnsName);
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;
    // Asks the server to start the database afresh on the next save; handed
    // to the save call beside the database, never inside the domain record.
    QV_FIELD(bool, resetAllData, setResetAllData) = false;

public:
    QQVDomain() = default;
    virtual ~QQVDomain() = default;
    QQVDomain(const QQVDomain&) = default;
    QQVDomain& operator=(const QQVDomain&) = default;

    // A domain needs both names.
    bool isIncomplete() const { return m_netBiosName.isEmpty() || m_dnsName.isEmpty(); }

    bool operator==(const QQVDomain& other) const;
    bool operator!=(const QQVDomain& other) const { return !(*this == other); }

    static QQVDomainPtr fromThrift(const veltrano::thrift::common::QVDomain& record);
    static veltrano::thrift::common::QVDomain toThrift(const QQVDomainPtr& domain);
};

class QQVUser;
using QQVUserPtr = QSharedPointer<QQVUser>;

class QQVUser {
    // Negative for a user created in the console until the server assigns one.
    QV_FIELD(qint32, uid, setUid) = 0;
    QV_FIELD(bool, disabled, setDisabled) = false;
    // The name and description, kept as the wire gave them until first read.
    QV_SHARED_WIRE_TEXT_FIELD(name, setName, m_texts, 0);
    QV_SHARED_WIRE_TEXT_FIELD(description, setDescription, m_texts, 1);
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;

public:
    QQVUser() = default;
    virtual ~QQVUser() = default;
    QQVUser(const QQVUser&) = default;
    QQVUser& operator=(const QQVUser&) = default;

    const QString& password() const { return m_password.text(); }
    // Stores a new password and marks it as set; the mark is never cleared.
    void setPassword(QString password)
    {
        m_password = std::move(password);
        m_passwordSet = true;
    }
    bool passwordSet() const { return m_passwordSet; }

    // Made in the console since the load, not saved yet. Not part of the
    // record: copies keep it, comparisons and the wire leave it out (a
    // server may hand out ids of the console's temporary range too).
    bool addedInConsole() const { return m_addedInConsole; }
    void setAddedInConsole(bool added) { m_addedInConsole = added; }

    bool operator==(const QQVUser& other) const;
    bool operator!=(const QQVUser& other) const { return !(*this == other); }

    // The record's group list is not read: membership lives in the groups.
    static QQVUserPtr fromThrift(const veltrano::thrift::common::QVUser& record);
    static veltrano::thrift::common::QVUser toThrift(const QQVUserPtr& user);
    static QList<QQVUserPtr> fromThriftList(const std::vector<veltrano::thrift::common::QVUser>& list);
    static std::vector<veltrano::thrift::common::QVUser> toThriftList(const QList<QQVUserPtr>& list);

private:
    ::veltrano::data::QSharedWireTexts<2> m_texts;
    // Wiped when replaced and when the user goes.
    veltrano::data::WipedString m_password;
    bool m_passwordSet = false;
    bool m_addedInConsole = false;
};

class QQVGroup;
using QQVGroupPtr = QSharedPointer<QQVGroup>;

class QQVGroup {
    QV_FIELD(qint32, gid, setGid) = 0;
    // The name and description, kept as the wire gave them until first read.
    QV_SHARED_WIRE_TEXT_FIELD(name, setName, m_texts, NameText);
    QV_SHARED_WIRE_TEXT_FIELD(description, setDescription, m_texts, DescriptionText);
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;

public:
    QQVGroup() = default;
    virtual ~QQVGroup() = default;
    QQVGroup(const QQVGroup&) = default;
    QQVGroup& operator=(const QQVGroup&) = default;

    // The members' user names, each once, in ascending order (a copy).
    std::set<QString> groupUsers() const
    {
        readMembers();
        return m_groupUsers;
    }
    // Replaces the members; lastUpdated stays as it is.
    void setGroupUsers(std::set<QString> users)
    {
        m_membersUnread = false;
        m_groupUsers = std::move(users);
    }

    // Add or remove one member; only an actual change marks the group as
    // changed (lastUpdated 0).
    void addGroupUser(QString userName);
    void addGroupUser(const QQVUserPtr& user);
    void removeGroupUser(const QString& userName);
    void removeGroupUser(const QQVUserPtr& user);

    // Made in the console since the load, not saved yet; as for a user.
    bool addedInConsole() const { return m_addedInConsole; }
    void setAddedInConsole(bool added) { m_addedInConsole = added; }

    bool operator==(const QQVGroup& other) const;
    bool operator!=(const QQVGroup& other) const { return !(*this == other); }

    static QQVGroupPtr fromThrift(const veltrano::thrift::common::QVGroup& record);
    static veltrano::thrift::common::QVGroup toThrift(const QQVGroupPtr& group);
    static QList<QQVGroupPtr> fromThriftList(const std::vector<veltrano::thrift::common::QVGroup>& list);
    static std::vector<veltrano::thrift::common::QVGroup> toThriftList(const QList<QQVGroupPtr>& list);

private:
    enum Text { NameText, DescriptionText, TextCount };
    // Makes the members of the wire's, if they are not yet.
    void readMembers() const;
    // The members as the server sent them, order and repetitions kept (the
    // texts of the block after the name and description; none for a group
    // made in the console): sent back as they are while the members are
    // still the same.
    std::size_t storedMemberCount() const;

    // The name, the description and the members the server sent, shared by
    // the group's copies. A load of thousands of groups converts the
    // members of the groups a page opens.
    ::veltrano::data::QSharedWireTexts<TextCount> m_texts;
    mutable std::set<QString> m_groupUsers;
    // The members are still the block's, not yet made into m_groupUsers.
    mutable bool m_membersUnread = false;
    bool m_addedInConsole = false;
};

} // namespace veltrano::user::management

Q_DECLARE_METATYPE(QSharedPointer<veltrano::user::management::QQVUser>)
Q_DECLARE_METATYPE(QSharedPointer<veltrano::user::management::QQVGroup>)
