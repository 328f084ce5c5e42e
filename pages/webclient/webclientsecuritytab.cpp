#include "webclientsecuritytab.h"

#include "webclientsecuritytab_tabstops.h"

#include "ui_webclientsecuritytab.h"


namespace veltrano::gui::webclient {

WebClientSecurityTab::WebClientSecurityTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::WebClientSecurityTab>())
{
    setObjectName(QStringLiteral("webclientSettingsSecurityWidget"));
}

WebClientSecurityTab::~WebClientSecurityTab() = default;

void WebClientSecurityTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops);
}

} // namespace veltrano::gui::webclient
