#pragma once

// What a page of the main window may ask of the window that holds it. The
// main window implements it; a page reaches the frame through this interface
// only, and never another page's state: where one page needs another (a
// refill, navigation), it goes through fillers() or switchToPage().

#include "MainWindowRoute.h"

#include <QString>

class QPushButton;
class QWidget;

namespace veltrano::gui {

class MainWindowInterface;
class RejectedInput;

class PageHost {
public:
    virtual ~PageHost() = default;

    // The window: parent of the page's dialogs, pickers, context menus and
    // message boxes.
    virtual QWidget* dialogParent() = 0;
    // The fillers of every page, as the application context runs them after
    // a load; a page refills another page's view through them (the
    // certificate summary refreshing the web-feed address, for example).
    virtual MainWindowInterface& fillers() = 0;
    // A session is loaded: the connect step's load has filled the cache, and
    // the session has not ended since. A page built now fills itself from
    // the cache.
    virtual bool sessionLoaded() const = 0;

    // Save re-evaluated: enabled while any area differs from its baseline
    // and no field holds rejected input. Every change slot ends with it.
    virtual void updateSaveEnabled() = 0;
    // The one rule for input a field holds but does not store.
    virtual RejectedInput& rejectedInput() = 0;

    // "Copied!" on the button for two seconds, then "Copy".
    virtual void flashCopied(QPushButton* button) = 0;
    // Opens the side-bar entry, page and tab of a route; false for a route
    // that names no tab.
    virtual bool switchToPage(MainWindowRoute route) = 0;
    // The caption of a route ("switch to Server/Settings"); empty when it
    // has none.
    virtual QString routeText(MainWindowRoute route) const = 0;
};

} // namespace veltrano::gui
