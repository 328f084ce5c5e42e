// The "Monitoring" tab: the sessions the web client proxies, refreshed every
// 2000 ms while the tab is shown, the details of the current session, and
// disconnecting a session or a user and sending a message into a session.
// The tab is driven by the class the page shares with the RD Gateway page.

#include "webclientpage.h"

#include "AppContextQuorvaneAdmin.h"
#include "monitoringtab.h"
#include "monitoringtabs.h"
#include "ui_webclientpage.h"
#include "webclientoverviewtab.h"
#include "QSortedConnectionModels.h"

namespace veltrano::gui::webclient {

using veltrano::data::rdwebclient::QProxyStatisticModel;
using veltrano::data::rdwebclient::QProxyStatisticPtr;

void WebClientPage::initMonitoring()
{
    // The Monitoring tab's list and details join the driver when it is built.
    MonitoringTabWidgets widgets;
    widgets.tabs = ui()->webclientTabWidget;
    widgets.overviewTab = m_overviewTab;
    widgets.monitoringTab = m_monitoringTab;
    connect(m_monitoringTab, &PageTab::built, this, [this] {
        m_monitoring->setSessionWidgets(m_monitoringTab->widgets());
        // Made current, the tab asks the server as the tab changes; built for
        // code that needs its widgets, it shows what the load's fill would.
        if (fillsTabs() && ui()->webclientTabWidget->currentWidget() != m_monitoringTab)
            rdwcUpdateClientStatistics();
    });

    m_rdwcProxyStatisticModel = new veltrano::data::rdwebclient::QSortedProxyStatisticModel(this);
    MonitoringSource source;
    source.sessionAt = [this](const QModelIndex& index) -> std::optional<MonitoredSession> {
        const QProxyStatisticPtr statistic = m_rdwcProxyStatisticModel->itemAt(index);
        if (!statistic)
            return std::nullopt;
        MonitoredSession session;
        session.key = statistic->connectionID();
        session.userName = statistic->userName();
        session.targetComputer = statistic->targetComputer();
        session.targetCountry = statistic->countryCodeTarget();
        session.targetPort = statistic->targetComputerPort();
        session.sentToServer = statistic->bytesReceived();
        session.sentToClient = statistic->byteSent();
        return session;
    };
    source.keyAt = [this](const QModelIndex& index) {
        const QProxyStatisticPtr statistic = m_rdwcProxyStatisticModel->itemAt(index);
        return statistic ? QVariant(statistic->connectionID()) : QVariant();
    };
    source.updateSessions = [this] { rdwcUpdateClientStatistics(); };
    source.updateOverview = [this] { rdwcUpdateServerStatusPage(); };
    source.disconnectSession = [](const QVariant& key) { context()->rdwcDisconnectSession(key.toInt()); };
    source.disconnectUser = [](const QString& user) { context()->rdwcDisconnectUser(user); };
    source.sendMessage = [](const QVariant& key, const QString& message) {
        context()->rdwcSendAdminMessage(key.toInt(), message);
    };
    source.pageShown = [this] { return isShown(); };
    m_monitoring = new MonitoringTabs(host(), widgets, m_rdwcProxyStatisticModel, QProxyStatisticModel::SortRole,
                                      std::move(source), QStringLiteral("rdwc"), this);
}

const QTimer* WebClientPage::clientStatisticsTimer() const
{
    return m_monitoring->sessionsTimer();
}

const QTimer* WebClientPage::serverStatusTimer() const
{
    return m_monitoring->overviewTimer();
}

void WebClientPage::rdwcUpdateClientStatistics()
{
    // The list of a Monitoring tab not built yet is asked for when it is.
    if (!m_monitoringTab->isBuilt())
        return;
    rdwcShowClientStatistics(context()->rdwcGetProxyStatistics());
}

void WebClientPage::rdwcShowClientStatistics(const QList<QProxyStatisticPtr>& sessions)
{
    // The previous sessions are let go on the context's worker.
    m_monitoring->refill([this, &sessions] { context()->retire(m_rdwcProxyStatisticModel->setList(sessions)); });
}

QProxyStatisticPtr WebClientPage::currentSession() const
{
    return m_rdwcProxyStatisticModel ? m_rdwcProxyStatisticModel->itemAt(m_monitoring->currentSourceIndex())
                                     : QProxyStatisticPtr();
}

void WebClientPage::rdwcStatSelected(const QModelIndex& index)
{
    m_monitoring->sessionSelected(index);
}

void WebClientPage::rdwcMonitoringContextMenu(const QPoint& pos)
{
    m_monitoring->contextMenu(pos);
}

void WebClientPage::rdwcDisconnectSession()
{
    m_monitoring->disconnectSession();
}

void WebClientPage::rdwcDisconnectUser()
{
    m_monitoring->disconnectUser();
}

void WebClientPage::rdwcSendAdminMessage()
{
    m_monitoring->sendAdminMessage();
}

} // namespace veltrano::gui::webclient
