// The configuration cache: replacing and counting.

#include "AppContextQuorvaneAdmin.h"

namespace veltrano::kmqquorvane {

// Fills, counts and empties the context's cached configuration. A full reset clears the server's
// own data and then runs one reset for each area, so an area can also be emptied alone. Cleared
// pointers become null, which the change tests read as unmodified, while the allow list and the
// web access configuration get new default objects instead. The list setters take over the
// caller's entries and leave the caller's list empty.
void AppContextQuorvaneAdmin::setWolProxies(QList<QSharedPointer<veltrano::data::QWOLProxy>>& proxies)
{
    wolProxies_ = std::move(proxies);
    proxies.clear();
}

void AppContextQuorvaneAdmin::setWarningsErrors(QList<QSharedPointer<veltrano::data::QWarningError>>& list)
{
    warningsErrors_ = std::move(list);
    list.clear();
}

bool AppContextQuorvaneAdmin::countWarningsErrors(int& warnings, int& errors) const
{
    // Both counters start at zero, so whatever the caller passed in is overwritten. An entry of
    // another type adds to neither. The entries must not be null; collectWarningsErrors() adds
    // newly created ones.
    warnings = 0;
    errors = 0;
    for (const auto& entry : warningsErrors_) {
        if (entry->type() == veltrano::data::QWarningError::Warning)
            ++warnings;
        else if (entry->type() == veltrano::data::QWarningError::Error)
            ++errors;
    }
    return true;
}

void AppContextQuorvaneAdmin::resetWebAccessDefaults()
{
    // Working copy and baseline must be separate objects: with one shared object an edit would
    // change both sides, and no difference would show.
    rdwaAllowList_ = veltrano::data::rdwebaccess::QAllowListDataPtr::create();
    rdwaAllowListBaseline_ = veltrano::data::rdwebaccess::QAllowListDataPtr::create();
    rdwaServerConfigBaseline_ = veltrano::data::rdwebaccess::QServerConfigPtr::create();
    rdwaServerConfig_ = veltrano::data::rdwebaccess::QServerConfigPtr::create();
}

void AppContextQuorvaneAdmin::resetGatewayArea()
{
    rdgwClientPolicies_.clear();
    rdgwServerPolicies_.clear();
    rdgwServerConfig_.reset();
    rdgwServerConfigBaseline_.reset();
}

void AppContextQuorvaneAdmin::resetWebAccessArea()
{
    rdwaResources_.clear();
    rdwaTerminalServers_.clear();
    rdwaGatewayServers_.clear();
    rdwaStandardSettings_.clear();
    rdwaWorkstationAgents_.clear();
    resetWebAccessDefaults();
}

void AppContextQuorvaneAdmin::resetUserDatabaseArea()
{
    qvumDomain_.reset();
    qvumUsers_.clear();
    qvumGroups_.clear();
}

void AppContextQuorvaneAdmin::resetAuthenticatorArea()
{
    rdauServerConfig_.reset();
    rdauServerConfigBaseline_.reset();
    rdauUsers_.clear();
    rdauTemporaryDisabled2FAForUsers_.clear();
}

void AppContextQuorvaneAdmin::resetSecurityArea()
{
    rdsecServerConfig_.reset();
    rdsecServerConfigBaseline_.reset();
    rdsecGeoipConnectionError_.clear();
    rdsecGeoipUpdateStatus_ = 1;
    rdsecAcmeLog_.clear();
    // With the log emptied as well, the finished flag gives no finding in collectWarningsErrors().
    rdsecAcmeLogFinished_ = true;
    rdsecHttpServerStatus_ = 0;
    rdsecHttpServerStatusMessage_.clear();
    rdsecAcmeAccountURL_.clear();
    rdsecAcmeCAAIdentity_.clear();
}

void AppContextQuorvaneAdmin::resetWebClientArea()
{
    rdwcClientPolicies_.clear();
    rdwcServerPolicies_.clear();
    rdwcCustomIntegrationTokens_.clear();
    rdwcServerConfig_.reset();
    rdwcServerConfigBaseline_.reset();
}

void AppContextQuorvaneAdmin::resetAllAreas()
{
    serverConfig_.reset();
    serverConfigBaseline_.reset();
    kdcProxyInfo_.reset();
    wolEntries_.clear();
    wolProxies_.clear();
    backupInfo_ = BackupState();
    resetGatewayArea();
    resetWebAccessArea();
    resetUserDatabaseArea();
    resetAuthenticatorArea();
    resetSecurityArea();
    resetWebClientArea();
}

QSharedPointer<veltrano::user::management::QQVDomain> AppContextQuorvaneAdmin::qvumDomain()
{
    // Created on first request, so callers get no null. After a reset the next call creates
    // another object; a pointer handed out earlier keeps the old one.
    if (!qvumDomain_)
        qvumDomain_ = veltrano::user::management::QQVDomainPtr::create();
    return qvumDomain_;
}

} // namespace veltrano::kmqquorvane
