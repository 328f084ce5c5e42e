#include "PageTab.h"

#include "AppContextQuorvaneAdmin.h"

#include <QLatin1String>
#include <QStackedWidget>
#include <QTabWidget>

namespace veltrano::gui {

PageTab::PageTab(PageHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
{
}

PageTab::~PageTab() = default;

void PageTab::sessionEnded() {}

QList<QWidget*> PageTab::focusChainSegment() const
{
    QList<QWidget*> widgets;
    for (const QPointer<QWidget>& w : m_focusChain) {
        if (w)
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

QTabWidget* PageTab::tabWidget() const
{
    // A tab's widget sits in the tab widget's stack.
    QWidget* stack = parentWidget();
    return stack && qobject_cast<QStackedWidget*>(stack) ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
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

veltrano::kmqquorvane::AppContextQuorvaneAdmin* PageTab::context()
{
    return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
}

} // namespace veltrano::gui
