#pragma once

// A tab the RD Gateway and the RD Web Client pages share: one class and one
// form for both, whose objects bear each page's own names (those its focus
// chain and its tests find them by).
// The page passes the table of those names (gatewaytabnames.h,
// webclienttabnames.h); the tab carries its page's name from the start and
// gives its form's objects theirs when it is built (nameTabObjects: a part
// the page gives no name is left out of its tab).

#include "PageTab.h"

#include <cstddef>

namespace veltrano::gui {

// The table of names a page gives the objects of a shared tab's form; its
// first row names the tab itself.
struct TabObjectNames {
    template <std::size_t N>
    constexpr TabObjectNames(const TabObjectName (&table)[N])
        : rows(table)
        , count(N)
    {
    }
    const TabObjectName* rows;
    std::size_t count;
};

class SharedTab : public PageTab
{
    Q_OBJECT

public:
    ~SharedTab() override;

protected:
    SharedTab(PageHost& host, TabObjectNames names, QWidget* parent);

    // For build(), after the form is set up on the tab: its objects take the
    // page's names.
    void nameObjects();

private:
    TabObjectNames m_names;
};

} // namespace veltrano::gui
