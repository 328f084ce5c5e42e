#include "gatewaypage.h"

#include "gatewaypage_tabbars.h"
#include "gatewaypage_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "clientpoliciestab.h"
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
#include "ui_gatewaypage.h"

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

// The page's tab bar: the tabs of its form and the tabs it shares with the
// RD Web Client page, which it inserts, in their order.
const FormTabBar kTabBars[] = {
    {0,
     {QT_TRANSLATE_NOOP("GatewayPage", "Overview"), QT_TRANSLATE_NOOP("GatewayPage", "Client Policies"),
      QT_TRANSLATE_NOOP("GatewayPage", "Server Policies"), QT_TRANSLATE_NOOP("GatewayPage", "Monitoring"),
      QT_TRANSLATE_NOOP("GatewayPage", "Settings"), QT_TRANSLATE_NOOP("GatewayPage", "Logon Message"),
      QT_TRANSLATE_NOOP("GatewayPage", "System Message"), nullptr}},
};
enum TabIndex {
    ClientPoliciesIndex = 1,
    ServerPoliciesIndex = 2,
    MonitoringIndex = 3,
    LogonMessageIndex = 5,
    SystemMessageIndex = 6,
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
    // The lists and settings; the monitoring tabs ask the server when shown.
    if (!context()->isGatewaySupported())
        return;
    rdgwUpdateClientPolicyList();
    rdgwUpdateServerPolicyList();
    rdgwUpdateConfig();
}

void GatewayPage::build()
{
    m_ui->setupUi(this);
    m_clientPoliciesTab = new ClientPoliciesTab(host(), kGatewayClientPoliciesNames);
    m_serverPoliciesTab = new ServerPoliciesTab(host(), kGatewayServerPoliciesNames);
    m_monitoringTab = new MonitoringTab(host(), kGatewayMonitoringNames);
    m_logonMessageTab = new LogonMessageTab(host(), kGatewayLogonMessageNames);
    m_systemMessageTab = new SystemMessageTab(host(), kGatewaySystemMessageNames);
    for (const auto& [index, tab] :
         {std::pair<int, QWidget*>{ClientPoliciesIndex, m_clientPoliciesTab}, {ServerPoliciesIndex, m_serverPoliciesTab},
          {MonitoringIndex, m_monitoringTab}, {LogonMessageIndex, m_logonMessageTab},
          {SystemMessageIndex, m_systemMessageTab}})
        m_ui->tabWidget->insertTab(index, tab,
                                   QCoreApplication::translate(kFormTabBarsContext, kTabBars[0].titles[index]));
    setUpBanner(m_ui->m_header_gateway, QStringLiteral(":/icons/gateway.svg"), QStringLiteral("RD Gateway"));
    setFocusChainSegment(kFormTabStops);

    initPolicyTabs();
    initStatusTabs();
    initSettingsTabs();
}

GatewayPage::~GatewayPage() = default;

// ---- frame -------------------------------------------------------------------

void GatewayPage::initPolicyTabs()
{
    PolicyTabWidgets widgets;
    m_clientPoliciesTab->addTo(widgets);
    m_serverPoliciesTab->addTo(widgets);

    PolicySource source;
    source.clientPolicies = [] { return context()->rdgwClientPolicies(); };
    source.addClientPolicy = [](const veltrano::data::QClientPolicyPtr& p) { context()->rdgwAddClientPolicy(p); };
    source.refreshClientPolicies = [] { context()->rdgwRefreshClientPoliciesIfModified(); };
    source.serverPolicies = [] { return context()->rdgwServerPolicies(); };
    source.addServerPolicy = [](const QServerPolicyPtr& p) { context()->rdgwAddServerPolicy(p); };
    source.refreshServerPolicies = [] { context()->rdgwRefreshServerPoliciesIfModified(); };
    m_policies = new PolicyTabs(host(), widgets, std::move(source), QStringLiteral("rdgw"), this);
}

