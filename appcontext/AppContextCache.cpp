// The configuration cache: replacing and counting.

#include "AppContextQuorvaneAdmin.h"

namespace veltrano::kmqquorvane {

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
    rdwaAllowList_ = veltrano::data::rdwebaccess::QAllowListDataPtr::create();
    rdwaAllowListBaseline_ = veltrano::data::rdwebaccess::QAllowListDataPtr::create();
    rdwaServerConfigBaseline_ = veltrano::data::rdwebaccess::QServerConfigPtr::create();
    rdwaServerConfig_ = veltrano::data::rdwebaccess::QServerConfigPtr::create();
}

QSharedPointer<veltrano::user::management::QQVDomain> AppContextQuorvaneAdmin::qvumDomain()
{
    if (!qvumDomain_)
        qvumDomain_ = veltrano::user::management::QQVDomainPtr::create();
    return qvumDomain_;
}

} // namespace veltrano::kmqquorvane
