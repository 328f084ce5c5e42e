#pragma once

// The base of every side-bar page of the main window. A page is the widget
// the frame puts into the window's page stack: it builds its own form
// (pages/<area>/<area>page.ui) on itself, holds the form's Ui as one member
// and owns its models, proxies, actions, menus and timers as Qt children. It
// answers the fillers of its area (the window forwards them) and opens the
// tabs of its routes.
//
// How a new page plugs in: see README.md in this folder.

#include "MainWindowRoute.h"
#include "TabHolder.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <cstddef>
#include <functional>

class QFrame;
class QTabWidget;

namespace veltrano::kmqquorvane {
class AppContextQuorvaneAdmin;
}

namespace veltrano::gui {

class PageHost;

// A tab widget of a page, as the page lists it (its tabs are classes of
// their own, so the page keeps their titles in a table): how many tab
// widgets it sits in, and the source texts of its tabs' titles, up to a
// null.
struct FormTabBar {
    int depth;
    const char* titles[16];
};

class Page : public QWidget, public TabHolder
{
    Q_OBJECT

public:
    explicit Page(PageHost& host, QWidget* parent = nullptr);
    ~Page() override;

    // Builds the page's widgets from its form and wires them (build()), once;
    // while a session is loaded, the page then fills itself from the
    // context's cache (refill()).
    void ensureBuilt();
    bool isBuilt() const { return m_built; }

    // The tab bars of the page's form, known before the page is built (for
    // the width the window opens at): per tab widget how many tab widgets it
    // sits in and its tabs' titles, translated.
    struct TabBarTitles {
        int depth = 0;
        QStringList titles;
    };
    QList<TabBarTitles> formTabBars() const;

    // The widgets of the page's segment of the window's focus chain, first to
    // last (the form's tab stops); empty before the page is built.
    QList<QWidget*> focusChainSegment() const;

    // The hooks below, like the fillers, reach a built page only: the frame
    // builds a page before it activates it or opens one of its routes; a
    // page not built yet has neither timers nor widgets to clear, and shows
    // the session once it is built (refill()). prepareSave is asked of every
    // page, built or not: the cache is what Save writes.

    // Opens the tab of `route` on this page (the frame has shown the page);
    // false for a route that names no tab of the page.
    virtual bool showRoute(MainWindowRoute route);

    // The page's side-bar entry was toggled. Navigation calls it with true
    // before it opens a tab of the page. A page with refresh timers starts
    // the current tab's timer here (and stops them when unchecked).
    virtual void activate(bool checked);
    // Stops every refresh timer of the page. Run when the window goes to the
    // disconnected state.
    virtual void stopTimers();
    // A logon succeeded and the first load has filled the pages.
    virtual void sessionStarted();
    // The session ended (disconnect, lost connection): the frame has
    // stopped the timers and set the page's tab widgets back to their first
    // tab; the page drops what only made sense while connected. The base
    // passes it on to the page's tabs of their own: an override calls it too.
    virtual void sessionEnded();
    // Asked by Save after the restart question and before anything is
    // written; false cancels the save (the page has told why).
    virtual bool prepareSave();

    // Every tab widget of the page back to its first tab.
    void showFirstTabs();

    // The page is the one the window's stack shows.
    bool isCurrentPage() const override;

    // A page the window's stack does not show has no height for a width:
    // the stack asks each of its pages for one whenever it is laid out, and
    // would otherwise measure every hidden page's wrapped texts again.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // Nor does it ask for width: the stack is as wide as the page it shows,
    // not as the widest page shown before (which would have every page
    // scroll sideways after one wide page was seen).
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    // Builds the page and every tab of it that is a class of its own
    // (PageTab), the tabs inside them too: for code that needs every widget
    // of the page at once. A tab is otherwise built when first shown.
    void ensureTabsBuilt();

signals:
    // The page has just been built; its refill runs next.
    void built();

protected:
    // Sets up the page's form on the page and wires its widgets. Run once,
    // by ensureBuilt.
    virtual void build();
    // Fills every view of the built page from the context's cache, as the
    // fillers of a load do, for the areas the server supports. Run by
    // ensureBuilt on a page built while a session is loaded; the page has
    // missed the fills of the loads before it was built.
    virtual void refill();
    // For refill(): refills the page's tabs of their own that are built; a
    // tab not built yet fills itself when it is.
    void refillBuiltTabs();

