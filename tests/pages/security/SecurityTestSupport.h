#pragma once

// Helpers of the security page tests: the window connected to a stand-in
// (the shared window session), the security page and its stand-in service,
// and a reload of the seeded state.

#include "PageTestSupport.h"

#include "securitypage.h"
#include "security/SecurityStandin.h"

#include <QTest>

namespace securitytest {

using windowtest::child;
using windowtest::fire;
using windowtest::whenModal;

// The window, connected to its own stand-in for the test program.
class Session : public windowtest::WindowSession
{
public:
    Session()
    {
        // The page is built when it is first shown.
        if (start())
            showPageOnce(veltrano::gui::MainWindow::BastorinPage);
    }
    ~Session() { stop(); }

    quorvane::standin::SecurityStandin& standin()
    {
        return service<quorvane::standin::SecurityStandin>("sec");
    }
    veltrano::gui::security::SecurityPage* page() const
    {
        return window()->findChild<veltrano::gui::security::SecurityPage*>();
    }
    static veltrano::kmqquorvane::AppContextQuorvaneAdmin* ctx()
    {
        return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
    }
    veltrano::data::security::QServerConfigPtr config() const { return ctx()->rdsecServerConfig(); }

    // The stand-in as seeded, loaded into the window with Save off.
    void reload()
    {
        QVERIFY(windowtest::reload(window()));
    }
};

} // namespace securitytest
