#pragma once

class QTabBar;

namespace veltrano::gui {

// Keeps a tab bar's titles in sight where the window is too narrow for the
// style's spacing: once the bar is shown narrower than its tabs need, its
// tabs take less room around their titles; a bar too narrow even then takes
// a smaller font (down to 70 % of the one it inherits); a bar a little too
// narrow for that too shows the start of its longest titles, every tab in
// sight (the whole title in the tab's tool tip and for a screen reader), and
// only a bar far too narrow shows its scroll arrows.
void fitTabBarToItsWidth(QTabBar* bar);

// True while the bar uses the narrower spacing.
bool isTabBarCompact(const QTabBar* bar);

} // namespace veltrano::gui
