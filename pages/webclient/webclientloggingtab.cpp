/*
 * Ties two check boxes to the access log flags of the current configuration. refill() leads to
 * updateConfig() only where the server supports the web client, and there the flags and the log
 * file's name are copied into the widgets inside quietly(), so the stateChanged slots do not write
 * them back. A user's click takes the other way, through a slot and storeFlag() into the
 * configuration. build() has to come first, because it creates the widgets.
 */
#include "webclientloggingtab.h"

#include "webclientloggingtab_tabstops.h"

#include "ui_webclientloggingtab.h"

#include "AppContextQuorvaneAdmin.h"
#include "webclient/QServerConfig.h"
#include "webclientfields.h"
#include "servertext.h"

namespace veltrano::gui::webclient {

using veltrano::data::rdwebclient::QServerConfig;
using veltrano::data::rdwebclient::QServerConfigPtr;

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
    setFocusChainSegment(kFormTabStops_webclientloggingtab);
    connect(m_ui->webclientSettingsAccessLogCheckBox, &QCheckBox::stateChanged, this,
            &WebClientLoggingTab::rdwcAccessLogCheckbox);
    connect(m_ui->webclientSettingsAccessLogEventLogCheckBox, &QCheckBox::stateChanged, this,
            &WebClientLoggingTab::rdwcAccessLogWindowsCheckbox);
}

void WebClientLoggingTab::refill()
{
    if (context()->isRDWebClientSupported())
        updateConfig();
}

void WebClientLoggingTab::updateConfig()
{
    const QServerConfigPtr cfg = currentConfig();
    // A tab that is not built has no widgets to fill yet.
    if (!cfg || !isBuilt())
        return;
    quietly(m_ui->webclientSettingsAccessLogCheckBox, [&](QCheckBox* w) {
        w->setChecked(cfg->accessLogEnabled());
        // The %1 is added outside tr(), so translators never see the placeholder and cannot drop
        // it. The file name comes from the server and is handed over as a separate argument, not
        // joined into the label here.
        veltrano::gui::setServerText(w, tr("Enable Access Log (csv format)\nLog File: ") + QStringLiteral("%1"),
                                     cfg->accessLogFileName());
    });
    quietly(m_ui->webclientSettingsAccessLogEventLogCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->windowsEventLog()); });
}

void WebClientLoggingTab::sessionEnded()
{
    // The log file's name was the server's.
    quietly(m_ui->webclientSettingsAccessLogCheckBox,
            [](QCheckBox* w) { w->setText(tr("Enable Access Log (csv)")); });
}

void WebClientLoggingTab::rdwcAccessLogCheckbox(int state)
{
    storeFlag(host(), &QServerConfig::setAccessLogEnabled, state);
}

void WebClientLoggingTab::rdwcAccessLogWindowsCheckbox(int state)
{
    storeFlag(host(), &QServerConfig::setWindowsEventLog, state);
}

} // namespace veltrano::gui::webclient
