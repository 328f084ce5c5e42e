/*
 * Provides plain value types for what the directory search returns, with functions that convert
 * whole result lists. Objects are built from wire records or set field by field, and they own
 * their texts, so the record may go once they exist. The search results feed the table model of
 * this directory, which takes its rows from such a list.
 */
#pragma once

// Answers of the server's directory questions: the domains it can search,
// the users and groups a search found, and what each typed name resolved to.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace veltrano::thrift::common {
// Forward declarations keep the generated Thrift header out of the includers; only the .cpp file
// needs the full types.
class DomainInfo;
class UserGroupInfo;
class UserGroupInfoResolve;
} // namespace veltrano::thrift::common

namespace veltrano::user {

// One domain the server can search.
class QDomainInfo {
public:
    QDomainInfo() = default;
    // Explicit, so that a wire record never turns into a domain unnoticed; each text is cut at its
    // first NUL.
    explicit QDomainInfo(const veltrano::thrift::common::DomainInfo& info);
    virtual ~QDomainInfo() = default;
    QDomainInfo(const QDomainInfo&) = default;
    QDomainInfo& operator=(const QDomainInfo&) = default;

    bool localDomain() const { return localDomain_; }
    // The getters for texts return references into the object; copy the text if it must outlive
    // the object or a later set call.
    const QString& netBiosName() const { return netBiosName_; }
    const QString& dnsName() const { return dnsName_; }

    void setLocalDomain(bool value) { localDomain_ = value; }
    // Taken by value and moved, so a temporary string is stored without another copy.
    void setNetBiosName(QString value) { netBiosName_ = std::move(value); }
    void setDnsName(QString value) { dnsName_ = std::move(value); }

private:
    bool localDomain_ = false;
    QString netBiosName_;
    QString dnsName_;
};

// One user or group found by a search.
class QUserGroupInfo {
public:
    QUserGroupInfo() = default;
    explicit QUserGroupInfo(const veltrano::thrift::common::UserGroupInfo& info);
    virtual ~QUserGroupInfo() = default;
    QUserGroupInfo(const QUserGroupInfo&) = default;
    QUserGroupInfo& operator=(const QUserGroupInfo&) = default;

    bool group() const { return group_; }
    // Derived from the one stored flag, so an entry is either a group or a user and can never be
    // both.
    bool isUser() const { return !group_; }
    // Independent of group(): nothing stops a group from carrying it, and the table model looks at
    // it only for users.
    bool userDisabled() const { return userDisabled_; }
    const QString& name() const { return name_; }
    const QString& description() const { return description_; }
    // The domain part without a backslash; the model joins it with name() into DOMAIN\name.
    const QString& netBiosDomain() const { return netBiosDomain_; }

    void setGroup(bool value) { group_ = value; }
    // Writes the same flag as setGroup, inverted: setUser(false) makes the entry a group.
    void setUser(bool value) { group_ = !value; }
    void setUserDisabled(bool value) { userDisabled_ = value; }
    void setName(QString value) { name_ = std::move(value); }
    void setDescription(QString value) { description_ = std::move(value); }
    void setNetBiosDomain(QString value) { netBiosDomain_ = std::move(value); }

private:
    // A default-constructed entry is therefore an enabled user with empty texts.
    bool group_ = false;
    bool userDisabled_ = false;
    QString name_;
    QString description_;
    QString netBiosDomain_;
};

// The server's answer for one typed name; resolved when nameResolved is set.
class QUserGroupInfoResolved {
public:
    QUserGroupInfoResolved() = default;
    explicit QUserGroupInfoResolved(const veltrano::thrift::common::UserGroupInfoResolve& info);
    virtual ~QUserGroupInfoResolved() = default;
    QUserGroupInfoResolved(const QUserGroupInfoResolved&) = default;
    QUserGroupInfoResolved& operator=(const QUserGroupInfoResolved&) = default;

    const QString& name2resolve() const { return name2resolve_; }
    // Empty when the name was not resolved, so test this and not type(), which can be 0 in a
    // resolved answer too.
    const QString& nameResolved() const { return nameResolved_; }
    // Type code sent with the answer (2: a group); 0 when none was sent.
    int8_t type() const { return type_; }

    void setName2resolve(QString value) { name2resolve_ = std::move(value); }
    void setNameResolved(QString value) { nameResolved_ = std::move(value); }
    // int8_t is a character type on common platforms; cast the code to int before printing it.
    void setType(int8_t value) { type_ = value; }

private:
    QString name2resolve_;
    QString nameResolved_;
    int8_t type_ = 0;
};

// The list functions keep order and length, and an empty input gives an empty list.
QList<QDomainInfo> toQDomainInfoList(const std::vector<veltrano::thrift::common::DomainInfo>& list);
QList<QUserGroupInfo> toQUserGroupInfoList(const std::vector<veltrano::thrift::common::UserGroupInfo>& list);
QList<QUserGroupInfoResolved> toQUserGroupInfoResolvedList(
    const std::vector<veltrano::thrift::common::UserGroupInfoResolve>& list);
// The way out for typed names; unlike the incoming texts they are not cut at a NUL.
std::vector<std::string> toStdNameVector(const QStringList& names);

} // namespace veltrano::user