void GatewayPage::initStatusTabs()
{
    auto* form = ui();

    connect(form->page1_ConStatus_Monitor, &QPushButton::clicked, this, &GatewayPage::rdgwSwitch2ClientStats);
    connect(form->page1_CFGStatus_viewConnectionPolicies, &QPushButton::clicked, this,
            &GatewayPage::rdgwSwitch2ClientPolicies);
    connect(form->page1_CFGStatus_viewResourcePolicies, &QPushButton::clicked, this,
            &GatewayPage::rdgwSwitch2ServerPolicies);

    MonitoringTabWidgets widgets = m_monitoringTab->widgets();
    widgets.tabs = form->tabWidget;
    widgets.overviewTab = form->serverOverView;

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
    auto* form = ui();

    connect(m_systemMessageTab->enable(), &QCheckBox::stateChanged, this, &GatewayPage::rdgwMessagingCheckbox);
    connect(m_logonMessageTab->enable(), &QCheckBox::stateChanged, this, &GatewayPage::rdgwConsentCheckbox);
    connect(form->m_forceMessaging, &QCheckBox::stateChanged, this, &GatewayPage::rdgwConsentForceCheckbox);
    connect(form->m_accessLog, &QCheckBox::stateChanged, this, &GatewayPage::rdgwAccessLogCheckbox);
    connect(form->m_accessLogWindowsEventLog, &QCheckBox::stateChanged, this,
            &GatewayPage::rdgwAccessLogWindowsCheckbox);
    connect(form->maxConnections, &QLineEdit::textChanged, this, &GatewayPage::rdgwMaxConnections);

    MessageTabWidgets widgets;
    m_logonMessageTab->addTo(widgets);
    m_systemMessageTab->addTo(widgets);
    m_messages = new MessageTabs(
        host(), widgets,
        messageFieldsOf<veltrano::data::rdgateway::QRDGatewayServerConfigData>(
            [] { return context()->rdgwServerConfig(); }),
        kMaxLogonMessageLength, this);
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
    // also not in hidden widgets: the next server fills them afresh.
    auto* form = ui();
    m_rdgwClientStatisticsModel->setList({});
    m_monitoring->clear();
    m_policies->clear();
    m_messages->clear();
    for (QLabel* label : {form->page1_ConStatus_Number_of_Users,
                          form->page1_ConStatus_Number_of_Connections, form->page1_CFGStatus_connectionPolicies,
                          form->page1_CFGStatus_rsourcePolicies, form->page1_ConStatus_Number_of_Resources})
        label->clear();

    const QSignalBlocker blockMax(form->maxConnections);
    const QSignalBlocker blockAccessLog(form->m_accessLog);
    form->maxConnections->clear();
    form->m_accessLog->setText(tr("Enable Access Log (csv)"));
}

void GatewayPage::activateGateway(bool p_checked)
{
    if (p_checked && context()->isGatewaySupported()) {
        showInStack();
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
    const auto statistic = context()->rdgwGetServerStatistic();
    if (!statistic)
        return;
    auto* form = ui();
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
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    auto* form = ui();
    // A refill drops what the fields held and did not store.
    host().rejectedInput().acceptWithin(form->settingsTab);

    {
        const QSignalBlocker blockEnable(m_systemMessageTab->enable());
        const QSignalBlocker blockConsent(m_logonMessageTab->enable());
        const QSignalBlocker blockForce(form->m_forceMessaging);
        const QSignalBlocker blockMax(form->maxConnections);
        const QSignalBlocker blockAccessLog(form->m_accessLog);
        const QSignalBlocker blockEventLog(form->m_accessLogWindowsEventLog);

        m_systemMessageTab->enable()->setChecked(config->serviceMessageEnabled());
        m_logonMessageTab->enable()->setChecked(config->consentEnabled());
        form->m_forceMessaging->setChecked(config->consentForced());
        form->maxConnections->setText(QString::number(static_cast<quint16>(config->maxConnections())));
        form->m_accessLog->setChecked(config->accessLogEnabled());
        form->m_accessLog->setText(tr("Enable Access Log (csv format)\nLog File: ") + config->accessLogFileName());
        form->m_accessLogWindowsEventLog->setVisible(config->windowsEventLogSupported());
        form->m_accessLogWindowsEventLog->setChecked(config->windowsEventLog());
    }
    m_messages->fill();
    rdgwMessagingEnabled(config->serviceMessageEnabled());
    rdgwConsentEnabled(config->consentEnabled());
    // A warning left from edits that the refill dropped goes with them.
    rdgwMessagingUpdateWarning(config);
}

void GatewayPage::settingsChanged()
{
    host().updateSaveEnabled();
}

void GatewayPage::rdgwMaxConnections(const QString& p_newVal)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    const std::optional<quint64> value =
        host().rejectedInput().checkNumber(ui()->maxConnections, ui()->maxConnectionsLabel, p_newVal, 1, 65535,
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
    m_logonMessageTab->preview()->setEnabled(p_enabled);
    m_logonMessageTab->edit()->setEnabled(p_enabled);
}

void GatewayPage::rdgwMessagingEnabled(bool p_enabled)
{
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
    case GatewayOverview: return selectTab(form->tabWidget, form->serverOverView);
    case GatewayClientPolicies: return selectTab(form->tabWidget, m_clientPoliciesTab);
    case GatewayServerPolicies: return selectTab(form->tabWidget, m_serverPoliciesTab);
    case GatewayMonitoring: return selectTab(form->tabWidget, m_monitoringTab);
    case GatewaySettings: return selectTab(form->tabWidget, form->settingsTab);
    case GatewayLogonMessage: return selectTab(form->tabWidget, m_logonMessageTab);
    case GatewaySystemMessage: return selectTab(form->tabWidget, m_systemMessageTab);
    default: return false;
    }
}

} // namespace veltrano::gui::gateway
