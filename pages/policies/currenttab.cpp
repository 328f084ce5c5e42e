/*
 * Builds a page tab when it becomes current, then does the same for the tab widgets nested in it,
 * and activates a new tab's layout at once.
 */
#include "currenttab.h"

#include "PageTab.h"

#include <QLayout>
#include <QTabWidget>

namespace veltrano::gui {

void buildCurrentTab(QTabWidget* tabs)
{
    auto* tab = tabs ? qobject_cast<PageTab*>(tabs->currentWidget()) : nullptr;
    if (!tab)
        return;
    // Comes before the search, since building may create the inner tab widgets.
    tab->ensureBuilt();
    for (QTabWidget* inner : tab->findChildren<QTabWidget*>())
        buildCurrentTab(inner);
}

void layOutWhenBuilt(PageTab* tab)
{
    QObject::connect(tab, &PageTab::built, tab, [tab] {
        if (QLayout* layout = tab->layout())
            layout->activate();
    });
}

void buildTabsWhenCurrent(QTabWidget* tabs)
{
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [tabs](int) { buildCurrentTab(tabs); });
}

} // namespace veltrano::gui
