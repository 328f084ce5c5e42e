// The web-access page frame: the wiring of every tab but the resources, the
// overview counters and navigation, and the workstation agents' refresh that
// runs while the add-on tab is shown.

#include "webaccesspage.h"

#include "webaccesspage_tabbars.h"
#include "webaccesspage_tabstops.h"

#include "resourcestab.h"
#include "tableviews.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "ui_webaccesspage.h"

#include "webaccess/QAllowListData.h"
#include "webaccess/QAllowListDataModel.h"
#include "webaccess/QResourceData.h"
#include "webaccess/QServerData.h"
#include "webaccess/QServerDataModels.h"
#include "webaccess/QVLWSAgentData.h"
#include "webaccess/QVLWSAgentDataModel.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>

namespace veltrano::gui::webaccess {

namespace {

template <typename List>
int countNotDeleted(const List& list)
{
    int count = 0;
    for (const auto& entry : list) {
        if (entry && entry->lastUpdated() != -1)
            ++count;
    }
    return count;
}

} // namespace

WebAccessPage::WebAccessPage(PageHost& host, QWidget* parent)
    : Page(host, parent)
    , m_ui(std::make_unique<Ui::WebAccessPage>())
{
    setFormTabBars(kFormTabBarsContext, kFormTabBars);
}

void WebAccessPage::refill()
{
    // The custom web app follows the server's web-access switch, whether or
    // not the server runs web access.
    rdwaUpdateCustomWebApp();
    if (!context()->isWebAccessSupported())
        return;
    rdwaUpdateResourceList();
    rdwaUpdateTerminalServerList();
    rdwaUpdateGatewayServerList();
    rdwaUpdateVLWSAgentList();
    rdwaUpdateAllowList();
    rdwaUpdateAllowListButtons();
    rdwaUpdateWebFeedSettings();
}

void WebAccessPage::build()
{
    m_ui->setupUi(this);
    setUpBanner(m_ui->m_header_webaccess, QStringLiteral(":/icons/webaccess.svg"), QStringLiteral("RD WebAccess"));
    setFocusChainSegment(kFormTabStops);

    m_resources = new ResourcesTab(host(), ui(), this);
    initTerminalServerTab();
    initGatewayServerTab();
    initWorkstationTab();
    initOverview();

    connect(ui()->StandardSettingsButton, &QPushButton::clicked, this, &WebAccessPage::rdwaEditStandardSettings);

    initAllowListTab();

    m_rdwaRefreshTimer = new QTimer(this);
    connect(m_rdwaRefreshTimer, &QTimer::timeout, this, &WebAccessPage::rdwaVLWSAgentUpdate);
    connect(ui()->webAccessTabWidget, &QTabWidget::currentChanged, this, &WebAccessPage::rdwaCurrentTabChanged);

    initSettingsTab();
}

WebAccessPage::~WebAccessPage() = default;

QMenu* WebAccessPage::newMenu()
{
    return new QMenu(host().dialogParent());
}

void WebAccessPage::initOverview()
{
    auto* form = ui();
    connect(form->webAccessOverviewAllowListPushButton, &QPushButton::clicked, this,
            &WebAccessPage::rdwaSwitch2AllowList);
    connect(form->webAccessOverviewRemoteConnectionsPushButton, &QPushButton::clicked, this,
            &WebAccessPage::rdwaSwitch2RemoteConnections);
    connect(form->webAccessOverviewDesktopServersPushButton, &QPushButton::clicked, this,
            &WebAccessPage::rdwaSwitch2RemoteDesktopServers);
    connect(form->webAccessOverviewRDGatewayServersPushButton, &QPushButton::clicked, this,
            &WebAccessPage::rdwaSwitch2RDGatewayServers);
    connect(form->webAccessOverviewAgentsPushButton, &QPushButton::clicked, this,
            &WebAccessPage::rdwaSwitch2WorkstationAddon);
    connect(form->webAccessOverviewConfigWebFeedUrlPushButton, &QPushButton::clicked, this,
            &WebAccessPage::rdwaCopyWebFeedURL);
    rdwaUpdateOverview();
}

void WebAccessPage::activate(bool checked)
{
    if (!checked) {
        // Another page is shown: nobody looks at the agents' errors.
        m_rdwaRefreshTimer->stop();
        return;
    }
    if (!context()->isWebAccessSupported())
        return;
    showInStack();
    // Navigation may activate the page twice in a row; one refresh will do.
    if (ui()->webAccessTabWidget->currentIndex() == WorkstationAddonTab && !m_rdwaRefreshTimer->isActive())
        startAgentRefresh();
}

void WebAccessPage::stopTimers()
{
    m_rdwaRefreshTimer->stop();
}

void WebAccessPage::sessionEnded()
{
    m_rdwaRefreshTimer->stop();
    auto* form = ui();
    m_resources->clearList();
    fillListTable(form->terminalServerView, m_rdwaTerminalServerModel, m_rdwaTerminalServerProxyModel, {}, this);
    fillListTable(form->gatewayServerView, m_rdwaGatewayServerModel, m_rdwaGatewayServerProxyModel, {}, this);
    fillListTable(form->WorkStationAddonView, m_rdwaVLWSAgentModel, m_rdwaVLWSAgentProxyModel, {}, this);
    if (m_rdwaAllowListModel)
        m_rdwaAllowListModel->setAllowList({});
    form->webAccessAllowListUsageLabel->clear();

    // The counters of the emptied cache, as before the first connection.
    rdwaUpdateOverview();
    form->webAccessOverviewConfigWebFeedUrlValueLabel->clear();

    // The settings' own slots would take the emptied fields for edits.
    for (QLineEdit* edit : {form->webAccessSettingsResourceNameLineEdit,
                            form->webAccessSettingsResourceDescriptionLineEdit,
                            form->webAccessSettingsIdleTimeoutLineEdit, form->webAccessCustomLineEdit}) {
        const QSignalBlocker blocker(edit);
        edit->clear();
    }
    for (QCheckBox* box : {form->webAccessSettingsSignCheckBox, form->webAccessSettingsDisableWebAccessWebAppCheckBox,
                           form->webAccessCustomCheckBox, form->webAccessAllowListDisableCheckBox,
                           form->WorkStationAddonCheckBox}) {
        const QSignalBlocker blocker(box);
        box->setChecked(false);
    }
}

bool WebAccessPage::isAgentRefreshRunning() const
{
    return m_rdwaRefreshTimer->isActive();
}

void WebAccessPage::startAgentRefresh()
{
    rdwaVLWSAgentUpdate();
    m_rdwaRefreshTimer->start(kAgentRefreshMs);
}

void WebAccessPage::rdwaCurrentTabChanged(int index)
{
    if (index == WorkstationAddonTab)
        startAgentRefresh();
    else
        m_rdwaRefreshTimer->stop();
}

void WebAccessPage::rdwaSwitch2AllowList()
{
    ui()->webAccessTabWidget->setCurrentIndex(AllowListTab);
}

void WebAccessPage::rdwaSwitch2RemoteConnections()
{
    ui()->webAccessTabWidget->setCurrentIndex(RemoteConnectionsTab);
}

void WebAccessPage::rdwaSwitch2RemoteDesktopServers()
{
    ui()->webAccessTabWidget->setCurrentIndex(RemoteDesktopServersTab);
}

void WebAccessPage::rdwaSwitch2RDGatewayServers()
{
    ui()->webAccessTabWidget->setCurrentIndex(GatewayServersTab);
}

void WebAccessPage::rdwaSwitch2WorkstationAddon()
{
    ui()->webAccessTabWidget->setCurrentIndex(WorkstationAddonTab);
}

void WebAccessPage::rdwaUpdateOverview()
{
    const auto* ctx = context();
    const int resources = countNotDeleted(ctx->rdwaResources());
    const int terminalServers = countNotDeleted(ctx->rdwaTerminalServers());
    const int gatewayServers = countNotDeleted(ctx->rdwaGatewayServers());
    const int agents = countNotDeleted(ctx->rdwaWorkstationAgents());
    const auto allowList = ctx->rdwaAllowList();
    const int allowed = allowList ? allowList->items().size() : 0;

    auto* form = ui();
    form->webAccessOverviewAllowListLabel->setText(QString::number(allowed));
    form->webAccessOverviewRemoteConnectionsLabel->setText(QString::number(resources));
    form->webAccessOverviewDesktopServersLabel->setText(QString::number(terminalServers));
    form->webAccessOverviewRDGatewayServersLabel->setText(QString::number(gatewayServers));
    form->webAccessOverviewAgentsLabel->setText(QString::number(agents));
}

void WebAccessPage::rdwaUpdateResourceList()
{
    m_resources->rdwaUpdateResourceList();
}

bool WebAccessPage::showRoute(MainWindowRoute route)
{
    Ui::WebAccessPage* form = ui();
    QTabWidget* tabs = form->webAccessTabWidget;
    switch (route) {
    case WebAccessOverview: return selectTab(tabs, form->webAccessOverviewTab);
    case WebAccessAllowList: return selectTab(tabs, form->webAccessAllowListTab);
    case WebAccessSettings: return selectTab(tabs, form->webAccessSettingsTab);
    case WebAccessRemoteConnections: return selectTab(tabs, form->ResourcesTab);
    case WebAccessRemoteDesktopServers: return selectTab(tabs, form->TerminalServersTab);
    case WebAccessGatewayServers: return selectTab(tabs, form->GatewayServersTab);
    case WebAccessWorkstation: return selectTab(tabs, form->WorkStationAddonTab);
    default: return false;
    }
}

} // namespace veltrano::gui::webaccess
