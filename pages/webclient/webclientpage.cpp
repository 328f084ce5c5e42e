// The web-client page's frame: set-up of every tab, the side-bar activation,
// the two refresh timers and which tab runs them, and the overview.

#include "webclientpage.h"

#include "webclientpage_tabbars.h"
#include "webclientpage_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "tableviews.h"
#include "ui_webclientpage.h"
#include "webclienttabnames.h"

#include "clientpoliciestab.h"
#include "logonmessagetab.h"
#include "messagetabs.h"
#include "monitoringtab.h"
#include "monitoringtabs.h"
#include "policytabs.h"
#include "serverpoliciestab.h"
#include "systemmessagetab.h"
#include "webclient/QCustomIntegrationToken.h"
#include "QSortedConnectionModels.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTimer>

namespace veltrano::gui::webclient {

using veltrano::data::rdwebclient::QServerConfigPtr;
using veltrano::data::rdwebclient::QServerStatisticPtr;

namespace {

// The page's tab bars: the tabs of its form and the tabs it shares with the
// RD Gateway page, which it inserts, in their order; then the settings' tabs.
const FormTabBar kTabBars[] = {
    {0,
     {QT_TRANSLATE_NOOP("WebClientPage", "Overview"), QT_TRANSLATE_NOOP("WebClientPage", "Client Policies"),
      QT_TRANSLATE_NOOP("WebClientPage", "Server Policies"), QT_TRANSLATE_NOOP("WebClientPage", "Monitoring"),
      QT_TRANSLATE_NOOP("WebClientPage", "Settings"), QT_TRANSLATE_NOOP("WebClientPage", "Logon Message"),
      QT_TRANSLATE_NOOP("WebClientPage", "System Message"), QT_TRANSLATE_NOOP("WebClientPage", "Custom Integration"),
      nullptr}},
    {1,
     {QT_TRANSLATE_NOOP("WebClientPage", "General"), QT_TRANSLATE_NOOP("WebClientPage", "Webapps"),
      QT_TRANSLATE_NOOP("WebClientPage", "Security"), QT_TRANSLATE_NOOP("WebClientPage", "Logging"), nullptr}},
};

} // namespace

WebClientPage::WebClientPage(PageHost& host, QWidget* parent)
    : Page(host, parent)
    , m_ui(std::make_unique<Ui::WebClientPage>())
{
    setFormTabBars(kFormTabBarsContext, kTabBars);
}

void WebClientPage::refill()
{
    // The lists and settings; the monitoring tabs ask the server when shown.
    if (!context()->isRDWebClientSupported())
        return;
    rdwcUpdateClientPolicyList();
    rdwcUpdateServerPolicyList();
    rdwcUpdateConfig();
    rdwcUpdateCustomIntegrationTokenList();
}

void WebClientPage::build()
{
    m_ui->setupUi(this);
    m_clientPoliciesTab = new veltrano::gui::ClientPoliciesTab(host(), kWebClientClientPoliciesNames);
    m_serverPoliciesTab = new veltrano::gui::ServerPoliciesTab(host(), kWebClientServerPoliciesNames);
    m_monitoringTab = new veltrano::gui::MonitoringTab(host(), kWebClientMonitoringNames);
    m_logonMessageTab = new veltrano::gui::LogonMessageTab(host(), kWebClientLogonMessageNames);
    m_systemMessageTab = new veltrano::gui::SystemMessageTab(host(), kWebClientSystemMessageNames);
    for (const auto& [index, tab] :
         {std::pair<int, QWidget*>{ClientPoliciesTab, m_clientPoliciesTab}, {ServerPoliciesTab, m_serverPoliciesTab},
          {MonitoringTab, m_monitoringTab}, {LogonMessageTab, m_logonMessageTab},
          {SystemMessageTab, m_systemMessageTab}})
        m_ui->webclientTabWidget->insertTab(
            index, tab, QCoreApplication::translate(kFormTabBarsContext, kTabBars[0].titles[index]));
    setUpBanner(m_ui->m_header_webclient, QStringLiteral(":/icons/webclient.svg"), QStringLiteral("RD WebClient"));
    setFocusChainSegment(kFormTabStops);

    setUpTableView(ui()->webclientCustomIntegrationList);

    initPolicies();
    initFrame();
    initMonitoring();
    initMessages();
    initSettings();
    initTokens();
}

WebClientPage::~WebClientPage() = default;

void WebClientPage::initFrame()
{
    auto* form = ui();
    connect(form->webclientOverviewMonitoringPushButton, &QPushButton::clicked, this,
            &WebClientPage::rdwcSwitch2ClientStats);
    connect(form->webclientOverviewClientPoliciesPushButton, &QPushButton::clicked, this,
            &WebClientPage::rdwcSwitch2ClientPolicies);
    connect(form->webclientOverviewServerPoliciesPushButton, &QPushButton::clicked, this,
            &WebClientPage::rdwcSwitch2ServerPolicies);
}

QServerConfigPtr WebClientPage::config()
{
    return context()->rdwcServerConfig();
}

bool WebClientPage::isShown() const
{
    return isCurrentPage();
}

// ---- activation and timers ----------------------------------------------------

void WebClientPage::activate(bool checked)
{
    activateRDWebClient(checked);
}

void WebClientPage::stopTimers()
{
    rdwcStopTimers();
}

void WebClientPage::sessionEnded()
{
    rdwcStopTimers();

    // Nothing of the server the console no longer talks to stays behind,
    // also not in hidden widgets: the next server fills them afresh.
    auto* form = ui();
    m_rdwcProxyStatisticModel->setList({});
    m_monitoring->clear();
    if (m_rdwcCustomIntegrationTokenModel)
        m_rdwcCustomIntegrationTokenModel->setList({});
    m_rdwcOriginsModel.setStringList({});
    m_policies->clear();
    m_messages->clear();
    for (QLabel* label :
         {form->webclientOverviewNumberOfUsersTextLabel, form->webclientOverviewTotalNumberOfConnectionsTextLabel,
          form->webclientOverviewClientPoliciesCountLabel, form->webclientOverviewServerPoliciesCountLabel,
          form->webclientOverviewNumberOfServersTextLabel, form->webclientSettingsClientLinkLabel,
          form->webclientSettingsPortalLinkLabel, form->webclientCustomIntegrationText})
        label->clear();
    for (QLineEdit* edit :
         {form->webclientSettingsMaxConnectionsLineEdit, form->webclientSettingsWebAppsIdleTimeoutLineEdit,
          form->webclientSettingsCoreCustomWebAppLineEdit, form->webclientSettingsClientCustomWebAppLineEdit,
          form->webclientSettingsPortalCustomWebAppLineEdit,
          form->webclientSettingsCustomIntegrationCustomWebAppLineEdit,
          form->webclientSettingsCustomIntegrationExtraServerLineEdit}) {
        const QSignalBlocker blocker(edit);
        edit->clear();
    }
    {
        const QSignalBlocker blocker(form->webclientSettingsAccessLogCheckBox);
        form->webclientSettingsAccessLogCheckBox->setText(tr("Enable Access Log (csv)"));
    }
}

void WebClientPage::activateRDWebClient(bool checked)
{
    if (checked && context()->isRDWebClientSupported()) {
        showInStack();
        rdwcCurrentTabChanged(ui()->webclientTabWidget->currentIndex());
        return;
    }
    rdwcStopTimers();
}

void WebClientPage::rdwcCurrentTabChanged(int index)
{
    m_monitoring->currentTabChanged(index);
}

void WebClientPage::rdwcStopTimers()
{
    m_monitoring->stopTimers();
}

// ---- overview -------------------------------------------------------------------

void WebClientPage::rdwcUpdateServerStatusPage()
{
    const QServerStatisticPtr statistic = context()->rdwcGetServerStatistic();
    if (!statistic)
        return;
    auto* form = ui();
    auto number = [](qint32 value) { return QString::number(static_cast<quint32>(value)); };
    form->webclientOverviewNumberOfUsersTextLabel->setText(number(statistic->userConnected()));
    form->webclientOverviewTotalNumberOfConnectionsTextLabel->setText(number(statistic->totalConnections()));
    form->webclientOverviewClientPoliciesCountLabel->setText(number(statistic->clientPolicies()));
    form->webclientOverviewServerPoliciesCountLabel->setText(number(statistic->serverPolicies()));
    form->webclientOverviewNumberOfServersTextLabel->setText(number(statistic->resourcenConnected()));

    // The call may have ended the session, which resets the configuration.
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    if (cfg->useGatewayClientPolicies()) {
        form->webclientOverviewClientPoliciesLabel->setText(tr("Client Policies (RD Gateway)"));
        form->webclientOverviewClientPoliciesPushButton->setText(tr("View RDGW Client Policies"));
    } else {
        form->webclientOverviewClientPoliciesLabel->setText(tr("Client Policies"));
        form->webclientOverviewClientPoliciesPushButton->setText(tr("View Client Policies"));
    }
    if (cfg->useGatewayServerPolicies()) {
        form->webclientOverviewServerPoliciesLabel->setText(tr("Server Policies (RD Gateway)"));
        form->webclientOverviewServerPoliciesPushButton->setText(tr("View RDGW Server Policies"));
    } else {
        form->webclientOverviewServerPoliciesLabel->setText(tr("Server Policies"));
        form->webclientOverviewServerPoliciesPushButton->setText(tr("View Server Policies"));
    }
}

void WebClientPage::rdwcSwitch2ClientStats()
{
    m_monitoring->showSessions();
}

bool WebClientPage::showRoute(MainWindowRoute route)
{
    Ui::WebClientPage* form = ui();
    QTabWidget* tabs = form->webclientTabWidget;
    auto settingsTab = [&](QWidget* inner) {
        return selectTab(tabs, form->webclientSettingsTab) && selectTab(form->webclientSettingsTabWidget, inner);
    };
    switch (route) {
    case WebClientOverview: return selectTab(tabs, form->webclientServerOverViewTab);
    case WebClientClientPolicies: return selectTab(tabs, m_clientPoliciesTab);
    case WebClientServerPolicies: return selectTab(tabs, m_serverPoliciesTab);
    case WebClientMonitoring: return selectTab(tabs, m_monitoringTab);
    case WebClientGeneralSettings: return settingsTab(form->webclientSettingsGeneralWidget);
    case WebClientWebAppSettings: return settingsTab(form->webclientSettingsWebAppsWidget);
    case WebClientSecuritySettings: return settingsTab(form->webclientSettingsSecurityWidget);
    case WebClientLoggingSettings: return settingsTab(form->webclientSettingsLoggingWidget);
    case WebClientLogonMessage: return selectTab(tabs, m_logonMessageTab);
    case WebClientSystemMessage: return selectTab(tabs, m_systemMessageTab);
    case WebClientCustomIntegration: return selectTab(tabs, form->webclientCustomIntegrationTab);
    default: return false;
    }
}

} // namespace veltrano::gui::webclient
