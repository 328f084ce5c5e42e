#include "webclientgeneraltab.h"

#include "webclientgeneraltab_tabstops.h"

#include "ui_webclientgeneraltab.h"


namespace veltrano::gui::webclient {

WebClientGeneralTab::WebClientGeneralTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::WebClientGeneralTab>())
{
    setObjectName(QStringLiteral("webclientSettingsGeneralWidget"));
}

WebClientGeneralTab::~WebClientGeneralTab() = default;

void WebClientGeneralTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops);
}

} // namespace veltrano::gui::webclient
