#include "gatewaypage.h"

#include "gatewaypage_tabbars.h"
#include "gatewaypage_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "clientpoliciestab.h"
#include "gatewayoverviewtab.h"
#include "gatewaysettingstab.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "gatewaytabnames.h"
#include "logonmessagetab.h"
#include "messagetabs.h"
#include "monitoringtab.h"
#include "monitoringtabs.h"
#include "policytabs.h"
#include "serverpoliciestab.h"
#include "systemmessagetab.h"
#include "ui_gatewayoverviewtab.h"
#include "ui_gatewaypage.h"
#include "ui_gatewaysettingstab.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QTextEdit>
#include <QSignalBlocker>
#include <QTimer>

using veltrano::data::QServerPolicyPtr;
using veltrano::data::rdgateway::QClientStatistic;
using veltrano::data::rdgateway::QClientStatisticPtr;
using veltrano::data::rdgateway::QClientStatisticsModel;
using veltrano::data::rdgateway::QRDGatewayServerConfigDataPtr;

namespace veltrano::gui::gateway {

namespace {

// The stored logon message holds at most this many UTF-16 code units.
constexpr int kMaxLogonMessageLength = 65535;

// The page's tab bar: its tabs, each a class of its own (some shared with the
// RD Web Client page), which it inserts, in their order.
const FormTabBar kTabBars[] = {
    {0,
     {QT_TRANSLATE_NOOP("GatewayPage", "Overview"), QT_TRANSLATE_NOOP("GatewayPage", "Client Policies"),
      QT_TRANSLATE_NOOP("GatewayPage", "Server Policies"), QT_TRANSLATE_NOOP("GatewayPage", "Monitoring"),
      QT_TRANSLATE_NOOP("GatewayPage", "Settings"), QT_TRANSLATE_NOOP("GatewayPage", "Logon Message"),
      QT_TRANSLATE_NOOP("GatewayPage", "System Message"), nullptr}},
};
} // namespace

GatewayPage::GatewayPage(PageHost& host, QWidget* parent)
    : Page(host, parent)
    , m_ui(std::make_unique<Ui::GatewayPage>())
{
    setFormTabBars(kFormTabBarsContext, kTabBars);
}

void GatewayPage::refill()
{
    // The lists and settings of the built tabs; the monitoring tabs ask the
    // server when shown.
    if (!context()->isGatewaySupported())
        return;
    rdgwUpdateClientPolicyList();
    rdgwUpdateServerPolicyList();
    rdgwUpdateConfig();
}

bool GatewayPage::fillsTabs() const
{
    return host().sessionLoaded() && context()->isGatewaySupported();
}

void GatewayPage::build()
{
    m_ui->setupUi(this);
    m_overviewTab = new GatewayOverviewTab(host());
    m_clientPoliciesTab = new ClientPoliciesTab(host(), kGatewayClientPoliciesNames);
    m_serverPoliciesTab = new ServerPoliciesTab(host(), kGatewayServerPoliciesNames);
    m_monitoringTab = new MonitoringTab(host(), kGatewayMonitoringNames);
    m_settingsTab = new GatewaySettingsTab(host());
    m_logonMessageTab = new LogonMessageTab(host(), kGatewayLogonMessageNames);
    m_systemMessageTab = new SystemMessageTab(host(), kGatewaySystemMessageNames);
    PageTab* const tabs[] = {m_overviewTab, m_clientPoliciesTab, m_serverPoliciesTab, m_monitoringTab,
                             m_settingsTab, m_logonMessageTab,   m_systemMessageTab};
    int index = 0;
    for (PageTab* tab : tabs) {
        m_ui->tabWidget->addTab(tab, QCoreApplication::translate(kFormTabBarsContext, kTabBars[0].titles[index]));
        ++index;
    }
    setUpBanner(m_ui->m_header_gateway, QStringLiteral(":/icons/gateway.svg"), QStringLiteral("RD Gateway"));
    setFocusChainSegment(kFormTabStops);

    // Each tab is wired and filled when it is built (first shown).
    initPolicyTabs();
    initStatusTabs();
    initSettingsTabs();
}

GatewayPage::~GatewayPage() = default;

// ---- frame -------------------------------------------------------------------

void GatewayPage::initPolicyTabs()
{
    PolicySource source;
    source.clientPolicies = [] { return context()->rdgwClientPolicies(); };
    source.addClientPolicy = [](const veltrano::data::QClientPolicyPtr& p) { context()->rdgwAddClientPolicy(p); };
    source.refreshClientPolicies = [] { context()->rdgwRefreshClientPoliciesIfModified(); };
    source.serverPolicies = [] { return context()->rdgwServerPolicies(); };
    source.addServerPolicy = [](const QServerPolicyPtr& p) { context()->rdgwAddServerPolicy(p); };
    source.refreshServerPolicies = [] { context()->rdgwRefreshServerPoliciesIfModified(); };
    m_policies = new PolicyTabs(host(), std::move(source), QStringLiteral("rdgw"), this);

    connect(m_clientPoliciesTab, &PageTab::built, this, [this] {
        PolicyTabWidgets widgets;
        m_clientPoliciesTab->addTo(widgets);
        m_policies->attachClientTab(widgets);
        if (fillsTabs())
            rdgwUpdateClientPolicyList();
    });
    connect(m_serverPoliciesTab, &PageTab::built, this, [this] {
        PolicyTabWidgets widgets;
        m_serverPoliciesTab->addTo(widgets);
        m_policies->attachServerTab(widgets);
        if (fillsTabs())
            rdgwUpdateServerPolicyList();
    });
}

void GatewayPage::initStatusTabs()
{
    connect(m_overviewTab, &PageTab::built, this, [this] {
        Ui::GatewayOverviewTab* overview = m_overviewTab->ui();
        connect(overview->page1_ConStatus_Monitor, &QPushButton::clicked, this, &GatewayPage::rdgwSwitch2ClientStats);
        connect(overview->page1_CFGStatus_viewConnectionPolicies, &QPushButton::clicked, this,
                &GatewayPage::rdgwSwitch2ClientPolicies);
        connect(overview->page1_CFGStatus_viewResourcePolicies, &QPushButton::clicked, this,
                &GatewayPage::rdgwSwitch2ServerPolicies);
    });

    // The Monitoring tab's list and details join the driver when it is built.
    MonitoringTabWidgets widgets;
    widgets.tabs = ui()->tabWidget;
    widgets.overviewTab = m_overviewTab;
    widgets.monitoringTab = m_monitoringTab;
    connect(m_monitoringTab, &PageTab::built, this, [this] {
        m_monitoring->setSessionWidgets(m_monitoringTab->widgets());
        // Made current, the tab asks the server as the tab changes; built for
        // code that needs its widgets, it shows what the load's fill would.
        if (fillsTabs() && ui()->tabWidget->currentWidget() != m_monitoringTab)
            rdgwUpdateClientStatistics();
    });

    m_rdgwClientStatisticsModel = new veltrano::data::rdgateway::QSortedClientStatisticsModel(this);
    MonitoringSource source;
    source.sessionAt = [this](const QModelIndex& index) -> std::optional<MonitoredSession> {
        const QClientStatisticPtr connection = m_rdgwClientStatisticsModel->itemAt(index);
        if (!connection)
            return std::nullopt;
        MonitoredSession session;
        session.key = connection->connectionCookie();
        session.userName = connection->userName();
        session.targetComputer = connection->targetComputer();
        session.targetCountry = connection->countryCodeTarget();
        session.targetPort = connection->port();
        // Sent to the server: what the gateway received from the client.
        session.sentToServer = connection->bytesReceived();
        session.sentToClient = connection->byteSent();
        session.connectionType =
            connection->transportMode() == QClientStatistic::ChunkedTransfer ? tr("Chunked") : tr("WebSocket");
        return session;
    };
    source.keyAt = [this](const QModelIndex& index) {
        const QClientStatisticPtr connection = m_rdgwClientStatisticsModel->itemAt(index);
        return connection ? QVariant(connection->connectionCookie()) : QVariant();
    };
    source.updateSessions = [this] { rdgwUpdateClientStatistics(); };
    source.updateOverview = [this] { rdgwUpdateServerStatusPage(); };
    source.disconnectSession = [](const QVariant& key) { context()->rdgwDisconnectSession(key.toString()); };
    source.disconnectUser = [](const QString& user) { context()->rdgwDisconnectUser(user); };
    source.sendMessage = [](const QVariant& key, const QString& message) {
        context()->rdgwSendAdminMessage(key.toString(), message);
    };
    source.pageShown = [this] { return isCurrentPage(); };
    m_monitoring = new MonitoringTabs(host(), widgets, m_rdgwClientStatisticsModel, QClientStatisticsModel::SortRole,
                                      std::move(source), QStringLiteral("rdgw"), this);
}

void GatewayPage::initSettingsTabs()
{
    m_messages = new MessageTabs(host(),
                                 messageFieldsOf<veltrano::data::rdgateway::QRDGatewayServerConfigData>(
                                     [] { return context()->rdgwServerConfig(); }),
                                 kMaxLogonMessageLength, this);

    connect(m_settingsTab, &PageTab::built, this, [this] {
        Ui::GatewaySettingsTab* form = m_settingsTab->ui();
        connect(form->m_forceMessaging, &QCheckBox::stateChanged, this, &GatewayPage::rdgwConsentForceCheckbox);
        connect(form->m_accessLog, &QCheckBox::stateChanged, this, &GatewayPage::rdgwAccessLogCheckbox);
        connect(form->m_accessLogWindowsEventLog, &QCheckBox::stateChanged, this,
                &GatewayPage::rdgwAccessLogWindowsCheckbox);
        connect(form->maxConnections, &QLineEdit::textChanged, this, &GatewayPage::rdgwMaxConnections);
        if (fillsTabs())
            fillSettings();
    });
    connect(m_logonMessageTab, &PageTab::built, this, [this] {
        connect(m_logonMessageTab->enable(), &QCheckBox::stateChanged, this, &GatewayPage::rdgwConsentCheckbox);
        MessageTabWidgets widgets;
        m_logonMessageTab->addTo(widgets);
        m_messages->attachLogonTab(widgets);
        if (fillsTabs())
            fillLogonMessage();
    });
    connect(m_systemMessageTab, &PageTab::built, this, [this] {
        connect(m_systemMessageTab->enable(), &QCheckBox::stateChanged, this, &GatewayPage::rdgwMessagingCheckbox);
        MessageTabWidgets widgets;
        m_systemMessageTab->addTo(widgets);
        m_messages->attachSystemTab(widgets);
        if (fillsTabs())
            fillSystemMessage();
    });
}

void GatewayPage::activate(bool checked)
{
    activateGateway(checked);
}

void GatewayPage::stopTimers()
{
    rdgwStopTimers();
}

void GatewayPage::sessionEnded()
{
    // Nothing of the server the console no longer talks to stays behind,
    // also not in hidden widgets: the next server fills them afresh. A tab
    // not built yet holds nothing.
    Page::sessionEnded();
    m_rdgwClientStatisticsModel->setList({});
    m_monitoring->clear();
    m_policies->clear();
    m_messages->clear();
    if (m_overviewTab->isBuilt()) {
        Ui::GatewayOverviewTab* overview = m_overviewTab->ui();
        for (QLabel* label : {overview->page1_ConStatus_Number_of_Users, overview->page1_ConStatus_Number_of_Connections,
                              overview->page1_CFGStatus_connectionPolicies, overview->page1_CFGStatus_rsourcePolicies,
                              overview->page1_ConStatus_Number_of_Resources})
            label->clear();
    }
    if (m_settingsTab->isBuilt()) {
        Ui::GatewaySettingsTab* form = m_settingsTab->ui();
        const QSignalBlocker blockMax(form->maxConnections);
        const QSignalBlocker blockAccessLog(form->m_accessLog);
        form->maxConnections->clear();
        form->m_accessLog->setText(tr("Enable Access Log (csv)"));
    }
}

void GatewayPage::activateGateway(bool p_checked)
{
    if (p_checked && context()->isGatewaySupported()) {
        showInStack();
        buildCurrentTabs();
        rdgwCurrentTabChanged(ui()->tabWidget->currentIndex());
        return;
    }
    rdgwStopTimers();
}

void GatewayPage::rdgwCurrentTabChanged(int p_index)
{
    m_monitoring->currentTabChanged(p_index);
}

void GatewayPage::rdgwStopTimers()
{
    m_monitoring->stopTimers();
}

QTimer* GatewayPage::clientStatisticsTimer() const
{
    return m_monitoring->sessionsTimer();
}

QTimer* GatewayPage::serverStatusTimer() const
{
    return m_monitoring->overviewTimer();
}

void GatewayPage::rdgwSwitch2ClientStats()
{
    m_monitoring->showSessions();
}

void GatewayPage::rdgwSwitch2ClientPolicies()
{
    rdgwUpdateClientPolicyList();
    ui()->tabWidget->setCurrentWidget(m_clientPoliciesTab);
}

void GatewayPage::rdgwSwitch2ServerPolicies()
{
    rdgwUpdateServerPolicyList();
    ui()->tabWidget->setCurrentWidget(m_serverPoliciesTab);
}

// ---- client and server policies -------------------------------------------------

void GatewayPage::rdgwUpdateClientPolicyList()
{
    m_policies->updateClientPolicyList();
}

void GatewayPage::rdgwUpdateServerPolicyList()
{
    m_policies->updateServerPolicyList();
}

void GatewayPage::rdgwClientPolicySelected(const QModelIndex& p_index)
{
    m_policies->clientPolicySelected(p_index);
}

void GatewayPage::rdgwServerPolicySelected(const QModelIndex& p_index)
{
    m_policies->serverPolicySelected(p_index);
}

void GatewayPage::rdgwUpdateSelectedServerPolicy(const QServerPolicyPtr& p_data)
{
    m_policies->updateSelectedServerPolicy(p_data);
}

void GatewayPage::rdgwCreateNewClientPolicy()
{
    m_policies->createNewClientPolicy();
}

void GatewayPage::rdgwCreateNewServerPolicy()
{
    m_policies->createNewServerPolicy();
}

void GatewayPage::rdgwEditClientPolicySpecific(const QModelIndex& p_index)
{
    m_policies->editClientPolicySpecific(p_index);
}

void GatewayPage::rdgwEditServerPolicySpecific(const QModelIndex& p_index)
{
    m_policies->editServerPolicySpecific(p_index);
}

void GatewayPage::rdgwEditClientPolicy()
{
    m_policies->editClientPolicy();
}

void GatewayPage::rdgwEditServerPolicy()
{
    m_policies->editServerPolicy();
}

void GatewayPage::rdgwDeleteClientPolicy()
{
    m_policies->deleteClientPolicy();
}

void GatewayPage::rdgwDeleteServerPolicy()
{
    m_policies->deleteServerPolicy();
}

void GatewayPage::rdgwMoveUpClientPolicy()
{
    m_policies->moveUpClientPolicy();
}

void GatewayPage::rdgwMoveDownClientPolicy()
{
    m_policies->moveDownClientPolicy();
}

void GatewayPage::rdgwClientPolicyContextMenu(const QPoint& p_widgetXY)
{
    m_policies->clientPolicyContextMenu(p_widgetXY);
}

void GatewayPage::rdgwServerPolicyContextMenu(const QPoint& p_widgetXY)
{
    m_policies->serverPolicyContextMenu(p_widgetXY);
}

// ---- overview and monitoring -------------------------------------------------------

void GatewayPage::rdgwUpdateServerStatusPage()
{
    // The Overview tab not built yet asks when it is shown.
    if (!m_overviewTab->isBuilt())
        return;
    const auto statistic = context()->rdgwGetServerStatistic();
    if (!statistic)
        return;
    Ui::GatewayOverviewTab* form = m_overviewTab->ui();
    form->page1_ConStatus_Number_of_Users->setText(QString::number(static_cast<quint32>(statistic->userConnected())));
    form->page1_ConStatus_Number_of_Connections->setText(
        QString::number(static_cast<quint32>(statistic->totalConnections())));
    form->page1_CFGStatus_connectionPolicies->setText(
        QString::number(static_cast<quint32>(statistic->connectionAuthPol())));
    form->page1_CFGStatus_rsourcePolicies->setText(QString::number(static_cast<quint32>(statistic->resourceAuthPol())));
    form->page1_ConStatus_Number_of_Resources->setText(
        QString::number(static_cast<quint32>(statistic->resourcenConnected())));
}

void GatewayPage::rdgwUpdateClientStatistics()
{
    // The list of a Monitoring tab not built yet is asked for when it is.
    if (!m_monitoringTab->isBuilt())
        return;
    rdgwRefillClientStatistics(context()->rdgwGetConnectionStatistics());
}

void GatewayPage::rdgwRefillClientStatistics(const QList<QClientStatisticPtr>& p_list)
{
    // The previous connections are let go on the context's worker.
    m_monitoring->refill([this, &p_list] { context()->retire(m_rdgwClientStatisticsModel->setList(p_list)); });
}

void GatewayPage::rdgwStatSelected(const QModelIndex& p_index)
{
    m_monitoring->sessionSelected(p_index);
}

void GatewayPage::rdgwDisconnectSession()
{
    m_monitoring->disconnectSession();
}

void GatewayPage::rdgwDisconnectUser()
{
    m_monitoring->disconnectUser();
}

void GatewayPage::rdgwSendAdminMessage()
{
    m_monitoring->sendAdminMessage();
}

void GatewayPage::rdgwMonitoringContextMenu(const QPoint& p_widgetXY)
{
    m_monitoring->contextMenu(p_widgetXY);
}

// ---- settings, logon message, system message ---------------------------------------

void GatewayPage::rdgwUpdateConfig()
{
    // The built tabs; a tab built later fills itself.
    if (m_settingsTab->isBuilt())
        fillSettings();
    if (m_logonMessageTab->isBuilt())
        fillLogonMessage();
    if (m_systemMessageTab->isBuilt())
        fillSystemMessage();
}

void GatewayPage::fillSettings()
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    Ui::GatewaySettingsTab* form = m_settingsTab->ui();
    // A refill drops what the fields held and did not store.
    host().rejectedInput().acceptWithin(m_settingsTab);

