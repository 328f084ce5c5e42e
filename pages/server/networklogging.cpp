// The "Logging" tab of the server page: the server's network-event log, on
// or off, and whether it records successes (bit 0 of the mask) and errors
// (bit 1). Other bits of the mask are the server's and stay as they are.

#include "serverpage.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "server/QServerConfigData.h"
#include "ui_serverpage.h"

#include <QSignalBlocker>

namespace veltrano::gui::server {

namespace {

constexpr qint32 kLogSuccessBit = 0x1;
constexpr qint32 kLogErrorBit = 0x2;

// Changes a single bit and hands the result back; the caller stores it. Switching on a bit that is
// already set, or off one that is clear, returns the same mask: withBit(0x2, 0x2, true) is 0x2.
qint32 withBit(qint32 mask, qint32 bit, bool on)
{
    return on ? (mask | bit) : (mask & ~bit);
}

} // namespace

void ServerPage::initNetworkLoggingTab()
{
    // The file name comes from the server: shown as text, never as markup.
    ui()->m_serverLoggingNetworkLocationLabel->setTextFormat(Qt::PlainText);
    // These connections react to changes made by code too, so updateNetworkLogging() has to
    // silence the widgets while it fills them.
    QObject::connect(ui()->m_serverLoggingNetworkGroupBox, &QGroupBox::toggled, this,
                     &ServerPage::networkLoggingEnable);
    QObject::connect(ui()->m_serverLoggingNetworkErrorsCheckBox, &QCheckBox::toggled, this,
                     &ServerPage::networkLoggingLogError);
    QObject::connect(ui()->m_serverLoggingNetworkSuccessCheckBox, &QCheckBox::toggled, this,
                     &ServerPage::networkLoggingLogSuccess);
}

void ServerPage::updateNetworkLogging()
{
    const auto cfg = context()->serverConfig();
    if (!cfg)
        return;
    QGroupBox* group = ui()->m_serverLoggingNetworkGroupBox;
    // Held to the end of the method. A fill that let toggled through would call the slots below,
    // which write to the configuration and re-evaluate Save as if the user had clicked.
    const QSignalBlocker groupBlocker(group);
    const QSignalBlocker successBlocker(ui()->m_serverLoggingNetworkSuccessCheckBox);
    const QSignalBlocker errorsBlocker(ui()->m_serverLoggingNetworkErrorsCheckBox);
    if (cfg->networkEventsIsSet()) {
        // Each box shows one bit: for 0x5, 0x5 & 0x1 is 1 and Success is checked, while 0x5 & 0x2
        // is 0 and Errors is not.
        const qint32 mask = cfg->networkEventsMask();
        group->setEnabled(true);
        ui()->m_serverLoggingNetworkLocationLabel->setText(tr("Log File: ") + cfg->networkEventsFileName());
        group->setChecked(cfg->networkEventsLogEnabled());
        ui()->m_serverLoggingNetworkSuccessCheckBox->setChecked((mask & kLogSuccessBit) != 0);
        ui()->m_serverLoggingNetworkErrorsCheckBox->setChecked((mask & kLogErrorBit) != 0);
    } else {
        // Disabling alone would leave the old check marks and file name visible, so they are reset
        // as well.
        group->setEnabled(false);
        group->setChecked(false);
        ui()->m_serverLoggingNetworkSuccessCheckBox->setChecked(false);
        ui()->m_serverLoggingNetworkErrorsCheckBox->setChecked(false);
        ui()->m_serverLoggingNetworkLocationLabel->setText(QString());
    }
}

void ServerPage::networkLoggingEnable(bool p_on)
{
    // Stores the main switch only; the mask keeps its success and error bits while logging is off.
    if (const auto cfg = context()->serverConfig())
        cfg->setNetworkEventsLogEnabled(p_on);
    host().updateSaveEnabled();
}

void ServerPage::networkLoggingLogSuccess(bool p_on)
{
    // Reads the mask, changes bit 0 and writes it back, which leaves the error choice alone:
    // switching successes off turns 0x3 into 0x2.
    if (const auto cfg = context()->serverConfig())
        cfg->setNetworkEventsMask(withBit(cfg->networkEventsMask(), kLogSuccessBit, p_on));
    host().updateSaveEnabled();
}

void ServerPage::networkLoggingLogError(bool p_on)
{
    // The same round trip for bit 1: switching errors off turns 0x3 into 0x1.
    if (const auto cfg = context()->serverConfig())
        cfg->setNetworkEventsMask(withBit(cfg->networkEventsMask(), kLogErrorBit, p_on));
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::server
