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

void AppContextQuorvaneAdmin::resetWebAccessDefaults()
{
}

} // namespace veltrano::kmqquorvane
