#pragma once

class QTabBar;

namespace veltrano::gui {

// Keeps a tab bar's titles whole where the window is too narrow for the
// style's spacing: once the bar is shown narrower than its tabs need, its
// tabs take less room around their titles (the titles themselves are never
// shortened); a bar too narrow even then takes a smaller font (down to 70 %
// of the one it inherits), and only a bar too narrow for that shows its
// scroll arrows.
void fitTabBarToItsWidth(QTabBar* bar);

// True while the bar uses the narrower spacing.
bool isTabBarCompact(const QTabBar* bar);

} // namespace veltrano::gui
