#include "PageTab.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "ShowBuiltChildren.h"
#include "TabHolder.h"

#include <QAction>
#include <QLatin1String>
#include <QLayout>
#include <QPointer>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVector>

namespace veltrano::gui {

PageTab::PageTab(PageHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
{
}

PageTab::~PageTab() = default;

void PageTab::ensureBuilt()
{
    if (m_built || m_building)
        return;
    m_building = true;
    build();
    // A tab built while shown shows its form as one built before it was
    // shown does, laid out at once: a click or a position read that follows
    // finds its widgets in place, not only after the next pass of the event
    // loop.
    if (isVisible()) {
        showBuiltChildren(this);
        if (QLayout* form = layout())
            form->activate();
    }
    m_built = true;
    m_building = false;
    if (TabHolder* page = holder())
        page->tabBuilt();
    emit built();
    // The fillers of the loads so far passed the tab by: it shows what the
    // cache holds now, of the server connected now.
    if (m_host.sessionLoaded())
        refill();
}

void PageTab::build() {}

void PageTab::refill() {}

void PageTab::showEvent(QShowEvent* event)
{
    ensureBuilt();
    QWidget::showEvent(event);
}

void PageTab::sessionEnded() {}

QList<QWidget*> PageTab::focusChainSegment() const
{
    QList<QWidget*> widgets;
    for (const QPointer<QWidget>& w : m_focusChain) {
        if (w && !isAbsentPart(w))
            widgets.append(w);
    }
    return widgets;
}

void PageTab::setFocusChainSegment(const char* const* names, std::size_t count)
{
    m_focusChain.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (auto* w = findChild<QWidget*>(QLatin1String(names[i])))
            m_focusChain.append(w);
    }
}

bool PageTab::isOnScreen() const
{
    QWidget* page = nullptr;
    const TabHolder* pageHolder = holder(&page);
    if (!pageHolder || !pageHolder->isCurrentPage())
        return false;
    // A tab's widget sits in its tab widget's stack; any other stack on the
    // way (a page of a form's own) does not decide what shows.
    for (const QWidget* w = this; w && w != page; w = w->parentWidget()) {
        const QWidget* stack = w->parentWidget();
        const auto* tabs = stack && qobject_cast<const QStackedWidget*>(stack)
            ? qobject_cast<const QTabWidget*>(stack->parentWidget())
            : nullptr;
        if (tabs && tabs->currentWidget() != w)
            return false;
    }
    return true;
}

bool isHiddenInStack(const QWidget* widget)
{
    const auto* stack = qobject_cast<const QStackedWidget*>(widget->parentWidget());
    return stack && stack->currentWidget() != widget;
}

bool PageTab::hasHeightForWidth() const
{
    return !isHiddenInStack(this) && QWidget::hasHeightForWidth();
}

int PageTab::heightForWidth(int width) const
{
    return isHiddenInStack(this) ? -1 : QWidget::heightForWidth(width);
}

QSize PageTab::minimumSizeHint() const
{
    const QSize hint = QWidget::minimumSizeHint();
    return isHiddenInStack(this) ? QSize(0, hint.height()) : hint;
}

QSize PageTab::sizeHint() const
{
    const QSize hint = QWidget::sizeHint();
    return isHiddenInStack(this) ? QSize(0, hint.height()) : hint;
}

QTabWidget* PageTab::tabWidget() const
{
    // A tab's widget sits in the tab widget's stack.
    QWidget* stack = parentWidget();
    return stack && qobject_cast<QStackedWidget*>(stack) ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

TabHolder* PageTab::holder(QWidget** widget) const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* page = dynamic_cast<TabHolder*>(w)) {
            if (widget)
                *widget = w;
            return page;
        }
    }
    return nullptr;
}

QAction* PageTab::addPageAction(const QString& text, const QString& name)
{
    QWidget* page = nullptr;
    holder(&page);
    auto* action = new QAction(text, page ? static_cast<QObject*>(page) : this);
    action->setObjectName(name);
    connect(this, &QObject::destroyed, action, &QObject::deleteLater);
    return action;
}

void PageTab::setTabShown(bool shown)
{
    if (QTabWidget* tabs = tabWidget())
        tabs->setTabVisible(tabs->indexOf(this), shown);
}

void PageTab::setTabEnabled(bool enabled)
{
    if (QTabWidget* tabs = tabWidget())
        tabs->setTabEnabled(tabs->indexOf(this), enabled);
}

namespace {

// Marks a part of a shared form that its page does not have.
constexpr char kAbsentPart[] = "quorvaneAbsentPart";

} // namespace

void nameTabObjects(QWidget* tab, const TabObjectName* names, std::size_t count)
{
    QVector<QPointer<QObject>> objects;
    objects.reserve(static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const QLatin1String form(names[i].form);
        objects.append(tab->objectName() == form ? tab : tab->findChild<QObject*>(form));
    }
    for (std::size_t i = 0; i < count; ++i) {
        QObject* object = objects.at(static_cast<int>(i));
        if (!object)
            continue;
        if (names[i].page) {
            object->setObjectName(QLatin1String(names[i].page));
            continue;
        }
        if (object != tab)
            leaveOutPart(object);
    }
}

void leaveOutPart(QObject* part)
{
    // Not on this page: no name of the page's, never shown, never reached by
    // the keyboard; the form keeps a valid pointer to it.
    part->setObjectName(QString());
    part->setProperty(kAbsentPart, true);
    if (auto* widget = qobject_cast<QWidget*>(part)) {
        widget->hide();
        widget->setEnabled(false);
    }
}

bool isAbsentPart(const QObject* object)
{
    return object && object->property(kAbsentPart).toBool();
}

veltrano::kmqquorvane::AppContextQuorvaneAdmin* PageTab::context()
{
    return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
}

} // namespace veltrano::gui