    // Helpers for build(): the banner at the top of the page, and the page's
    // segment of the focus chain in the order of the form's tab stops (a tab
    // widget takes part through its tab bar, a date edit through its line
    // edit). The segment of each tab that is a class of its own (PageTab)
    // goes to its tab's place: the chain follows the tabs of every tab
    // widget in their order. A tab built later joins the chain at its place
    // then.
    void setUpBanner(QFrame* frame, const QString& logo, const QString& title);
    void setFocusChainSegment(const char* const* names, std::size_t count);
    template <std::size_t N>
    void setFocusChainSegment(const char* const (&names)[N])
    {
        setFocusChainSegment(names, N);
    }

    // Constructor: the tab bars of the page (its table of titles and their
    // translation context, the form's class).
    template <std::size_t N>
    void setFormTabBars(const char* context, const FormTabBar (&bars)[N])
    {
        setFormTabBars(context, bars, N);
    }
    // The same for bars the page keeps itself (they must live as long as it).
    void setFormTabBars(const char* context, const FormTabBar* bars, std::size_t count)
    {
        m_formTabBarsContext = context;
        m_formTabBars = bars;
        m_formTabBarCount = count;
    }

    // Builds the current tab (a PageTab) of every tab widget of the page,
    // down to the innermost: for a page made current while the window is
    // not on the screen, where no tab is shown to build itself.
    void buildCurrentTabs();

    // Opens `tab` of `tabs`; false when it is not one of their tabs.
    static bool selectTab(QTabWidget* tabs, QWidget* tab);

    // Makes the page the current one of the stack it sits in, its current
    // tabs built first. It holds the stack's updates itself across the
    // switch, where the stack paints its background: QStackedWidget turns
    // its own updates off and on around a switch, and turning them on paints
    // the stack with the page and then the page's widgets once more on their
    // own, the whole page twice. Held here, the old page's hide and the new
    // page's show ask for the one paint.
    void showInStack();
    // Runs `call` once the window has painted what it has pending (the page
    // just shown, laid out): a page that asks the server for something when
    // it is shown (a status) is on the screen before it waits. At once when
    // the page is not on the screen; not at all when the page goes first.
    void callAfterPaint(std::function<void()> call);

    PageHost& host() const { return m_host; }
    static veltrano::kmqquorvane::AppContextQuorvaneAdmin* context();

private:
    // A tab of the page has just been built: its widgets join the page's
    // segment of the focus chain, and its tab widgets build their tabs when
    // made current.
    void tabBuilt() override;
    // Makes each tab widget of the page not watched yet build its current
    // tab when that changes, before anything else hears of the change.
    void watchTabWidgets();
    // Links the page's segment of the focus chain: the form's tab stops and
    // the built tabs' own, at their tabs' places.
    void linkFocusChainSegment();

    // Where w sits among the page's tabs: the index of each tab that holds
    // it, outermost first (empty outside every tab).
    QVector<int> tabPlace(const QWidget* w) const;

    PageHost& m_host;
    bool m_built = false;
    bool m_building = false;
    QList<QPointer<QWidget>> m_focusChain;
    const char* const* m_focusChainNames = nullptr;
    std::size_t m_focusChainNameCount = 0;
    const char* m_formTabBarsContext = nullptr;
    const FormTabBar* m_formTabBars = nullptr;
    std::size_t m_formTabBarCount = 0;
};

// Links `widgets` one after the other into their window's focus chain; a
// compound widget (a tab widget, a date edit) keeps the widget that really
// takes its focus (its tab bar, its line edit) right behind it.
void linkFocusChain(const QList<QWidget*>& widgets);

// The widget that takes the focus for w: its innermost focus proxy when that
// lies inside w, else w itself.
QWidget* focusTarget(QWidget* w);

} // namespace veltrano::gui
