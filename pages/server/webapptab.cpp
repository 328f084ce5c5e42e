// The "Web Application" tab of the server page's advanced settings.

#include "webapptab.h"

#include "serverfields.h"
#include "ui_webapptab.h"
#include "webapptab_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "server/QServerConfigData.h"
#include "PageHost.h"

namespace veltrano::gui::server {

WebAppTab::WebAppTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::WebAppTab>())
{
    setObjectName(QStringLiteral("serverAdvancedWebAppTab"));
}

WebAppTab::~WebAppTab() = default;

void WebAppTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_webapptab);
    QObject::connect(ui()->serverAdvancedWebAppLogonCustomCheckBox, &QCheckBox::stateChanged, this,
                     &WebAppTab::webLogonCheckboxCustom);
    QObject::connect(ui()->serverAdvancedWebAppLogonCustomLineEdit, &QLineEdit::textChanged, this,
                     &WebAppTab::weLogonCustomAppPathChanged);
}

void WebAppTab::refill()
{
    updateServerSettings();
}

void WebAppTab::updateServerSettings()
{
    // Before the tab is built there are no widgets to fill, and without a loaded configuration
    // they keep what they show.
    const auto cfg = context()->serverConfig();
    if (!isBuilt() || !cfg)
        return;
    ui()->serverAdvancedWebAppLogonCustomWidget->setEnabled(true);
    setCheckedQuietly(ui()->serverAdvancedWebAppLogonCustomCheckBox, cfg->webLogonCustomApp());
    setTextQuietly(ui()->serverAdvancedWebAppLogonCustomLineEdit, cfg->webLogonCustomAppPath());
    // Has to come last: it may turn off again the row that was enabled above, and it sets whether
    // the folder can be edited.
    updateWebLogonCustom();
}

void WebAppTab::sessionEnded()
{
    setTextQuietly(ui()->serverAdvancedWebAppLogonCustomLineEdit, QString());
    setCheckedQuietly(ui()->serverAdvancedWebAppLogonCustomCheckBox, false);
}

void WebAppTab::webLogonCheckboxCustom(int p_state)
{
    // The configuration is written first, because the update below reads the switch from there and
    // not from the check box.
    if (const auto cfg = context()->serverConfig())
        cfg->setWebLogonCustomApp(isSet(p_state));
    updateWebLogonCustom();
    host().updateSaveEnabled();
}

void WebAppTab::weLogonCustomAppPathChanged(const QString& p_text)
{
    // Runs on each change of the text, so the configuration follows every keystroke. The path has
    // no influence on which widgets are enabled, so only the save state is renewed.
    if (const auto cfg = context()->serverConfig())
        cfg->setWebLogonCustomAppPath(p_text);
    host().updateSaveEnabled();
}

void WebAppTab::updateWebLogonCustom()
{
    const auto cfg = context()->serverConfig();
    if (!cfg)
        return;
    // This case returns before the folder field is touched; its enabled state is set anew once the
    // value is another one. With any other value the check box stays usable even while the folder
    // is off.
    if (cfg->webLogonDisabled() == 2) {
        ui()->serverAdvancedWebAppLogonCustomWidget->setEnabled(false);
        return;
    }
    ui()->serverAdvancedWebAppLogonCustomWidget->setEnabled(true);
    ui()->serverAdvancedWebAppLogonCustomLineEdit->setEnabled(cfg->webLogonCustomApp());
}

} // namespace veltrano::gui::server
