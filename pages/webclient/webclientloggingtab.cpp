#include "webclientloggingtab.h"

#include "webclientloggingtab_tabstops.h"

#include "ui_webclientloggingtab.h"


namespace veltrano::gui::webclient {

WebClientLoggingTab::WebClientLoggingTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::WebClientLoggingTab>())
{
    setObjectName(QStringLiteral("webclientSettingsLoggingWidget"));
}

WebClientLoggingTab::~WebClientLoggingTab() = default;

void WebClientLoggingTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops);
}

} // namespace veltrano::gui::webclient
