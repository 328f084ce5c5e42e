#pragma once

// The RD Gateway and RD Web Client pages build the current tab of their tab
// widgets when it becomes current, not only when it is first painted: the
// refresh that follows a change of tab (and a fill that follows a route)
// finds its widgets even while the window is not on the screen.

class QTabWidget;

namespace veltrano::gui {

class PageTab;

// Lays `tab` out as soon as it is built: a tab built while it is being shown
// has its widgets in place before anything reaches them (a click, a
// position read), not only after the next pass of the event loop.
void layOutWhenBuilt(PageTab* tab);

// Builds the current tab of `tabs` (a PageTab), and the current tab of each
// tab widget inside it, down to the innermost.
void buildCurrentTab(QTabWidget* tabs);

// Makes every change of `tabs`' current tab build it first. Connect it
// before anything else hears the tab widget's currentChanged.
void buildTabsWhenCurrent(QTabWidget* tabs);

} // namespace veltrano::gui
