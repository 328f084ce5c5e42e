#include "Page.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "PageTab.h"
#include "ShowBuiltChildren.h"
#include "flogo.h"
#include "installedfamily.h"
#include "settlebeforepaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QLatin1String>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVector>

#include <algorithm>
#include <utility>


namespace veltrano::gui {

Page::Page(PageHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
{
}

Page::~Page() = default;

void Page::ensureBuilt()
{
    if (m_built || m_building)
        return;
    m_building = true;
    build();
    // A page built while shown shows its form as a page built before it was
    // shown does.
    showBuiltChildren(this);
    m_built = true;
    m_building = false;
    watchTabWidgets();
    emit built();
    // The fillers of the loads so far passed the page by: it shows what the
    // cache holds now. Without a session it shows its form as it stands.
    if (m_host.sessionLoaded())
        refill();
}

QList<Page::TabBarTitles> Page::formTabBars() const
{
    QList<TabBarTitles> bars;
    for (std::size_t i = 0; i < m_formTabBarCount; ++i) {
        const FormTabBar& bar = m_formTabBars[i];
        if (bar.depth < 0)
            continue;
        TabBarTitles entry;
        entry.depth = bar.depth;
        for (const char* title : bar.titles) {
            if (!title)
                break;
            entry.titles.append(QCoreApplication::translate(m_formTabBarsContext, title));
        }
        bars.append(entry);
    }
    return bars;
}

QList<QWidget*> Page::focusChainSegment() const
{
    QList<QWidget*> widgets;
    for (const QPointer<QWidget>& w : m_focusChain) {
        if (w)
            widgets.append(w);
    }
    return widgets;
}

bool Page::showRoute(MainWindowRoute)
{
    return false;
}

void Page::activate(bool) {}

void Page::stopTimers() {}

void Page::sessionStarted() {}

void Page::sessionEnded()
{
    // A tab not built yet shows nothing of the session.
    for (PageTab* tab : findChildren<PageTab*>()) {
        if (tab->isBuilt())
            tab->sessionEnded();
    }
}

bool Page::prepareSave()
{
    return true;
}

void Page::showFirstTabs()
{
    for (QTabWidget* tabs : findChildren<QTabWidget*>())
        tabs->setCurrentIndex(0);
}

void Page::ensureTabsBuilt()
{
    ensureBuilt();
    // A tab's form may hold tabs of their own: until every one is built.
    for (;;) {
        bool builtOne = false;
        for (PageTab* tab : findChildren<PageTab*>()) {
            if (!tab->isBuilt()) {
                tab->ensureBuilt();
                builtOne = true;
            }
        }
        if (!builtOne)
            break;
    }
}

void Page::build() {}

void Page::refill() {}

void Page::refillBuiltTabs()
{
    for (PageTab* tab : findChildren<PageTab*>()) {
        if (tab->isBuilt())
            tab->refill();
    }
}

void Page::tabBuilt()
{
    // Before the page's build set its segment up, that will take the tab in.
    if (m_focusChainNames)
        linkFocusChainSegment();
    if (m_built)
        watchTabWidgets();
}

namespace {

// Builds the current tab of `tabs` and, inside it, the current tab of each
// of its tab widgets.
void buildCurrentTab(QTabWidget* tabs)
{
    auto* tab = qobject_cast<PageTab*>(tabs->currentWidget());
    if (!tab)
        return;
    tab->ensureBuilt();
    for (QTabWidget* inner : tab->findChildren<QTabWidget*>())
        buildCurrentTab(inner);
}

const char kTabsWatched[] = "quorvaneTabsWatched";

} // namespace

void Page::watchTabWidgets()
{
    for (QTabWidget* tabs : findChildren<QTabWidget*>()) {
        if (tabs->property(kTabsWatched).toBool())
            continue;
        tabs->setProperty(kTabsWatched, true);
        // The tab widget's stack changes its page before the tab widget
        // tells anyone: whatever hears currentChanged finds the tab built.
        auto* stack = tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (stack)
            connect(stack, &QStackedWidget::currentChanged, tabs, [tabs](int) { buildCurrentTab(tabs); });
    }
}

void Page::buildCurrentTabs()
{
    for (QTabWidget* tabs : findChildren<QTabWidget*>())
        buildCurrentTab(tabs);
}

void Page::setUpBanner(QFrame* frame, const QString& logo, const QString& title)
{
    // The title takes the palette's text colour, so that a dark palette
    // shows it as well as a light one. Arial where it is installed, else a
    // family that stands in for it, asked for by its own name.
    QFont font(installedFamily(QStringLiteral("Arial"), arialAlikes()));
    font.setPixelSize(24);
    auto* banner = new FLogo(frame);
    frame->setFrameStyle(0);
    frame->setLineWidth(0);
    frame->setMidLineWidth(0);
    // Style, font and title before the banner goes into the frame: the
    // frame is fitted once, to the title in its own font, and the banner's
    // first font (never shown) is never measured, so no font is looked up
    // for it.
    banner->setTextStyleSheet(QString());
    banner->setTextFont(font);
    banner->setText(title, 22);
    banner->attachTo(frame);
    banner->setLogo(logo, QRectF(0, 6, 18, 18));
}

void Page::setFocusChainSegment(const char* const* names, std::size_t count)
{
    m_focusChainNames = names;
    m_focusChainNameCount = count;
    linkFocusChainSegment();
}

void Page::linkFocusChainSegment()
{
    QList<QWidget*> widgets;
    m_focusChain.clear();
    for (std::size_t i = 0; i < m_focusChainNameCount; ++i) {
        const QLatin1String name(m_focusChainNames[i]);
        QWidget* w = objectName() == name ? this : findChild<QWidget*>(name);
        if (!w)
            continue;
        widgets.append(w);
    }
    const QList<PageTab*> tabs = findChildren<PageTab*>();
    if (!tabs.isEmpty()) {
        for (PageTab* tab : tabs)
            widgets += tab->focusChainSegment();
        // Each form lists its widgets in their order; the tabs' places
        // order the forms' widgets among each other.
        std::stable_sort(widgets.begin(), widgets.end(),
                         [this](QWidget* a, QWidget* b) { return tabPlace(a) < tabPlace(b); });
    }
    for (QWidget* w : qAsConst(widgets))
        m_focusChain.append(w);
    linkFocusChain(widgets);
    // The scroll arrows of a tab bar that does not fit stay out of the chain:
    // the arrow keys move along the bar, and Tab goes on to the next field.
    for (QTabBar* bar : findChildren<QTabBar*>()) {
        for (QToolButton* arrow : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            arrow->setFocusPolicy(Qt::NoFocus);
    }
}

QVector<int> Page::tabPlace(const QWidget* w) const
{
    // The indexes of the tabs that hold w, outermost first: a tab's widget
    // sits in its tab widget's stack.
    QVector<int> place;
    for (const QWidget* child = w; child && child != this; child = child->parentWidget()) {
        const QWidget* stack = child->parentWidget();
        const auto* tabs = stack && qobject_cast<const QStackedWidget*>(stack)
            ? qobject_cast<const QTabWidget*>(stack->parentWidget())
            : nullptr;
        if (tabs)
            place.prepend(tabs->indexOf(const_cast<QWidget*>(child)));
    }
    return place;
}

bool Page::selectTab(QTabWidget* tabs, QWidget* tab)
{
    const int index = tabs->indexOf(tab);
    if (index < 0)
        return false;
    tabs->setCurrentIndex(index);
    return true;
}

bool Page::isCurrentPage() const
{
    const auto* stack = qobject_cast<const QStackedWidget*>(parentWidget());
    return stack && stack->currentWidget() == this;
}

bool Page::hasHeightForWidth() const
{
    return !isHiddenInStack(this) && QWidget::hasHeightForWidth();
}

int Page::heightForWidth(int width) const
{
    return isHiddenInStack(this) ? -1 : QWidget::heightForWidth(width);
}

QSize Page::minimumSizeHint() const
{
    const QSize hint = QWidget::minimumSizeHint();
    return isHiddenInStack(this) ? QSize(0, hint.height()) : hint;
}

QSize Page::sizeHint() const
{
    const QSize hint = QWidget::sizeHint();
    return isHiddenInStack(this) ? QSize(0, hint.height()) : hint;
}

namespace {

// A call of callAfterPaint(), run when its event comes.
class AfterPaintCall : public QObject
{
public:
    AfterPaintCall(QObject* parent, std::function<void()> call)
        : QObject(parent)
        , m_call(std::move(call))
    {
    }

    static QEvent::Type eventType()
    {
        static const int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != eventType())
            return QObject::event(event);
        const std::function<void()> call = std::move(m_call);
        deleteLater();
        if (call)
            call();
        return true;
    }

private:
    std::function<void()> m_call;
};

} // namespace

void Page::callAfterPaint(std::function<void()> call)
{
    if (!call)
        return;
    if (!isVisible()) {
        call();
        return;
    }
    // The window's paint is posted at Qt::LowEventPriority and settles the
    // layouts first; an event of a lower priority comes after it. What the
    // call fills is laid out once before the window paints it again.
    auto* runner = new AfterPaintCall(this, [this, call = std::move(call)] {
        call();
        settleLayoutsBeforeNextPaint(window());
    });
    QCoreApplication::postEvent(runner, new QEvent(AfterPaintCall::eventType()), Qt::LowEventPriority - 1);
}

void Page::showInStack()
{
    auto* stack = qobject_cast<QStackedWidget*>(parentWidget());
    if (!stack)
        return;
    // The tabs the page shows are built before it is shown, while it is
    // hidden: the show then lays the page out once with their forms in
    // place, where a tab built by its show event would be laid out on its
    // own and then again with the page.
    const bool showing = stack->currentWidget() != this;
    if (isBuilt() && showing)
        buildCurrentTabs();
    // Every widget just made has posted itself a request to be polished,
    // which a push button answers by asking its layout again: answered
    // after the show, each such request laid the page out once more, and
    // its tab widget measured the content of its shown tab again. Answered
    // here, before the page is shown, they cost the layouts nothing.
    if (showing)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
    // The stack turns its updates off and on around the switch, and turning
    // them on asks for a paint of the stack and then of each widget of the
    // page on its own. Where the stack paints its background (a scroll
    // area's widget does), the window then paints the stack with the page
    // in it, and the page and its widgets once more on top: the whole page
    // twice. With the stack's updates held here the stack does not switch
    // them itself: the old page's hide (the area it leaves) and the new
    // page's show ask for the one paint, the same pixels painted once.
    const bool holdUpdates = showing && stack->updatesEnabled() && stack->autoFillBackground();
    // A page the stack has never shown still has the size a new widget
    // starts with, and its show lays it out at that size before the stack
    // gives it its own: the content of its shown tab was laid out at a width
    // it never shows (the gateway's wrapped labels at 124 pixels), then at
    // the page's. Given the stack's size while hidden, it is laid out at
    // that size alone.
    if (showing)
        setGeometry(stack->contentsRect());
    if (holdUpdates)
        stack->setAttribute(Qt::WA_UpdatesDisabled, true);
    stack->setCurrentWidget(this);
    if (holdUpdates)
        stack->setAttribute(Qt::WA_UpdatesDisabled, false);
    // Whatever the page, its tabs and its fill ask of the layouts until the
    // window paints is settled before that paint: one layout, one paint.
    if (showing)
        settleLayoutsBeforeNextPaint(window());
}

veltrano::kmqquorvane::AppContextQuorvaneAdmin* Page::context()
{
    return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
}

QWidget* focusTarget(QWidget* w)
{
    QWidget* proxy = w;
    while (proxy->focusProxy())
        proxy = proxy->focusProxy();
    return w->isAncestorOf(proxy) ? proxy : w;
}

// setupUi links its form's tab stops too, but Qt links a compound widget (a
// tab widget with its tab bar, a date edit with its line edit, any widget
// whose focus proxy lies inside it) as a block: the widget, its proxy and
// whatever of it follows the proxy in the chain. Where the widget and its
// proxy ended up apart, that block runs over other widgets (a tab widget
// holds every field of its tabs), and linking the next widget behind it
// tore the chain into loops (Tab went round between two fields of a tab of
// the advanced settings). Every widget is therefore linked as a plain one,
// its proxy cleared for the time: a compound widget is followed by its focus
// target, the next widget follows that. Tab passes over a widget with a
// focus proxy, so the compound widget itself is never a stop.
void linkFocusChain(const QList<QWidget*>& widgets)
{
    // A child that hands its focus to its parent (a scroll area's viewport)
    // makes Qt move the parent's chain up to that child and insert behind
    // it, wherever the child sits in the chain; the child takes no focus of
    // its own. It is linked right behind its parent: a child left elsewhere
    // in the chain is where Shift+Tab would reach its parent (from the side
    // bar Shift+Tab went into a message field, not to the last button of
    // its tab).
    struct Proxied {
        QWidget* widget;
        QWidget* proxy;
    };
    QList<Proxied> cleared;
    QList<QWidget*> noFocus;
    QList<QWidget*> chain;
    for (QWidget* w : widgets) {
        if (!w)
            continue;
        QList<QWidget*> handing;
        for (QWidget* child : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->focusProxy() == w) {
                cleared.append(Proxied{child, w});
                child->setFocusProxy(nullptr);
                handing.append(child);
                // Qt links no widget that takes no focus: for the time it
                // takes some (its proxy is cleared, so this stays its own).
                if (child->focusPolicy() == Qt::NoFocus) {
                    child->setFocusPolicy(Qt::TabFocus);
                    noFocus.append(child);
                }
            }
        }
        QWidget* target = focusTarget(w);
        chain.append(w);
        if (target != w) {
            // Every proxy from the widget down to its target goes for the time.
            for (QWidget* step = w; step != target;) {
                QWidget* next = step->focusProxy();
                cleared.append(Proxied{step, next});
                step->setFocusProxy(nullptr);
                step = next;
            }
            chain.append(target);
        }
        chain += handing;
    }
    // Qt links no widget that takes no focus (a viewport may take none):
    // linking the next one behind it would leave that one where it was.
    QWidget* previous = nullptr;
    for (QWidget* w : qAsConst(chain)) {
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous && previous != w)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
    // The policies first: a widget hands a new policy on to its proxy.
    for (QWidget* child : qAsConst(noFocus))
        child->setFocusPolicy(Qt::NoFocus);
    // Restored in the reverse order, so that a chain of proxies comes back
    // as it was.
    for (int i = cleared.size() - 1; i >= 0; --i)
        cleared.at(i).widget->setFocusProxy(cleared.at(i).proxy);
}

} // namespace veltrano::gui
