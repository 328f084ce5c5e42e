// The "Monitoring" tab: the sessions the web client proxies, refreshed every
// 2000 ms while the tab is shown, the details of the picked session, and
// disconnecting a session or a user and sending a message into a session.
// The tab is the one the page shares with the RD Gateway page; the page
// hands it the web client's sessions and keeps its slots as forwarders.

#include "webclientpage.h"

#include "AppContextQuorvaneAdmin.h"
#include "QSortedConnectionModels.h"
#include "monitoringtab.h"
#include "webclientoverviewtab.h"
#include "webclienttabnames.h"

namespace veltrano::gui::webclient {

using veltrano::data::rdwebclient::QProxyStatisticModel;
using veltrano::data::rdwebclient::QProxyStatisticPtr;

void WebClientPage::createMonitoringTab()
{
    auto* model = new veltrano::data::rdwebclient::QSortedProxyStatisticModel(this);
    m_rdwcProxyStatisticModel = model;
    MonitoringSource source;
    source.model = model;
    source.sortRole = QProxyStatisticModel::SortRole;
    source.prefix = QStringLiteral("rdwc");
    source.sessionAt = [model](const QModelIndex& index) -> std::optional<MonitoredSession> {
        const QProxyStatisticPtr statistic = model->itemAt(index);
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
    source.keyAt = [model](const QModelIndex& index) {
        const QProxyStatisticPtr statistic = model->itemAt(index);
        return statistic ? QVariant(statistic->connectionID()) : QVariant();
    };
    source.fetch = [this] { rdwcShowClientStatistics(context()->rdwcGetProxyStatistics()); };
    source.clear = [model] { model->setList({}); };
    source.disconnectSession = [](const QVariant& key) { context()->rdwcDisconnectSession(key.toInt()); };
    source.disconnectUser = [](const QString& user) { context()->rdwcDisconnectUser(user); };
    source.sendMessage = [](const QVariant& key, const QString& message) {
        context()->rdwcSendAdminMessage(key.toInt(), message);
    };
    m_monitoringTab = new veltrano::gui::MonitoringTab(host(), kWebClientMonitoringNames, std::move(source));
}

const QTimer* WebClientPage::clientStatisticsTimer() const
{
    return m_monitoringTab->sessionsTimer();
}

const QTimer* WebClientPage::serverStatusTimer() const
{
    return m_overviewTab->timer();
}

void WebClientPage::rdwcUpdateClientStatistics()
{
    // Asked for while the tab is on the screen only.
    m_monitoringTab->updateSessions();
}

void WebClientPage::rdwcUpdateShownClientStatistics()
{
    m_monitoringTab->updateSessionsIfShown();
}

void WebClientPage::rdwcShowClientStatistics(const QList<QProxyStatisticPtr>& sessions)
{
    // The previous sessions are let go on the context's worker.
    m_monitoringTab->refill([this, &sessions] { context()->retire(m_rdwcProxyStatisticModel->setList(sessions)); });
}

QProxyStatisticPtr WebClientPage::currentSession() const
{
    return m_rdwcProxyStatisticModel && m_monitoringTab
        ? m_rdwcProxyStatisticModel->itemAt(m_monitoringTab->currentSourceIndex())
        : QProxyStatisticPtr();
}

void WebClientPage::rdwcStatSelected(const QModelIndex& index) { m_monitoringTab->sessionSelected(index); }
void WebClientPage::rdwcMonitoringContextMenu(const QPoint& pos) { m_monitoringTab->contextMenu(pos); }
void WebClientPage::rdwcDisconnectSession() { m_monitoringTab->disconnectSession(); }
void WebClientPage::rdwcDisconnectUser() { m_monitoringTab->disconnectUser(); }
void WebClientPage::rdwcSendAdminMessage() { m_monitoringTab->sendAdminMessage(); }

} // namespace veltrano::gui::webclient
