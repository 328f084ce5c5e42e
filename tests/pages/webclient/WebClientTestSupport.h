#pragma once

// What the web-client page tests share: a window connected to a stand-in,
// the page and its widgets, and answering the next modal dialog (the
// shared page helpers).

#include "PageTestSupport.h"
#include "QSortedConnectionModels.h"
#include "clientpoliciestab.h"
#include "connectionoverviewtab.h"
#include "logonmessagetab.h"
#include "monitoringtab.h"
#include "serverpoliciestab.h"
#include "systemmessagetab.h"
#include "webclientcustomintegrationtab.h"
#include "webclientgeneraltab.h"
#include "webclientloggingtab.h"
#include "webclientsecuritytab.h"
#include "webclientsettingstab.h"
#include "webclientwebappstab.h"
#include "webclient/WebClientStandin.h"
#include "webclientpage.h"

#include <QTest>

namespace webclienttest {

using quorvane::standin::WebClientStandin;
using veltrano::gui::MainWindow;
using veltrano::gui::webclient::WebClientPage;
using veltrano::gui::webclient::WebClientSettingsTab;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using windowtest::whenModal;

// The window, connected to its own stand-in for the whole test program
// (the shared window session), with the web-client page at hand.
class Session : public windowtest::WindowSession {
public:
    // With `connected` false the window starts without a session (nothing
    // loaded); reload() connects it.
    void start(bool connected = true)
    {
        QVERIFY(WindowSession::start());
        page = window()->findChild<WebClientPage*>();
        QVERIFY(page);
        // The page is built when it is first shown.
        QVERIFY(showPageOnce(veltrano::gui::MainWindow::WebClientPage));
        if (connected)
            QVERIFY(connect());
    }

    // A fresh stand-in state, loaded into a connected window.
    void reload()
    {
        server().reset();
        server().faults().clear();
        if (!ctx()->isLoggedIn())
            QVERIFY(connect());
        else
            QVERIFY(windowtest::reload(window()));
        server().journal().clear();
    }

    // The tabs both pages share (the page is built).
    const veltrano::gui::ConnectionTabs& tabs() const { return page->tabs(); }
    // A tab of the Settings tab, or the Custom Integration tab, built as a
    // click on its widgets finds it.
    template <typename Tab>
    Tab* builtSettingsTab(Tab* (WebClientSettingsTab::*tab)() const)
    {
        auto* settings = page->findChild<WebClientSettingsTab*>();
        settings->ensureBuilt();
        Tab* inner = (settings->*tab)();
        inner->ensureBuilt();
        return inner;
    }
    veltrano::gui::webclient::WebClientCustomIntegrationTab* builtIntegrationTab()
    {
        page->customIntegrationTab()->ensureBuilt();
        return page->customIntegrationTab();
    }

    static AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    WebClientStandin& service() { return WindowSession::service<WebClientStandin>("wca"); }

    WebClientPage* page = nullptr;
};

} // namespace webclienttest
