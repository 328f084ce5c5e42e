/*
 * Turns the server's directory answers into Qt value objects and typed names into wire strings.
 * Each incoming text passes through one helper that cuts it at the first NUL, and the list
 * functions build one object per record in the order received. Outgoing names take a separate path
 * without that cut.
 */
#include "directory/QUserGroupInfo.h"

#include "QDataConversions.h"
#include "common_types.h"

namespace veltrano::user {

namespace {

// Wire text up to its first NUL byte, read as the stored texts are (a name
// picked here is the same text as the stored name of the same bytes).
QString fromWire(const std::string& text)
{
    // A std::string may contain NUL bytes: "abc\0\0" gives "abc", a text that starts with NUL
    // gives an empty string, and one without NUL is taken whole.
    const std::size_t end = text.find('\0');
    return veltrano::data::fromWireText(end == std::string::npos ? text : text.substr(0, end));
}

} // namespace

QDomainInfo::QDomainInfo(const veltrano::thrift::common::DomainInfo& info)
    : localDomain_(info.localDomain),
      netBiosName_(fromWire(info.netBiosName)),
      dnsName_(fromWire(info.dnsName))
{
}

QUserGroupInfo::QUserGroupInfo(const veltrano::thrift::common::UserGroupInfo& info)
    : group_(info.group),
      userDisabled_(info.userDisabled),
      name_(fromWire(info.name)),
      description_(fromWire(info.description)),
      netBiosDomain_(fromWire(info.netBiosDomain))
{
}

// An unsent type must not be read as an answer, so it becomes 0; a sent 0 looks the same
// afterwards.
QUserGroupInfoResolved::QUserGroupInfoResolved(const veltrano::thrift::common::UserGroupInfoResolve& info)
    : name2resolve_(fromWire(info.name2resolve)),
      nameResolved_(fromWire(info.nameResolved)),
      type_(info.__isset.type ? info.type : 0)
{
}

QList<QDomainInfo> toQDomainInfoList(const std::vector<veltrano::thrift::common::DomainInfo>& list)
{
    QList<QDomainInfo> result;
    // QList counts in int, hence the cast; reserving avoids repeated growth while appending.
    result.reserve(int(list.size()));
    for (const auto& entry : list)
        result.append(QDomainInfo(entry));
    return result;
}

QList<QUserGroupInfo> toQUserGroupInfoList(const std::vector<veltrano::thrift::common::UserGroupInfo>& list)
{
    QList<QUserGroupInfo> result;
    result.reserve(int(list.size()));
    for (const auto& entry : list)
        result.append(QUserGroupInfo(entry));
    return result;
}

QList<QUserGroupInfoResolved> toQUserGroupInfoResolvedList(
    const std::vector<veltrano::thrift::common::UserGroupInfoResolve>& list)
{
    QList<QUserGroupInfoResolved> result;
    result.reserve(int(list.size()));
    for (const auto& entry : list)
        result.append(QUserGroupInfoResolved(entry));
    return result;
}

// Yields one entry per name in the same order; empty names and duplicates are kept, so a caller
// that does not want them must remove them first.
std::vector<std::string> toStdNameVector(const QStringList& names)
{
    std::vector<std::string> result;
    result.reserve(size_t(names.size()));
    for (const QString& name : names)
        result.push_back(veltrano::data::toWireText(name));
    return result;
}

} // namespace veltrano::user
