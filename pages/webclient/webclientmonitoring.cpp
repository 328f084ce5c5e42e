// The "Monitoring" tab: the sessions the web client proxies, refreshed every
// 2000 ms while the tab is shown, the details of the current session, and
// disconnecting a session or a user and sending a message into a session.

#include "webclientpage.h"

#include "tableviews.h"
#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "adminmessage.h"
#include "bytestext.h"
#include "ui_webclientpage.h"
#include "webclient/QWebClientStatistics.h"

#include <QCursor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScrollBar>
#include <QSortFilterProxyModel>

namespace veltrano::gui::webclient {

using veltrano::data::rdwebclient::QProxyStatisticModel;
using veltrano::data::rdwebclient::QProxyStatisticPtr;

void WebClientPage::initMonitoring()
{
    QTableView* view = ui()->webclientMonitoringList;
    connect(view, &QTableView::clicked, this, &WebClientPage::rdwcStatSelected);
    connect(view, &QTableView::customContextMenuRequested, this, &WebClientPage::rdwcMonitoringContextMenu);

    m_rdwcDisconnectSessionAction = new QAction(tr("Disconnect this session"), this);
    m_rdwcDisconnectUserAction = new QAction(tr("Disconnect this user"), this);
    m_rdwcSendAdminMessageAction = new QAction(tr("Send admin message"), this);
    connect(m_rdwcDisconnectSessionAction, &QAction::triggered, this, &WebClientPage::rdwcDisconnectSession);
    connect(m_rdwcDisconnectUserAction, &QAction::triggered, this, &WebClientPage::rdwcDisconnectUser);
    connect(m_rdwcSendAdminMessageAction, &QAction::triggered, this, &WebClientPage::rdwcSendAdminMessage);

    // Server-supplied names are never read as markup.
    ui()->webclientMonitoringTargetPortTextLabel->setTextFormat(Qt::PlainText);
    ui()->webclientMonitoringSentToClientTextLabel->setTextFormat(Qt::PlainText);
    ui()->webclientMonitoringSentToServerTextLabel->setTextFormat(Qt::PlainText);
}

void WebClientPage::rdwcUpdateClientStatistics()
{
    rdwcShowClientStatistics(context()->rdwcGetProxyStatistics());
}

void WebClientPage::rdwcShowClientStatistics(const QList<QProxyStatisticPtr>& sessions)
{
    QTableView* view = ui()->webclientMonitoringList;
    const int vertical = view->verticalScrollBar()->value();
    const int horizontal = view->horizontalScrollBar()->value();

    // The session the administrator picked is found again by its id: rows
    // move as sessions come and go, and an action must reach that session.
    bool hadCurrent = false;
    qint32 currentId = 0;
    int currentColumn = 0;
    if (m_rdwcProxyStatisticModel) {
        if (const QProxyStatisticPtr current = currentSession()) {
            hadCurrent = true;
            currentId = current->connectionID();
            currentColumn = qMax(0, view->currentIndex().column());
        }
        // The reset clears the selection; the proxy keeps its sort column
        // and order, so a sort the administrator chose survives the refresh.
        m_rdwcProxyStatisticModel->setList(sessions);
    } else {
        m_rdwcProxyStatisticModel = new QProxyStatisticModel(sessions, this);
        m_rdwcProxyStatisticProxy = new QSortFilterProxyModel(this);
        m_rdwcProxyStatisticProxy->setSortCaseSensitivity(Qt::CaseInsensitive);
        // Dates and durations sort by time, not by their text.
        m_rdwcProxyStatisticProxy->setSortRole(QProxyStatisticModel::SortRole);
        m_rdwcProxyStatisticProxy->setSourceModel(m_rdwcProxyStatisticModel);
        view->setModel(m_rdwcProxyStatisticProxy);
        fitColumnsOnFirstFill(view);
        view->sortByColumn(0, Qt::AscendingOrder);
    }

    QModelIndex restored;
    if (hadCurrent) {
        const auto& list = m_rdwcProxyStatisticModel->list();
        for (int row = 0; row < list.size(); ++row) {
            if (list.at(row) && list.at(row)->connectionID() == currentId) {
                restored = m_rdwcProxyStatisticProxy->mapFromSource(
                    m_rdwcProxyStatisticModel->index(row, currentColumn));
                break;
            }
        }
    }
    if (restored.isValid())
        view->selectionModel()->setCurrentIndex(restored,
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    rdwcStatSelected();

    view->verticalScrollBar()->setValue(vertical);
    view->horizontalScrollBar()->setValue(horizontal);

    view->horizontalHeader()->setStretchLastSection(true);
    // The id column is as wide as its header and ids need: an id cut to
    // "70..." names no session.
    fitNarrowColumn(view, 0, static_cast<int>(38 * host().dialogParent()->devicePixelRatioF()));
}

QProxyStatisticPtr WebClientPage::currentSession() const
{
    if (!m_rdwcProxyStatisticModel)
        return QProxyStatisticPtr();
    const QModelIndex source = m_rdwcProxyStatisticProxy->mapToSource(ui()->webclientMonitoringList->currentIndex());
    if (!source.isValid())
        return QProxyStatisticPtr();
    return source.data(QProxyStatisticModel::StatisticRole).value<QProxyStatisticPtr>();
}

void WebClientPage::rdwcStatSelected(const QModelIndex&)
{
    auto* form = ui();
    const QProxyStatisticPtr session = currentSession();
    if (!session) {
        form->webclientMonitoringInfoFrameStackedWidget->setCurrentIndex(0);
        return;
    }
    form->webclientMonitoringInfoFrameStackedWidget->setCurrentIndex(1);

    QLabel* target = form->webclientMonitoringTargetComputerTextLabel;
    const QString code = session->countryCodeTarget();
    if (!code.isEmpty()) {
        const QString flag = QStringLiteral(":/flags/") + code.toLower() + QStringLiteral(".png");
        target->setTextFormat(Qt::RichText);
        target->setText(QStringLiteral("<img src=\"%1\" height=\"10\"/> %2")
                            .arg(flag.toHtmlEscaped(), session->targetComputer().toHtmlEscaped()));
    } else {
        target->setTextFormat(Qt::PlainText);
        target->setText(session->targetComputer());
    }
    form->webclientMonitoringTargetPortTextLabel->setText(QString::number(session->targetComputerPort()));
    form->webclientMonitoringSentToClientTextLabel->setText(getBytesInText(static_cast<quint64>(qMax<qint64>(0, session->byteSent()))));
    form->webclientMonitoringSentToServerTextLabel->setText(getBytesInText(static_cast<quint64>(qMax<qint64>(0, session->bytesReceived()))));
}

void WebClientPage::rdwcMonitoringContextMenu(const QPoint&)
{
    if (!currentSession())
        return;
    QMenu menu(host().dialogParent());
    menu.addAction(m_rdwcDisconnectSessionAction);
    menu.addAction(m_rdwcDisconnectUserAction);
    menu.addAction(m_rdwcSendAdminMessageAction);
    menu.exec(QCursor::pos());
}

void WebClientPage::rdwcDisconnectSession()
{
    if (const QProxyStatisticPtr session = currentSession())
        context()->rdwcDisconnectSession(session->connectionID());
}

void WebClientPage::rdwcDisconnectUser()
{
    if (const QProxyStatisticPtr session = currentSession())
        context()->rdwcDisconnectUser(session->userName());
}

void WebClientPage::rdwcSendAdminMessage()
{
    // The session is taken before the dialog opens: the list keeps
    // refreshing while the administrator types.
    const QProxyStatisticPtr session = currentSession();
    if (!session)
        return;
    rdgateway::AdminMessage dialog(host().dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString text = dialog.message();
    if (text.isEmpty())
        return;
    context()->rdwcSendAdminMessage(session->connectionID(), text);
}

} // namespace veltrano::gui::webclient
