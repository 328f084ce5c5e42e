#pragma once

// The code of tabs that sit on another page's form: the server entry's
// Certificate, Wake-on-LAN and two-factor tabs live on the server page's
// form and are classes of their own areas. A part is a Qt child of the page
// whose form it wires, created once that page is built; it owns its models,
// actions and timers as Qt children like a page.

#include <QObject>

namespace veltrano::kmqquorvane {
class AppContextQuorvaneAdmin;
}

namespace veltrano::gui {

class Page;
class PageHost;

class PagePart : public QObject
{
    Q_OBJECT

public:
    PagePart(PageHost& host, Page& page);
    ~PagePart() override;

    // The session ended: the part drops what only made sense while
    // connected. Its page passes this on (Page::sessionEnded).
    virtual void sessionEnded();

protected:
    PageHost& host() const { return m_host; }
    // The page whose form holds the part's tabs.
    Page& page() const { return m_page; }
    static veltrano::kmqquorvane::AppContextQuorvaneAdmin* context();

private:
    PageHost& m_host;
    Page& m_page;
};

} // namespace veltrano::gui