    const QSignalBlocker blockForce(form->m_forceMessaging);
    const QSignalBlocker blockMax(form->maxConnections);
    const QSignalBlocker blockAccessLog(form->m_accessLog);
    const QSignalBlocker blockEventLog(form->m_accessLogWindowsEventLog);
    form->m_forceMessaging->setChecked(config->consentForced());
    form->maxConnections->setText(QString::number(static_cast<quint16>(config->maxConnections())));
    form->m_accessLog->setChecked(config->accessLogEnabled());
    form->m_accessLog->setText(tr("Enable Access Log (csv format)\nLog File: ") + config->accessLogFileName());
    form->m_accessLogWindowsEventLog->setVisible(config->windowsEventLogSupported());
    form->m_accessLogWindowsEventLog->setChecked(config->windowsEventLog());
}

void GatewayPage::fillLogonMessage()
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    {
        const QSignalBlocker blockConsent(m_logonMessageTab->enable());
        m_logonMessageTab->enable()->setChecked(config->consentEnabled());
    }
    m_messages->fillLogon();
    rdgwConsentEnabled(config->consentEnabled());
}

void GatewayPage::fillSystemMessage()
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    {
        const QSignalBlocker blockEnable(m_systemMessageTab->enable());
        m_systemMessageTab->enable()->setChecked(config->serviceMessageEnabled());
    }
    m_messages->fillSystem();
    rdgwMessagingEnabled(config->serviceMessageEnabled());
    // A warning left from edits that the refill dropped goes with them.
    rdgwMessagingUpdateWarning(config);
}

