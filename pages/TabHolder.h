#pragma once

// What a tab of its own (PageTab) asks of the page that holds it. Every
// page (Page) is one; a tab finds its holder among its parents.

namespace veltrano::gui {

class TabHolder
{
public:
    virtual ~TabHolder() = default;

    // The holder is the page the window's stack shows.
    virtual bool isCurrentPage() const = 0;

protected:
    friend class PageTab;

    // A tab inside the holder has just been built: its widgets join the
    // holder's focus chain.
    virtual void tabBuilt() = 0;
};

} // namespace veltrano::gui
