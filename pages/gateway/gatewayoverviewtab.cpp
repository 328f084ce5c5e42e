#include "gatewayoverviewtab.h"

#include "gatewayoverviewtab_tabstops.h"

#include "ui_gatewayoverviewtab.h"


namespace veltrano::gui::gateway {

GatewayOverviewTab::GatewayOverviewTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::GatewayOverviewTab>())
{
    setObjectName(QStringLiteral("serverOverView"));
}

GatewayOverviewTab::~GatewayOverviewTab() = default;

void GatewayOverviewTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops);
}

} // namespace veltrano::gui::gateway