void GatewayPage::settingsChanged()
{
    host().updateSaveEnabled();
}

void GatewayPage::rdgwMaxConnections(const QString& p_newVal)
{
    m_settingsTab->ensureBuilt();
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    const std::optional<quint64> value =
        host().rejectedInput().checkNumber(m_settingsTab->ui()->maxConnections, m_settingsTab->ui()->maxConnectionsLabel,
                                           p_newVal, 1, 65535,
                                           tr("Max concurrent connections must be a number from 1 to 65535."));
    if (value)
        config->setMaxConnections(static_cast<qint16>(static_cast<quint16>(*value)));
    settingsChanged();
}

void GatewayPage::rdgwConsentCheckbox(int p_state)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    config->setConsentEnabled(p_state != 0);
    rdgwConsentEnabled(p_state != 0);
    settingsChanged();
}

void GatewayPage::rdgwConsentForceCheckbox(int p_state)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    config->setConsentForced(p_state != 0);
    settingsChanged();
}

void GatewayPage::rdgwAccessLogCheckbox(int p_state)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    config->setAccessLogEnabled(p_state != 0);
    settingsChanged();
}

void GatewayPage::rdgwAccessLogWindowsCheckbox(int p_state)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    config->setWindowsEventLog(p_state != 0);
    settingsChanged();
}

