#pragma once

// A tab of a page that is a class of its own, with its own form beside it
// (the server page's Overview, Certificate, WOL, two-factor, NPS and
// warnings tabs): the page creates it when it is built and inserts it into
// its tab widget. It owns its models, actions and timers as Qt children like
// a page, and reaches the window through the page interface only.

#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstddef>

class QTabWidget;

namespace veltrano::kmqquorvane {
class AppContextQuorvaneAdmin;
}

namespace veltrano::gui {

class PageHost;

// An object of a tab's form that two pages share, and the name the page
// gives it (null: the page has no such part, and the widget goes).
struct TabObjectName {
    const char* form;
    const char* page;
};

// Gives the objects of `tab` (a shared tab's form set up on it, the tab
// itself included) the names of its page, and deletes the widgets the page
// does not have. Every object is looked up before any is renamed.
void nameTabObjects(QWidget* tab, const TabObjectName* names, std::size_t count);

class PageTab : public QWidget
{
    Q_OBJECT

public:
    explicit PageTab(PageHost& host, QWidget* parent = nullptr);
    ~PageTab() override;

    // The session ended: the tab drops what only made sense while connected.
    // Its page passes this on (Page::sessionEnded).
    virtual void sessionEnded();

    // The tab's widgets of the window's focus chain (its form's tab stops),
    // first to last; the page puts them at the tab's place in its segment.
    QList<QWidget*> focusChainSegment() const;

    // Shows or hides the tab, or enables it, in the tab widget that holds it.
    void setTabShown(bool shown);
    void setTabEnabled(bool enabled);

protected:
    // Helper for the constructor, after the form is set up: the tab's
    // widgets of the focus chain, in the order of the form's tab stops.
    void setFocusChainSegment(const char* const* names, std::size_t count);
    template <std::size_t N>
    void setFocusChainSegment(const char* const (&names)[N])
    {
        setFocusChainSegment(names, N);
    }

    PageHost& host() const { return m_host; }
    static veltrano::kmqquorvane::AppContextQuorvaneAdmin* context();

private:
    // The tab widget whose tab this is, or null before it is inserted.
    QTabWidget* tabWidget() const;

    PageHost& m_host;
    QList<QPointer<QWidget>> m_focusChain;
};

} // namespace veltrano::gui
