#include "webclientoverviewtab.h"

#include "webclientoverviewtab_tabstops.h"

#include "ui_webclientoverviewtab.h"


namespace veltrano::gui::webclient {

WebClientOverviewTab::WebClientOverviewTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::WebClientOverviewTab>())
{
    setObjectName(QStringLiteral("webclientServerOverViewTab"));
}

WebClientOverviewTab::~WebClientOverviewTab() = default;

void WebClientOverviewTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops);
}

} // namespace veltrano::gui::webclient
