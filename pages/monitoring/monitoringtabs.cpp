#include "monitoringtabs.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "QSelfSortingModel.h"
#include "adminmessage.h"
#include "bytestext.h"
#include "tableviews.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCursor>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui {

namespace {

// The width of the id column: 38 pixels on a plain screen, more where the
// ids need it.
constexpr int kIdColumnWidth = 38;

bool isCountryCode(const QString& code)
{
    if (code.size() != 2)
        return false;
    for (const QChar c : code) {
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    }
    return true;
}

// The flag picture of a country the server named, or empty: the picture's
// name is built only from a plain two-letter code that has a flag.
QString flagPath(const QString& code)
{
    if (!isCountryCode(code))
        return QString();
    const QString path = QStringLiteral(":/flags/") + code.toLower() + QStringLiteral(".png");
    return QFile::exists(path) ? path : QString();
}

quint64 byteCount(qint64 value)
{
    return value < 0 ? 0 : static_cast<quint64>(value);
}

bool sessionAlive()
{
    return AppContextQuorvaneAdmin::instance()->isLoggedIn();
}

} // namespace

MonitoringTabs::MonitoringTabs(PageHost& host, const MonitoringTabWidgets& widgets, QAbstractItemModel* model,
                               int sortRole, MonitoringSource source, const QString& prefix, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_widgets(widgets)
    , m_model(model)
    , m_sortRole(sortRole)
    , m_source(std::move(source))
{
    m_sessionsTimer = new QTimer(this);
    m_sessionsTimer->setObjectName(prefix + QStringLiteral("ClientStatisticsTimer"));
    connect(m_sessionsTimer, &QTimer::timeout, this, [this] { m_source.updateSessions(); });
    m_overviewTimer = new QTimer(this);
    m_overviewTimer->setObjectName(prefix + QStringLiteral("ServerStatusTimer"));
    connect(m_overviewTimer, &QTimer::timeout, this, [this] { m_source.updateOverview(); });
    connect(m_widgets.tabs, &QTabWidget::currentChanged, this, &MonitoringTabs::currentTabChanged);

    m_disconnectSessionAction = makeAction(tr("Disconnect this session"), prefix + QStringLiteral("DisconnectSessionAction"),
                                           &MonitoringTabs::disconnectSession);
    m_disconnectUserAction = makeAction(tr("Disconnect this user"), prefix + QStringLiteral("DisconnectUserAction"),
                                        &MonitoringTabs::disconnectUser);
    m_sendAdminMessageAction = makeAction(tr("Send admin message"), prefix + QStringLiteral("SendAdminMessageAction"),
                                          &MonitoringTabs::sendAdminMessage);
    // The Monitoring tab built later hands its widgets over then.
    if (m_widgets.list)
        setUpSessionList();
}

void MonitoringTabs::setSessionWidgets(const MonitoringTabWidgets& widgets)
{
    m_widgets.monitoringTab = widgets.monitoringTab;
    m_widgets.list = widgets.list;
    m_widgets.details = widgets.details;
    m_widgets.targetComputer = widgets.targetComputer;
    m_widgets.targetPort = widgets.targetPort;
    m_widgets.sentToServer = widgets.sentToServer;
    m_widgets.sentToClient = widgets.sentToClient;
    m_widgets.connectionType = widgets.connectionType;
    setUpSessionList();
}

void MonitoringTabs::setUpSessionList()
{
    // The model orders its rows itself (QSelfSortingModel).
    m_proxy = new veltrano::data::QSourceSortProxyModel(this);
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    // Dates and durations sort by time, not by their text.
    m_proxy->setSortRole(m_sortRole);
    m_proxy->setSourceModel(m_model);
    QTableView* view = m_widgets.list;
    setUpTableView(view);
    view->setModel(m_proxy);
    fitColumnsOnFirstFill(view);
    view->sortByColumn(0, Qt::AscendingOrder);
    connect(view, &QAbstractItemView::clicked, this, &MonitoringTabs::sessionSelected);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { sessionSelected(current); });
    connect(view, &QWidget::customContextMenuRequested, this, &MonitoringTabs::contextMenu);

    // Server-supplied names are never read as markup: the target computer
    // is rich text only around its flag.
    for (QLabel* label : {m_widgets.targetComputer, m_widgets.targetPort, m_widgets.sentToServer,
                          m_widgets.sentToClient, m_widgets.connectionType}) {
        if (label)
            label->setTextFormat(Qt::PlainText);
    }
}

MonitoringTabs::~MonitoringTabs() = default;

QAction* MonitoringTabs::makeAction(const QString& text, const QString& name, void (MonitoringTabs::*slot)())
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// ---- timers ---------------------------------------------------------------------

void MonitoringTabs::currentTabChanged(int index)
{
    // Only the shown page of a live session refreshes (the disconnect also
    // sets the tab back to the Overview).
    if (!m_source.pageShown() || !sessionAlive()) {
        stopTimers();
        return;
    }
    QTabWidget* tabs = m_widgets.tabs;
    if (index == tabs->indexOf(m_widgets.monitoringTab)) {
        m_source.updateSessions();
        m_overviewTimer->stop();
        m_overviewTimerRunning = false;
        // A failed refresh ended the session.
        if (sessionAlive())
            m_sessionsTimer->start(kRefreshInterval);
    } else if (index == tabs->indexOf(m_widgets.overviewTab)) {
        m_sessionsTimer->stop();
        m_source.updateOverview();
        if (!sessionAlive()) {
            stopTimers();
        } else if (!m_overviewTimerRunning) {
            // Showing the page again keeps the running timer's period.
            m_overviewTimer->start(kRefreshInterval);
            m_overviewTimerRunning = true;
        }
    } else {
        stopTimers();
    }
}

