#pragma once

// The directory behind the user and group look-ups that both the gateway and
// the web-access service answer: a local domain and one joined domain with a
// handful of accounts. Searches without credentials are refused with the
// query-permission exception, as a directory that allows no anonymous
// queries does.

#include "common_types.h"

#include <string>
#include <vector>

namespace quorvane::standin {

class DirectorySample {
public:
    DirectorySample();

    void reset();

    std::vector<veltrano::thrift::common::DomainInfo> domains() const { return domains_; }
    void setDomains(std::vector<veltrano::thrift::common::DomainInfo> domains) { domains_ = std::move(domains); }

    std::vector<veltrano::thrift::common::UserGroupInfo> accounts() const { return accounts_; }
    void setAccounts(std::vector<veltrano::thrift::common::UserGroupInfo> accounts) { accounts_ = std::move(accounts); }

    // When true (the default), a search without user name and password throws
    // DirecotryServiceQueryPermission.
    bool credentialsRequired() const { return credentialsRequired_; }
    void setCredentialsRequired(bool required) { credentialsRequired_ = required; }

    // getUserGroupsInfo: `domain` is a NetBIOS or DNS name of a known domain,
    // `filteroptions` 0 contains, 1 starts with, 2 ends with, 3 exactly,
    // `objectType` 1 users, 2 groups, 3 both. Unknown domains and values
    // outside these ranges throw InvalidData.
    std::vector<veltrano::thrift::common::UserGroupInfo> search(const std::string& domain,
        const std::string& username, const std::string& password, const std::string& filter,
        int32_t filteroptions, int32_t objectType) const;

    // checkUserName: one answer per name; "DOMAIN\name", "name@dns.domain"
    // and bare names are understood, DOMAIN also the domain of an account
    // outside the list of domains, so that every name answered is found
    // again. Unresolved names come back with an empty nameResolved and
    // without a type.
    std::vector<veltrano::thrift::common::UserGroupInfoResolve> resolve(const std::vector<std::string>& names) const;

private:
    const veltrano::thrift::common::DomainInfo* findDomain(const std::string& name) const;

    std::vector<veltrano::thrift::common::DomainInfo> domains_;
    std::vector<veltrano::thrift::common::UserGroupInfo> accounts_;
    bool credentialsRequired_ = true;
};

// Lower-cases ASCII letters only; other bytes (UTF-8 sequences) stay as they are.
std::string asciiLower(std::string text);

} // namespace quorvane::standin
