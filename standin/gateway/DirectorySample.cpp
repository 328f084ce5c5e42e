/*
 * Keeps a small directory of domains and accounts in memory and answers searches and name look-ups
 * from it. search() filters the accounts of one listed domain, while resolve() splits a typed name
 * and looks through all accounts. Both compare names in ASCII lower case and tie an account to a
 * listed domain by its NetBIOS name. The class does no locking, so an owner that shares it between
 * threads has to.
 */
#include "DirectorySample.h"

#include <algorithm>

namespace quorvane::standin {

using veltrano::thrift::common::DirecotryServiceQueryPermission;
using veltrano::thrift::common::DomainInfo;
using veltrano::thrift::common::InvalidData;
using veltrano::thrift::common::UserGroupInfo;
using veltrano::thrift::common::UserGroupInfoResolve;

// A fixed range is used instead of std::tolower, so the result does not depend on the locale. It
// also means that "Ü" and "ü" count as different.
std::string asciiLower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

namespace {

DomainInfo domain(bool local, const std::string& netBios, const std::string& dns)
{
    DomainInfo d;
    d.__set_localDomain(local);
    d.__set_netBiosName(netBios);
    d.__set_dnsName(dns);
    return d;
}

UserGroupInfo account(bool group, const std::string& name, const std::string& description,
    const std::string& domain, bool disabled = false)
{
    UserGroupInfo a;
    a.__set_group(group);
    a.__set_name(name);
    a.__set_description(description);
    a.__set_netBiosDomain(domain);
    a.__set_userDisabled(disabled);
    return a;
}

// An empty filter matches every name in modes 0 to 2, but only an empty name in mode 3.
bool matches(const std::string& name, const std::string& filter, int32_t mode)
{
    const std::string n = asciiLower(name);
    const std::string f = asciiLower(filter);
    switch (mode) {
    case 0:
        return n.find(f) != std::string::npos;
    case 1:
        return n.compare(0, f.size(), f) == 0;
    case 2:
        // Without the size check a filter longer than the name would make the subtraction wrap
        // round, and compare() would throw.
        return n.size() >= f.size() && n.compare(n.size() - f.size(), f.size(), f) == 0;
    default:
        // search() lets only 0 to 3 through, so this is mode 3, the exact match.
        return n == f;
    }
}

} // namespace

DirectorySample::DirectorySample()
{
    reset();
}

void DirectorySample::reset()
{
    domains_ = {
        domain(true, "QUORVANE", ""),
        domain(false, "EXAMPLE", "example.org"),
    };
    accounts_ = {
        account(false, "Administrator", "Built-in account for administering the computer", "QUORVANE"),
        account(false, "Gast", "Gastzugang (deaktiviert)", "QUORVANE", true),
        account(true, "Administrators", "Administrators have complete access", "QUORVANE"),
        account(true, "Users", "Ordinary users", "QUORVANE"),
        account(false, "jürgen.weiß", "Jürgen Weiß, Buchhaltung", "EXAMPLE"),
        account(false, "zoë.ångström", "Zoë Ångström – Labor", "EXAMPLE"),
        account(false, "old.contractor", "Ausgeschiedener Dienstleister", "EXAMPLE", true),
        account(true, "Domain Users", "All domain users", "EXAMPLE"),
        account(true, "Büro Köln", "Mitarbeiter am Standort Köln", "EXAMPLE"),
        account(true, "Remote Desktop Users", "Members may log on remotely", "EXAMPLE"),
    };
    credentialsRequired_ = true;
}

// The pointer leads into domains_ and is good until that list is replaced.
const DomainInfo* DirectorySample::findDomain(const std::string& name) const
{
    const std::string wanted = asciiLower(name);
    for (const DomainInfo& d : domains_) {
        // The test for an empty DNS name keeps a domain without one from matching an empty search
        // text.
        if (asciiLower(d.netBiosName) == wanted || (!d.dnsName.empty() && asciiLower(d.dnsName) == wanted))
            return &d;
    }
    return nullptr;
}

std::vector<UserGroupInfo> DirectorySample::search(const std::string& domainName,
    const std::string& username, const std::string& password, const std::string& filter,
    int32_t filteroptions, int32_t objectType) const
{
    const DomainInfo* d = findDomain(domainName);
    // These checks come before the one for credentials, so an unknown domain gives InvalidData
    // even when user name and password are missing.
    if (!d || filteroptions < 0 || filteroptions > 3 || objectType < 1 || objectType > 3)
        throw InvalidData();
    if (credentialsRequired_ && (username.empty() || password.empty()))
        throw DirecotryServiceQueryPermission();

    std::vector<UserGroupInfo> found;
    for (const UserGroupInfo& a : accounts_) {
        // This comparison is exact, so accounts must spell the domain just as its netBiosName
        // does.
        if (a.netBiosDomain != d->netBiosName)
            continue;
        // objectType works as two bits, 1 for users and 2 for groups, so 3 lets both through.
        if (a.group ? !(objectType & 2) : !(objectType & 1))
            continue;
        if (matches(a.name, filter, filteroptions))
            found.push_back(a);
    }
    return found;
}

std::vector<UserGroupInfoResolve> DirectorySample::resolve(const std::vector<std::string>& names) const
{
    std::vector<UserGroupInfoResolve> answers;
    for (const std::string& given : names) {
        std::string domainPart;
        std::string namePart = given;
        if (const auto slash = given.find('\\'); slash != std::string::npos) {
            domainPart = given.substr(0, slash);
            namePart = given.substr(slash + 1);
        } else if (const auto at = given.rfind('@'); at != std::string::npos) {
            namePart = given.substr(0, at);
            domainPart = given.substr(at + 1);
        }
        const DomainInfo* d = domainPart.empty() ? nullptr : findDomain(domainPart);

        // A domain the list does not hold is still the domain of its own
        // accounts: every name this answers with is found again by it.
        const std::string otherDomain = d ? std::string() : asciiLower(domainPart);

        UserGroupInfoResolve answer;
        answer.__set_name2resolve(given);
        const std::string wanted = asciiLower(namePart);
        // The first match in list order wins, which decides a bare name that exists in several
        // domains.
        const auto hit = std::find_if(accounts_.begin(), accounts_.end(), [&](const UserGroupInfo& a) {
            if (asciiLower(a.name) != wanted)
                return false;
            if (d)
                return a.netBiosDomain == d->netBiosName;
            return domainPart.empty() || asciiLower(a.netBiosDomain) == otherDomain;
        });
        if (hit != accounts_.end()) {
            answer.__set_nameResolved(hit->netBiosDomain + "\\" + hit->name);
            answer.__set_type(hit->group ? 2 : 1);
        }
        answers.push_back(answer);
    }
    return answers;
}

} // namespace quorvane::standin
