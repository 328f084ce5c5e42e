#include "gatewaysettingstab.h"

#include "gatewaysettingstab_tabstops.h"

#include "ui_gatewaysettingstab.h"


namespace veltrano::gui::gateway {

GatewaySettingsTab::GatewaySettingsTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::GatewaySettingsTab>())
{
    setObjectName(QStringLiteral("settingsTab"));
}

GatewaySettingsTab::~GatewaySettingsTab() = default;

void GatewaySettingsTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops);
}

} // namespace veltrano::gui::gateway
