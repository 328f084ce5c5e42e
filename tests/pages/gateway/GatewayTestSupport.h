#pragma once

// Shared helpers of the gateway page tests: picking names in the user
// picker, the entries of a context menu, and the window connected to a
// stand-in with the gateway page at hand.

#include "PageTestSupport.h"
#include "PickerClicks.h"

#include "gateway/GatewayStandin.h"
#include "gatewaypage.h"
#include "monitoringtab.h"
#include "usergroupselectiondialog.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>

#include <functional>

namespace gatewaytest {

using windowtest::whenModal;

// Picks the names typed (";"-separated) in the next user picker.
inline void pickInPicker(const QString& typed, bool* seen = nullptr)
{
    whenModal<veltrano::gui::UserGroupSelectionDialog>(
        [typed](veltrano::gui::UserGroupSelectionDialog* picker) {
            windowtest::pickTyped(picker, typed);
            if (picker->isVisible())
                picker->reject();
        },
        seen);
}

using windowtest::whenPopup;

// The texts of a menu's actions with their enabled state, "Edit:on".
inline QStringList menuEntries(QMenu* menu)
{
    QStringList entries;
    for (QAction* action : menu->actions()) {
        // The list's own entries; "Sort by" follows every table's.
        if (action->objectName() == QLatin1String("sortBySeparator")
            || (action->menu() && action->menu()->objectName() == QLatin1String("sortByMenu")))
            continue;
        entries << action->text() + (action->isEnabled() ? QStringLiteral(":on") : QStringLiteral(":off"));
    }
    return entries;
}

// The window of the program (the shared window session), connected to a
// stand-in for each test, with the gateway page at hand.
class WindowFixture : public windowtest::WindowSession
{
public:
    bool start()
    {
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Test-Password-7"};
        // The gateway page is built when it is first shown.
        return WindowSession::start(options) && showPageOnce(veltrano::gui::MainWindow::GatewayPage);
    }

    bool connectWindow() { return connect(); }

    // Save pressed; true when it went through without a message box.
    bool save()
    {
        auto* button = widget<QPushButton>("saveButton");
        if (!button->isEnabled())
            return false;
        windowtest::ModalWatcher watcher;
        button->click();
        return context()->isLoggedIn() && watcher.boxes.isEmpty();
    }

    static veltrano::kmqquorvane::AppContextQuorvaneAdmin* context()
    {
        return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
    }
    veltrano::gui::gateway::GatewayPage* page() const
    {
        return window()->findChild<veltrano::gui::gateway::GatewayPage*>();
    }
    quorvane::standin::GatewayStandin& standin() { return service<quorvane::standin::GatewayStandin>("gw"); }
    quorvane::standin::StandinJournal& journal() { return server().journal(); }
    // One of the page's actions ("rdgwDisconnectSessionAction", ...).
    QAction* action(const char* name) const { return windowtest::child<QAction>(page(), name); }
};

} // namespace gatewaytest
