#pragma once

// A filler reaches what is built only: a page or tab not built yet fills
// itself from the cache once it is (Page::refill, PageTab::refill).

namespace veltrano::gui {

// Calls `fill` (with `args`) on `target`, a page or a tab, when it is built.
template <class Target, class... Args>
void fillBuilt(Target* target, void (Target::*fill)(Args...), Args... args)
{
    if (target && target->isBuilt())
        (target->*fill)(args...);
}

} // namespace veltrano::gui
