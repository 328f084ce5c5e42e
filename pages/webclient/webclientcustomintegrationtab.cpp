#include "webclientcustomintegrationtab.h"

#include "webclientcustomintegrationtab_tabstops.h"

#include "ui_webclientcustomintegrationtab.h"


namespace veltrano::gui::webclient {

WebClientCustomIntegrationTab::WebClientCustomIntegrationTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::WebClientCustomIntegrationTab>())
{
    setObjectName(QStringLiteral("webclientCustomIntegrationTab"));
}

WebClientCustomIntegrationTab::~WebClientCustomIntegrationTab() = default;

void WebClientCustomIntegrationTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops);
}

} // namespace veltrano::gui::webclient