void MonitoringTabs::stopTimers()
{
    m_sessionsTimer->stop();
    m_overviewTimer->stop();
    m_overviewTimerRunning = false;
}

void MonitoringTabs::showSessions()
{
    m_source.updateSessions();
    m_widgets.tabs->setCurrentWidget(m_widgets.monitoringTab);
}

// ---- the list ---------------------------------------------------------------------

void MonitoringTabs::refill(const std::function<void()>& setList)
{
    QTableView* view = m_widgets.list;
    if (!view)
        return;
    const int vertical = view->verticalScrollBar()->value();
    const int horizontal = view->horizontalScrollBar()->value();

    const std::optional<MonitoredSession> picked = currentSession();
    const int column = qMax(0, view->currentIndex().column());

    // The proxy keeps the column and order the administrator sorted by.
    setList();

    // A model whose entries have keys has moved the current row along with
    // the picked session (or dropped it with the session): checked once.
    // Any other model is searched for the session's key.
    QModelIndex restored;
    if (picked) {
        const QModelIndex current = currentSourceIndex();
        if (current.isValid() && m_source.keyAt(current) == picked->key) {
            restored = view->currentIndex();
        } else {
            for (int row = 0; row < m_model->rowCount(); ++row) {
                const QModelIndex source = m_model->index(row, column);
                if (m_source.keyAt(source) == picked->key) {
                    restored = m_proxy->mapFromSource(source);
                    break;
                }
            }
        }
    }
    if (restored.isValid())
        view->selectionModel()->setCurrentIndex(restored,
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        view->selectionModel()->clear();
    sessionSelected();

    view->verticalScrollBar()->setValue(vertical);
    view->horizontalScrollBar()->setValue(horizontal);
    view->horizontalHeader()->setStretchLastSection(true);
    // The id column is as wide as its header and ids need: a cut id names
    // no session. Fitted again only when a wider id comes into view.
    m_idColumnFit.setMinimum(static_cast<int>(kIdColumnWidth * m_host.dialogParent()->devicePixelRatioF()));
    m_idColumnFit.refilled(view);
}

void MonitoringTabs::clear()
{
    m_idColumnFit.reset();
    if (!m_widgets.list)
        return;
    m_widgets.details->setCurrentIndex(0);
    for (QLabel* label : {m_widgets.targetComputer, m_widgets.targetPort, m_widgets.sentToServer,
                          m_widgets.sentToClient, m_widgets.connectionType}) {
        if (label)
            label->clear();
    }
}

QModelIndex MonitoringTabs::currentSourceIndex() const
{
    if (!m_widgets.list)
        return QModelIndex();
    const QModelIndex index = m_widgets.list->currentIndex();
    if (!index.isValid() || index.model() != m_proxy)
        return QModelIndex();
    return m_proxy->mapToSource(index);
}

std::optional<MonitoredSession> MonitoringTabs::currentSession() const
{
    const QModelIndex source = currentSourceIndex();
    if (!source.isValid())
        return std::nullopt;
    return m_source.sessionAt(source);
}

// ---- details and actions --------------------------------------------------------------

void MonitoringTabs::sessionSelected(const QModelIndex&)
{
    if (!m_widgets.list)
        return;
    if (!currentSourceIndex().isValid()) {
        m_widgets.details->setCurrentIndex(0);
        return;
    }
    const std::optional<MonitoredSession> session = currentSession();
    if (!session)
        return;
    m_widgets.details->setCurrentIndex(1);
    showTarget(*session);
    m_widgets.targetPort->setText(QString::number(session->targetPort));
    m_widgets.sentToServer->setText(getBytesInText(byteCount(session->sentToServer)));
    m_widgets.sentToClient->setText(getBytesInText(byteCount(session->sentToClient)));
    if (m_widgets.connectionType)
        m_widgets.connectionType->setText(session->connectionType);
}

void MonitoringTabs::showTarget(const MonitoredSession& session)
{
    QLabel* label = m_widgets.targetComputer;
    const QString flag = flagPath(session.targetCountry);
    if (flag.isEmpty()) {
        label->setTextFormat(Qt::PlainText);
        label->setText(session.targetComputer);
        return;
    }
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<img src=\"") + flag + QStringLiteral("\"  height=\"10\"> ")
                   + session.targetComputer.toHtmlEscaped());
}

void MonitoringTabs::contextMenu(const QPoint&)
{
    if (!currentSession())
        return;
    QMenu menu(m_host.dialogParent());
    menu.addAction(m_disconnectSessionAction);
    menu.addAction(m_disconnectUserAction);
    menu.addAction(m_sendAdminMessageAction);
    menu.exec(QCursor::pos());
}

void MonitoringTabs::disconnectSession()
{
    if (const std::optional<MonitoredSession> session = currentSession())
        m_source.disconnectSession(session->key);
}

void MonitoringTabs::disconnectUser()
{
    if (const std::optional<MonitoredSession> session = currentSession())
        m_source.disconnectUser(session->userName);
}

void MonitoringTabs::sendAdminMessage()
{
    // The refreshes go on while the dialog is open: the message goes to the
    // session picked before it opened, and only while the console is still
    // logged in to its server.
    const std::optional<MonitoredSession> session = currentSession();
    if (!session)
        return;
    rdgateway::AdminMessage dialog(m_host.dialogParent());
    if (dialog.exec() != QDialog::Accepted || !sessionAlive())
        return;
    const QString message = dialog.message();
    if (message.isEmpty())
        return;
    m_source.sendMessage(session->key, message);
}

} // namespace veltrano::gui