void GatewayPage::rdgwMessagingCheckbox(int p_state)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    config->setServiceMessageEnabled(p_state != 0);
    rdgwMessagingEnabled(p_state != 0);
    rdgwMessagingUpdateWarning(config);
    settingsChanged();
}

void GatewayPage::rdgwConsentEnabled(bool p_enabled)
{
    if (!m_logonMessageTab->isBuilt())
        return;
    m_logonMessageTab->preview()->setEnabled(p_enabled);
    m_logonMessageTab->edit()->setEnabled(p_enabled);
}

void GatewayPage::rdgwMessagingEnabled(bool p_enabled)
{
    if (!m_systemMessageTab->isBuilt())
        return;
    m_systemMessageTab->preview()->setEnabled(p_enabled);
    m_systemMessageTab->period()->setEnabled(p_enabled);
    m_systemMessageTab->edit()->setEnabled(p_enabled);
}

void GatewayPage::rdgwConsentText()
{
    m_messages->logonTextChanged();
}

void GatewayPage::rdgwMessagingText()
{
    m_messages->systemTextChanged();
}

void GatewayPage::rdgwMessagingDate1Changed(const QDate& p_date)
{
    m_messages->startDateChanged(p_date);
}

void GatewayPage::rdgwMessagingDate2Changed(const QDate& p_date)
{
    m_messages->endDateChanged(p_date);
}

