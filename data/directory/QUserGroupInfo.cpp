#include "directory/QUserGroupInfo.h"

#include "common_types.h"

namespace veltrano::user {

namespace {

// Wire text up to its first NUL byte, decoded as UTF-8.
QString fromWire(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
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

QUserGroupInfoResolved::QUserGroupInfoResolved(const veltrano::thrift::common::UserGroupInfoResolve& info)
    : name2resolve_(fromWire(info.name2resolve)),
      nameResolved_(fromWire(info.nameResolved)),
      type_(info.__isset.type ? info.type : 0)
{
}

QList<QDomainInfo> toQDomainInfoList(const std::vector<veltrano::thrift::common::DomainInfo>& list)
{
    QList<QDomainInfo> result;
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

std::vector<std::string> toStdNameVector(const QStringList& names)
{
    std::vector<std::string> result;
    result.reserve(size_t(names.size()));
    for (const QString& name : names)
        result.push_back(name.toStdString());
    return result;
}

} // namespace veltrano::user
