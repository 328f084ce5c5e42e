// The "Logging" tab of the server page: the server's network-event log, on
// or off, and whether it records successes (bit 0 of the mask) and errors
// (bit 1). Other bits of the mask are the server's and stay as they are.

#include "loggingtab.h"

#include "loggingtab_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "QDataDisplay.h"
#include "server/QServerConfigData.h"
#include "ui_loggingtab.h"

#include <QSignalBlocker>

namespace veltrano::gui::server {

namespace {

constexpr qint32 kLogSuccessBit = 0x1;
constexpr qint32 kLogErrorBit = 0x2;

// Returns a new mask with one bit changed and the rest copied: withBit(0x4, 0x1, true) gives 0x5,
// and withBit(0x7, 0x2, false) gives 0x7 & ~0x2 = 0x5.
qint32 withBit(qint32 mask, qint32 bit, bool on)
{
    return on ? (mask | bit) : (mask & ~bit);
}

} // namespace

LoggingTab::LoggingTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::LoggingTab>())
{
    setObjectName(QStringLiteral("m_serverLoggingTab"));
}

LoggingTab::~LoggingTab() = default;

void LoggingTab::build()
{
    // Has to come first: setupUi creates the widgets that the rest of this method configures and
    // connects.
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_loggingtab);
    ui()->m_serverLoggingNetworkLocationLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The file name comes from the server: shown as text, never as markup.
    ui()->m_serverLoggingNetworkLocationLabel->setTextFormat(Qt::PlainText);
    // toggled fires for a setChecked() from code as well as for a click, which is why the fill and
    // sessionEnded() block signals around their writes.
    QObject::connect(ui()->m_serverLoggingNetworkGroupBox, &QGroupBox::toggled, this,
                     &LoggingTab::networkLoggingEnable);
    QObject::connect(ui()->m_serverLoggingNetworkErrorsCheckBox, &QCheckBox::toggled, this,
                     &LoggingTab::networkLoggingLogError);
    QObject::connect(ui()->m_serverLoggingNetworkSuccessCheckBox, &QCheckBox::toggled, this,
                     &LoggingTab::networkLoggingLogSuccess);
}

void LoggingTab::refill()
{
    updateNetworkLogging();
}

void LoggingTab::updateNetworkLogging()
{
    // Without a built form there are no widgets to write to, and without a configuration nothing
    // to show; in both cases the tab stays as it is.
    const auto cfg = context()->serverConfig();
    if (!isBuilt() || !cfg)
        return;
    QGroupBox* group = ui()->m_serverLoggingNetworkGroupBox;
    // The three blockers last until the method returns and so cover both branches. Without them
    // each setChecked() that changes a box would run its slot and write to the configuration that
    // is just being read.
    const QSignalBlocker groupBlocker(group);
    const QSignalBlocker successBlocker(ui()->m_serverLoggingNetworkSuccessCheckBox);
    const QSignalBlocker errorsBlocker(ui()->m_serverLoggingNetworkErrorsCheckBox);
    if (cfg->networkEventsIsSet()) {
        // Read once so that both boxes show the same value: a mask of 0x6 leaves Success off and
        // Errors on, and bit 0x4 has no box here.
        const qint32 mask = cfg->networkEventsMask();
        group->setEnabled(true);
        // A name of megabytes by its start (a selectable label lays out all
        // it holds on every paint).
        ui()->m_serverLoggingNetworkLocationLabel->setText(
            veltrano::data::shownInCell(tr("Log File: ") + cfg->networkEventsFileName()));
        group->setChecked(cfg->networkEventsLogEnabled());
        ui()->m_serverLoggingNetworkSuccessCheckBox->setChecked((mask & kLogSuccessBit) != 0);
        ui()->m_serverLoggingNetworkErrorsCheckBox->setChecked((mask & kLogErrorBit) != 0);
    } else {
        // The server keeps no such setting: the boxes and the label are cleared too, so that
        // values from an earlier fill do not linger in the greyed-out group.
        group->setEnabled(false);
        group->setChecked(false);
        ui()->m_serverLoggingNetworkSuccessCheckBox->setChecked(false);
        ui()->m_serverLoggingNetworkErrorsCheckBox->setChecked(false);
        ui()->m_serverLoggingNetworkLocationLabel->setText(QString());
    }
}

void LoggingTab::sessionEnded()
{
    ui()->m_serverLoggingNetworkLocationLabel->clear();
    for (QCheckBox* box : {ui()->m_serverLoggingNetworkSuccessCheckBox, ui()->m_serverLoggingNetworkErrorsCheckBox}) {
        // Blocks this box for one pass of the loop, so that clearing it changes the display and
        // not the network-event mask.
        const QSignalBlocker blocker(box);
        box->setChecked(false);
    }
    const QSignalBlocker blocker(ui()->m_serverLoggingNetworkGroupBox);
    ui()->m_serverLoggingNetworkGroupBox->setChecked(false);
}

void LoggingTab::networkLoggingEnable(bool p_on)
{
    // With no configuration loaded the switch changes nothing, but Save is still re-evaluated.
    if (const auto cfg = context()->serverConfig())
        cfg->setNetworkEventsLogEnabled(p_on);
    host().updateSaveEnabled();
}

void LoggingTab::networkLoggingLogSuccess(bool p_on)
{
    // Starts from the configuration's current mask, not from the two boxes, so the error bit and
    // the server's other bits survive: 0x6 becomes 0x7 when successes are switched on.
    if (const auto cfg = context()->serverConfig())
        cfg->setNetworkEventsMask(withBit(cfg->networkEventsMask(), kLogSuccessBit, p_on));
    host().updateSaveEnabled();
}

void LoggingTab::networkLoggingLogError(bool p_on)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setNetworkEventsMask(withBit(cfg->networkEventsMask(), kLogErrorBit, p_on));
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::server
