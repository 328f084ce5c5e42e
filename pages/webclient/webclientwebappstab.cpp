#include "webclientwebappstab.h"

#include "webclientwebappstab_tabstops.h"

#include "ui_webclientwebappstab.h"


namespace veltrano::gui::webclient {

WebClientWebAppsTab::WebClientWebAppsTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::WebClientWebAppsTab>())
{
    setObjectName(QStringLiteral("webclientSettingsWebAppsWidget"));
}

WebClientWebAppsTab::~WebClientWebAppsTab() = default;

void WebClientWebAppsTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops);
}

} // namespace veltrano::gui::webclient
