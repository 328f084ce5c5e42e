#pragma once

class QTabBar;

namespace veltrano::gui {

// Keeps a tab bar's titles whole where the window is too narrow for the
// style's spacing: once the bar is shown narrower than its tabs need, its
// tabs take less room around their titles (the titles themselves are never
// shortened); only a bar too narrow even then shows its scroll arrows.
void fitTabBarToItsWidth(QTabBar* bar);

// True while the bar uses the narrower spacing.
bool isTabBarCompact(const QTabBar* bar);

} // namespace veltrano::gui
