#pragma once

// A tab of a page that is a class of its own, with its own form beside it:
// the page creates it (an empty widget carrying the tab's object name) when
// the page is built and inserts it into its tab widget; the tab sets its form
// up the first time it is shown (ensureBuilt), then fills itself from the
// context's cache when a session is loaded. It owns its models, actions and
// timers as Qt children like a page, and reaches the window through the page
// interface only.

#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstddef>

class QAction;
class QShowEvent;
class QTabWidget;

namespace veltrano::kmqquorvane {
class AppContextQuorvaneAdmin;
}

namespace veltrano::gui {

class PageHost;
class TabHolder;

// An object of a tab's form that two pages share, and the name the page
// gives it (null: the page's form has no such part, and it is not on its
// tab). A part that shows what the tab's source provides (a switch, a
// field) is left out by the tab when its source does not provide it, and
// has no row in the table of a page without it.
struct TabObjectName {
    const char* form;
    const char* page;
};

// Gives the objects of `tab` (a shared tab's form set up on it, the tab
// itself included) the names of its page. A part the page does not have
// stays where the form put it, unnamed and hidden, out of the focus chain
// (isAbsentPart): the form's pointers to it stay valid. Every object is
// looked up before any is renamed.
void nameTabObjects(QWidget* tab, const TabObjectName* names, std::size_t count);
// Leaves a part of a shared tab's form out of its page: unnamed, hidden,
// disabled and out of the focus chain, where the form put it.
void leaveOutPart(QObject* part);
// A part of a shared tab's form its page does not have (leaveOutPart).
bool isAbsentPart(const QObject* object);

// `widget` sits in a stack (a QStackedWidget: the window's pages, a tab
// widget's tabs) that shows another of its widgets.
bool isHiddenInStack(const QWidget* widget);

class PageTab : public QWidget
{
    Q_OBJECT

public:
    explicit PageTab(PageHost& host, QWidget* parent = nullptr);
    ~PageTab() override;

    // Sets the tab's form up on it and wires it (build()), once, and puts
    // its widgets into its page's focus chain; while a session is loaded,
    // the tab then fills itself from the context's cache (refill()). Runs
    // when the tab is first shown; code that needs the tab's widgets before
    // that (a route to one of its fields) calls it.
    void ensureBuilt();
    bool isBuilt() const { return m_built; }

    // The tab is what the window shows of its page: the current tab of every
    // tab widget that holds it, on the page the window's stack shows. What
    // the server reports now for a tab (its monitoring figures and lists, the
    // blocked clients) is asked for only while this holds: a filler of such a
    // list passes a tab that is not on screen by, so that neither a load nor
    // Refresh nor a switch away from the tab fetches it, and the page's tab
    // change (or its activation) asks for it when the tab is shown.
    bool isOnScreen() const;

    // The session ended: the tab drops what only made sense while connected.
    // Its page passes this on to its built tabs (Page::sessionEnded).
    virtual void sessionEnded();

    // The tab's widgets of the window's focus chain (its form's tab stops),
    // first to last; the page puts them at the tab's place in its segment.
    QList<QWidget*> focusChainSegment() const;

    // Shows or hides the tab, or enables it, in the tab widget that holds it.
    void setTabShown(bool shown);
    void setTabEnabled(bool enabled);

    // A tab its tab widget does not show has no height for a width: the tab
    // widget asks each of its tabs for one whenever it is laid out, and
    // would otherwise measure every hidden tab's wrapped texts again.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // Nor does it ask for width: the tab widget is as wide as the tab it
    // shows, not as the widest tab shown before.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

signals:
    // The tab has just been built; its refill runs next.
    void built();

protected:
    // Sets up the tab's form on the tab and wires its widgets. Run once, by
    // ensureBuilt.
    virtual void build();
    // Fills the built tab from the context's cache, as the fillers of a load
    // do. Run by ensureBuilt on a tab built while a session is loaded, and
    // by its page's refill (Page::refillBuiltTabs).
    virtual void refill();

    void showEvent(QShowEvent* event) override;

    // Helper for build(), after the form is set up: the tab's
    // widgets of the focus chain, in the order of the form's tab stops.
    void setFocusChainSegment(const char* const* names, std::size_t count);
    template <std::size_t N>
    void setFocusChainSegment(const char* const (&names)[N])
    {
        setFocusChainSegment(names, N);
    }

    PageHost& host() const { return m_host; }
    static veltrano::kmqquorvane::AppContextQuorvaneAdmin* context();

    // The tab widget whose tab this is, or null before it is inserted.
    QTabWidget* tabWidget() const;
    // The page that holds the tab (its widget in `widget` when given), or
    // null before it is inserted.
    TabHolder* holder(QWidget** widget = nullptr) const;

    // For build(): an action of the tab named `name`. It sits with the
    // page's objects (the tab's when the tab is in no page yet), where the
    // page's names find it, and goes with the tab.
    QAction* addPageAction(const QString& text, const QString& name);

private:
    friend class Page;

    PageHost& m_host;
    bool m_built = false;
    bool m_building = false;
    QList<QPointer<QWidget>> m_focusChain;
};

} // namespace veltrano::gui
