#pragma once

#include <QCoreApplication>

namespace veltrano::kmqquorvane {

// The application context's own words (outcomes, limits, session ends) in its
// translation context, "AppContextQuorvaneAdmin", for code outside its class
// and for its members alike: the class has no tr() of its own.
struct AdminText {
    Q_DECLARE_TR_FUNCTIONS(AppContextQuorvaneAdmin)
};

} // namespace veltrano::kmqquorvane
