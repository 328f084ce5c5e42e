#pragma once

// Small helpers the two-factor tabs share for their widgets.

#include <QSignalBlocker>
#include <Qt>

namespace veltrano::gui::twofactor {

// A check state counts as on when it is not Unchecked.
inline bool isOn(int state)
{
    return state != Qt::Unchecked;
}

// Writes a widget without running its change slot.
template <typename Widget, typename Write>
void writeQuietly(Widget* widget, Write&& write)
{
    const QSignalBlocker blocker(widget);
    write(widget);
}

} // namespace veltrano::gui::twofactor
