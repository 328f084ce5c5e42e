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
}

} // namespace veltrano::kmqquorvane
