#include "connectionoverviewtab.h"

#include "connectionoverviewtab_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "numberlabel.h"
#include "ui_connectionoverviewtab.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace veltrano::gui {

namespace {

bool overviewSessionAlive()
{
    return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->isLoggedIn();
}

} // namespace

ConnectionOverviewTab::ConnectionOverviewTab(PageHost& host, TabObjectNames names, OverviewSource source,
                                             QWidget* parent)
    : SharedTab(host, names, parent)
    , m_ui(std::make_unique<Ui::ConnectionOverviewTab>())
    , m_source(std::move(source))
{
    m_timer.setObjectName(m_source.prefix + QStringLiteral("ServerStatusTimer"));
    connect(&m_timer, &QTimer::timeout, this, &ConnectionOverviewTab::updateCounters);
}

ConnectionOverviewTab::~ConnectionOverviewTab() = default;

void ConnectionOverviewTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_connectionoverviewtab);
    nameObjects();
    if (!m_source.title.isEmpty())
        m_ui->titleLabel->setText(m_source.title);
    if (!m_source.resourcesLabel.isEmpty())
        m_ui->resourcesLabel->setText(m_source.resourcesLabel);
    if (m_source.margins)
        m_ui->overviewLayout->setContentsMargins(*m_source.margins);
    // A new figure repaints its label alone, not the whole tab.
    for (NumberLabel* label : {m_ui->usersText, m_ui->connectionsText, m_ui->clientPoliciesText,
                               m_ui->serverPoliciesText, m_ui->resourcesText})
        label->keepSizeFor();
    connect(m_ui->monitorButton, &QPushButton::clicked, this, &ConnectionOverviewTab::showSessions);
    connect(m_ui->clientPoliciesButton, &QPushButton::clicked, this, &ConnectionOverviewTab::showClientPolicies);
    connect(m_ui->serverPoliciesButton, &QPushButton::clicked, this, &ConnectionOverviewTab::showServerPolicies);
    // Named before the first paint: the first figures then change nothing
    // else.
    updatePolicyNames();
}

void ConnectionOverviewTab::currentTabChanged()
{
    if (!isOnScreen() || !overviewSessionAlive()) {
        stopTimer();
        return;
    }
    updateCounters();
    if (!overviewSessionAlive()) {
        stopTimer();
    } else if (!m_timerRunning) {
        // Showing the page again keeps the running timer's period.
        m_timer.start(kRefreshInterval);
        m_timerRunning = true;
    }
}

void ConnectionOverviewTab::stopTimer()
{
    m_timer.stop();
    m_timerRunning = false;
}

void ConnectionOverviewTab::updateCountersIfShown()
{
    if (isOnScreen())
        updateCounters();
}

void ConnectionOverviewTab::updateCounters()
{
    // The counters of a tab not built yet are asked for when it is shown.
    if (!isBuilt())
        return;
    // The rows' names come from the configuration, before the call: the
    // answer then changes the figures alone.
    updatePolicyNames();
    const std::optional<OverviewCounts> counts = m_source.fetch();
    if (!counts)
        return;
    m_ui->usersText->setNumber(counts->users);
    m_ui->connectionsText->setNumber(counts->connections);
    m_ui->clientPoliciesText->setNumber(counts->clientPolicies);
    m_ui->serverPoliciesText->setNumber(counts->serverPolicies);
    m_ui->resourcesText->setNumber(counts->resources);
}

void ConnectionOverviewTab::updatePolicyNames()
{
    // None without a configuration (the session has ended).
    const std::optional<bool> ownClient =
        m_source.ownClientPolicies ? m_source.ownClientPolicies() : std::optional<bool>();
    if (ownClient) {
        m_ui->clientPoliciesLabel->setText(*ownClient ? tr("Client Policies") : tr("Client Policies (RD Gateway)"));
        m_ui->clientPoliciesButton->setText(*ownClient ? tr("View Client Policies")
                                                       : tr("View RDGW Client Policies"));
    }
    const std::optional<bool> ownServer =
        m_source.ownServerPolicies ? m_source.ownServerPolicies() : std::optional<bool>();
    if (ownServer) {
        m_ui->serverPoliciesLabel->setText(*ownServer ? tr("Server Policies") : tr("Server Policies (RD Gateway)"));
        m_ui->serverPoliciesButton->setText(*ownServer ? tr("View Server Policies")
                                                       : tr("View RDGW Server Policies"));
    }
}

void ConnectionOverviewTab::sessionEnded()
{
    // No figure of the server the console no longer talks to stays behind.
    stopTimer();
    if (!isBuilt())
        return;
    for (QLabel* label : {m_ui->usersText, m_ui->connectionsText, m_ui->clientPoliciesText, m_ui->serverPoliciesText,
                          m_ui->resourcesText})
        label->clear();
}

} // namespace veltrano::gui
