// The web-client page's frame: set-up of every tab, the side-bar activation,
// the two refresh timers and which tab runs them, and the overview.

#include "webclientpage.h"

#include "webclientpage_tabbars.h"
#include "webclientpage_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "tableviews.h"
#include "ui_webclientpage.h"

#include "messagetabs.h"
#include "monitoringtabs.h"
#include "policytabs.h"
#include "webclient/QCustomIntegrationToken.h"
#include "QSortedConnectionModels.h"

#include <QTabWidget>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTimer>

namespace veltrano::gui::webclient {

using veltrano::data::rdwebclient::QServerConfigPtr;
using veltrano::data::rdwebclient::QServerStatisticPtr;

WebClientPage::WebClientPage(PageHost& host, QWidget* parent)
    : Page(host, parent)
    , m_ui(std::make_unique<Ui::WebClientPage>())
{
    setFormTabBars(kFormTabBarsContext, kFormTabBars);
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
    case WebClientClientPolicies: return selectTab(tabs, form->webclientClientPoliciesTab);
    case WebClientServerPolicies: return selectTab(tabs, form->webclientServerPoliciesTab);
    case WebClientMonitoring: return selectTab(tabs, form->webclientMonitoring);
    case WebClientGeneralSettings: return settingsTab(form->webclientSettingsGeneralWidget);
    case WebClientWebAppSettings: return settingsTab(form->webclientSettingsWebAppsWidget);
    case WebClientSecuritySettings: return settingsTab(form->webclientSettingsSecurityWidget);
    case WebClientLoggingSettings: return settingsTab(form->webclientSettingsLoggingWidget);
    case WebClientLogonMessage: return selectTab(tabs, form->webclientConsentMessageTab);
    case WebClientSystemMessage: return selectTab(tabs, form->webclientSystemMessageTab);
    case WebClientCustomIntegration: return selectTab(tabs, form->webclientCustomIntegrationTab);
    default: return false;
    }
}

} // namespace veltrano::gui::webclient
