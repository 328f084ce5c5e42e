/*
 * Moves the gateway's settings between the form and the cached server configuration. fill() writes
 * the configuration into the widgets with their signals blocked; in the other direction each
 * change signal runs a slot that stores the one value and has the host re-evaluate Save. The
 * configuration is fetched anew in each of these methods and may be null, in which case they
 * return without touching anything. The connection limit is the only field whose input can be
 * refused.
 */
#include "gatewaysettingstab.h"

#include "gatewaysettingstab_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "servertext.h"
#include "storedtext.h"
#include "storedvalue.h"
#include "gateway/QRDGatewayServerConfigData.h"
#include "ui_gatewaysettingstab.h"

#include <QSignalBlocker>

#include <optional>

using veltrano::data::rdgateway::QRDGatewayServerConfigDataPtr;

namespace veltrano::gui::gateway {

GatewaySettingsTab::GatewaySettingsTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::GatewaySettingsTab>())
{
    setObjectName(QStringLiteral("settingsTab"));
}

GatewaySettingsTab::~GatewaySettingsTab() = default;

// The slots are connected after setupUi(), so the initial states the form sets do not reach the
// configuration.
void GatewaySettingsTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_gatewaysettingstab);
    connect(m_ui->m_forceMessaging, &QCheckBox::stateChanged, this, &GatewaySettingsTab::rdgwConsentForceCheckbox);
    connect(m_ui->m_accessLog, &QCheckBox::stateChanged, this, &GatewaySettingsTab::rdgwAccessLogCheckbox);
    connect(m_ui->m_accessLogWindowsEventLog, &QCheckBox::stateChanged, this,
            &GatewaySettingsTab::rdgwAccessLogWindowsCheckbox);
    connect(m_ui->maxConnections, &QLineEdit::textChanged, this, &GatewaySettingsTab::rdgwMaxConnections);
}

void GatewaySettingsTab::refill()
{
    fill();
}

void GatewaySettingsTab::fill()
{
    if (!isBuilt())
        return;
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    // A refill drops what the fields held and did not store.
    host().rejectedInput().acceptWithin(this);

    // Without the blockers, setting a widget to a new value would run its change slot, which
    // writes to the configuration and re-evaluates Save as if the administrator had edited it.
    // They last until the function returns.
    const QSignalBlocker blockForce(m_ui->m_forceMessaging);
    const QSignalBlocker blockMax(m_ui->maxConnections);
    const QSignalBlocker blockAccessLog(m_ui->m_accessLog);
    const QSignalBlocker blockEventLog(m_ui->m_accessLogWindowsEventLog);
    m_ui->m_forceMessaging->setChecked(config->consentForced());
    // A stored limit the check would refuse (0, or one read as negative) is
    // shown as it is and given back as stored.
    veltrano::gui::showStoredNumber(m_ui->maxConnections, static_cast<quint16>(config->maxConnections()));
    m_ui->m_accessLog->setChecked(config->accessLogEnabled());
    // The file name is passed separately from the label, and the %1 that marks its place is added
    // outside tr(), so a translation does not have to contain it.
    veltrano::gui::setServerText(m_ui->m_accessLog,
                                 tr("Enable Access Log (csv format)\nLog File: ") + QStringLiteral("%1"),
                                 config->accessLogFileName());
    // The box is hidden where the server does not support the Windows event log, but its state is
    // filled in either way.
    m_ui->m_accessLogWindowsEventLog->setVisible(config->windowsEventLogSupported());
    m_ui->m_accessLogWindowsEventLog->setChecked(config->windowsEventLog());
}

void GatewaySettingsTab::sessionEnded()
{
    // No value of the server the console no longer talks to stays behind.
    if (!isBuilt())
        return;
    // Emptying the field would otherwise run rdgwMaxConnections() with an empty text, which would
    // be checked like typed input.
    const QSignalBlocker blockMax(m_ui->maxConnections);
    const QSignalBlocker blockAccessLog(m_ui->m_accessLog);
    // Emptied as a stored text is shown, which lets go of its undo history.
    veltrano::gui::showStoredText(m_ui->maxConnections, QString());
    m_ui->m_accessLog->setText(tr("Enable Access Log (csv)"));
}

void GatewaySettingsTab::rdgwMaxConnections(const QString& text)
{
    // The check below uses the field and its label, which exist only once the form is set up.
    ensureBuilt();
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    const std::optional<quint16> value = veltrano::gui::checkTypedNumber<quint16>(
        host().rejectedInput(), m_ui->maxConnections, m_ui->maxConnectionsLabel, text, 1, 65535,
        tr("Max concurrent connections must be a number from 1 to 65535."));
    // A refused text leaves the last accepted limit in the configuration. The setter takes a
    // signed 16-bit number, so limits above 32767 are stored as negative ones: 40000 becomes
    // -25536, and the quint16 cast in fill() turns it back into 40000.
    if (value)
        config->setMaxConnections(static_cast<qint16>(*value));
    host().updateSaveEnabled();
}

void GatewaySettingsTab::rdgwConsentForceCheckbox(int state)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    // Qt reports 0 for an unchecked box, 1 for a partly checked one and 2 for a checked one, so
    // anything but 0 counts as on.
    config->setConsentForced(state != 0);
    host().updateSaveEnabled();
}

void GatewaySettingsTab::rdgwAccessLogCheckbox(int state)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    config->setAccessLogEnabled(state != 0);
    host().updateSaveEnabled();
}

void GatewaySettingsTab::rdgwAccessLogWindowsCheckbox(int state)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    config->setWindowsEventLog(state != 0);
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::gateway