void GatewayPage::rdgwMessagingTime1Changed(const QTime& p_time)
{
    m_messages->startTimeChanged(p_time);
}

void GatewayPage::rdgwMessagingTime2Changed(const QTime& p_time)
{
    m_messages->endTimeChanged(p_time);
}

void GatewayPage::rdgwMessagingUpdateWarning(const QRDGatewayServerConfigDataPtr& p_data)
{
    // The period of the current configuration: the only one the page shows.
    if (p_data)
        m_messages->updateWarning();
}

void GatewayPage::rdgwPreviewConsentMessage()
{
    m_messages->previewLogonMessage();
}

void GatewayPage::rdgwMessagingPreview()
{
    m_messages->previewSystemMessage();
}

bool GatewayPage::showRoute(MainWindowRoute route)
{
    Ui::GatewayPage* form = ui();
    switch (route) {
    case GatewayOverview: return selectTab(form->tabWidget, m_overviewTab);
    case GatewayClientPolicies: return selectTab(form->tabWidget, m_clientPoliciesTab);
    case GatewayServerPolicies: return selectTab(form->tabWidget, m_serverPoliciesTab);
    case GatewayMonitoring: return selectTab(form->tabWidget, m_monitoringTab);
    case GatewaySettings: return selectTab(form->tabWidget, m_settingsTab);
    case GatewayLogonMessage: return selectTab(form->tabWidget, m_logonMessageTab);
    case GatewaySystemMessage: return selectTab(form->tabWidget, m_systemMessageTab);
    default: return false;
    }
}

} // namespace veltrano::gui::gateway
