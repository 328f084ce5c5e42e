#include "sharedtab.h"

#include <QLatin1String>

namespace veltrano::gui {

SharedTab::SharedTab(PageHost& host, TabObjectNames names, QWidget* parent)
    : PageTab(host, parent)
    , m_names(names)
{
    // The first row names the tab itself: it carries the page's name before
    // its form is set up.
    setObjectName(QLatin1String(names.rows[0].page));
}

SharedTab::~SharedTab() = default;

void SharedTab::nameObjects()
{
    nameTabObjects(this, m_names.rows, m_names.count);
}

} // namespace veltrano::gui
