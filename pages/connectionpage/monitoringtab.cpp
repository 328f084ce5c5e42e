#include "monitoringtab.h"

#include "monitoringtab_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "Page.h"
#include "PageHost.h"
#include "QDataDisplay.h"
#include "adminmessage.h"
#include "bytestext.h"
#include "listmenu.h"
#include "titlesonlyheader.h"
#include "ui_monitoringtab.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <vector>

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

// A row the administrator reads: where the view shows it (pixels from the
// viewport's top), and how many rows are above it in view.
struct ReadRow {
    QPersistentModelIndex row;
    int y = 0;
    int rowsAbove = 0;
};

// The rows a refill keeps in their place, in the order they are tried: the
// current row while any of it is in view, then each row wholly in view from
// the top down. The first of them that stays after the refill is kept where
// it was; the others stand in for it when it went.
std::vector<ReadRow> rowsBeingRead(const QTableView* view)
{
    std::vector<ReadRow> rows;
    const QAbstractItemModel* model = view->model();
    const QHeaderView* header = view->verticalHeader();
    const int height = view->viewport()->height();
    const int top = header->visualIndexAt(0);
    if (!model || top < 0)
        return rows;
    auto add = [&](int row) {
        rows.push_back({QPersistentModelIndex(model->index(row, 0)), view->rowViewportPosition(row),
                        header->visualIndex(row) - top});
    };
    const QModelIndex current = view->currentIndex();
    if (current.isValid()) {
        const int y = view->rowViewportPosition(current.row());
        if (y + view->rowHeight(current.row()) > 0 && y < height)
            add(current.row());
    }
    for (int visual = top; visual < header->count(); ++visual) {
        const int row = header->logicalIndex(visual);
        const int y = view->rowViewportPosition(row);
        if (y + view->rowHeight(row) > height)
            break;
        if (y >= 0)
            add(row);
    }
    return rows;
}

// Scrolls `view` so that the first of `rows` still listed is where it was;
// false where none is.
bool keepRowInPlace(QTableView* view, const std::vector<ReadRow>& rows)
{
    const auto kept = std::find_if(rows.cbegin(), rows.cend(), [](const ReadRow& r) { return r.row.isValid(); });
    if (kept == rows.cend())
        return false;
    // The scroll bar's range follows the new rows now, not at the next
    // layout.
    view->doItemsLayout();
    const QHeaderView* header = view->verticalHeader();
    const int row = kept->row.row();
    QScrollBar* bar = view->verticalScrollBar();
    if (view->verticalScrollMode() == QAbstractItemView::ScrollPerPixel)
        bar->setValue(header->sectionPosition(row) - kept->y);
    else
        bar->setValue(header->visualIndex(row) - kept->rowsAbove);
    return true;
}

} // namespace

MonitoringTab::MonitoringTab(PageHost& host, TabObjectNames names, MonitoringService service, QWidget* parent)
    : SharedTab(host, names, parent)
    , m_ui(std::make_unique<Ui::MonitoringTab>())
    , m_service(std::move(service))
{
    m_timer.setObjectName(m_service.prefix + QStringLiteral("ClientStatisticsTimer"));
    connect(&m_timer, &QTimer::timeout, this, &MonitoringTab::updateSessions);
}

MonitoringTab::~MonitoringTab() = default;

void MonitoringTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_monitoringtab);
    nameObjects();
    // The connection type is there where the service tells it.
    if (!hasConnectionType()) {
        leaveOutPart(m_ui->connectionTypeLabel);
        leaveOutPart(m_ui->connectionTypeText);
    }

    // The model orders its rows itself (QSelfSortingModel: without regard
    // to case, dates and durations by time) and filters none: the view
    // shows it as it is, and a click on a column's title sorts it. No proxy
    // stands between them, which would map every row again when thousands
    // of sessions end or start at once.
    m_table = sessionTable();
    QTableView* view = m_ui->sessionList;
    // Counters change on every refresh; the header's titles do not.
    useTitlesOnlyHeader(view);
    view->setModel(m_table);
    fitColumnsOnFirstFill(view);
    view->sortByColumn(0, Qt::AscendingOrder);
    // The details follow the selection: a current row that is not selected
    // shows none, and no action reaches it.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { sessionSelected(); });
    connect(view, &QWidget::customContextMenuRequested, this, &MonitoringTab::contextMenu);

    // Server-supplied names are never read as markup: the target computer
    // is rich text only around its flag.
    for (QLabel* label : detailLabels())
        label->setTextFormat(Qt::PlainText);

    // The actions carry the page's prefix ("rdgwDisconnectSessionAction"):
    // they sit with the page's objects, where tests and the focus chain find
    // them by name.
    const QString& prefix = m_service.prefix;
    m_disconnectSessionAction = makeAction(tr("Disconnect this session"),
                                           prefix + QStringLiteral("DisconnectSessionAction"),
                                           &MonitoringTab::disconnectSession);
    m_disconnectUserAction = makeAction(tr("Disconnect this user"), prefix + QStringLiteral("DisconnectUserAction"),
                                        &MonitoringTab::disconnectUser);
    m_sendAdminMessageAction = makeAction(tr("Send admin message"), prefix + QStringLiteral("SendAdminMessageAction"),
                                          &MonitoringTab::sendAdminMessage);
    // Both disconnects end a user's work at once: a menu the keyboard opens
    // does not start on them.
    markEndsOrDeletes(m_disconnectSessionAction);
    markEndsOrDeletes(m_disconnectUserAction);
}

QAction* MonitoringTab::makeAction(const QString& text, const QString& name, void (MonitoringTab::*slot)())
{
    QAction* action = addPageAction(text, name);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

QList<QLabel*> MonitoringTab::detailLabels() const
{
    QList<QLabel*> labels{m_ui->targetComputerText, m_ui->targetPortText, m_ui->sentToServerText,
                          m_ui->sentToClientText};
    if (hasConnectionType())
        labels << m_ui->connectionTypeText;
    return labels;
}

// ---- timer ----------------------------------------------------------------------

void MonitoringTab::currentTabChanged()
{
    // Only the shown tab of the shown page of a live session refreshes.
    if (!isOnScreen() || !sessionAlive()) {
        stopTimer();
        return;
    }
    updateSessions();
    // A failed refresh ended the session.
    if (sessionAlive())
        m_timer.start(kRefreshInterval);
    else
        stopTimer();
}

void MonitoringTab::stopTimer()
{
    m_timer.stop();
}

void MonitoringTab::showSessions()
{
    if (QTabWidget* tabs = tabWidget())
        tabs->setCurrentWidget(this);
}

// ---- the list ---------------------------------------------------------------------

void MonitoringTab::updateSessions()
{
    // The list of a tab not built yet is asked for when it is shown.
    if (!m_table)
        return;
    fetchSessions();
}

void MonitoringTab::updateSessionsIfShown()
{
    if (isOnScreen())
        updateSessions();
}

void MonitoringTab::refill(const std::function<void()>& setList)
{
    if (!m_table) {
        setList();
        return;
    }
    QTableView* view = m_ui->sessionList;
    // Where the administrator reads: kept in place however many rows above
    // it end or begin (the scroll position alone would let them slide).
    const std::vector<ReadRow> reading = rowsBeingRead(view);
    const int vertical = view->verticalScrollBar()->value();
    const int horizontal = view->horizontalScrollBar()->value();

    const std::optional<MonitoredSession> picked = currentSession();
    const int column = qMax(0, view->currentIndex().column());

    // The model keeps the column and order the administrator sorted by.
    setList();

    // A model whose entries have keys has moved the selected row along with
    // the picked session (or dropped it with the session): checked once.
    // Any other model is searched for the session's key.
    QAbstractItemModel* model = sessionTable();
    QModelIndex restored;
    if (picked) {
        const QModelIndex current = currentSourceIndex();
        if (current.isValid() && keyAt(current) == picked->key) {
            restored = current;
        } else {
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex source = model->index(row, column);
                if (keyAt(source) == picked->key) {
                    restored = source;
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

    if (!keepRowInPlace(view, reading))
        view->verticalScrollBar()->setValue(vertical);
    view->horizontalScrollBar()->setValue(horizontal);
    view->horizontalHeader()->setStretchLastSection(true);
    // The id column is as wide as its header and ids need: a cut id names
    // no session. Fitted again only when a wider id comes into view.
    m_idColumnFit.setMinimum(static_cast<int>(kIdColumnWidth * host().dialogParent()->devicePixelRatioF()));
    m_idColumnFit.refilled(view);
}

void MonitoringTab::sessionEnded()
{
    // Nothing of the server the console no longer talks to stays behind,
    // also not in the hidden details.
    stopTimer();
    clearSessions();
    m_idColumnFit.reset();
    if (!m_table)
        return;
    m_ui->sessionDetailsStack->setCurrentIndex(0);
    for (QLabel* label : detailLabels())
        label->clear();
}

QModelIndex MonitoringTab::currentSourceIndex() const
{
    if (!m_table)
        return QModelIndex();
    const QModelIndexList rows = m_ui->sessionList->selectionModel()->selectedRows(0);
    if (rows.size() != 1 || rows.first().model() != m_table)
        return QModelIndex();
    return rows.first();
}

std::optional<MonitoredSession> MonitoringTab::currentSession() const
{
    const QModelIndex source = currentSourceIndex();
    if (!source.isValid())
        return std::nullopt;
    return sessionAt(source);
}

// ---- details and actions --------------------------------------------------------------

void MonitoringTab::sessionSelected(const QModelIndex&)
{
    if (!m_table)
        return;
    if (!currentSourceIndex().isValid()) {
        m_ui->sessionDetailsStack->setCurrentIndex(0);
        return;
    }
    const std::optional<MonitoredSession> session = currentSession();
    if (!session)
        return;
    m_ui->sessionDetailsStack->setCurrentIndex(1);
    showTarget(*session);
    m_ui->targetPortText->setText(QString::number(session->targetPort));
    m_ui->sentToServerText->setText(getBytesInText(byteCount(session->sentToServer)));
    m_ui->sentToClientText->setText(getBytesInText(byteCount(session->sentToClient)));
    if (hasConnectionType())
        m_ui->connectionTypeText->setText(veltrano::data::shownInCell(connectionTypeAt(currentSourceIndex())));
}

void MonitoringTab::showTarget(const MonitoredSession& session)
{
    // A server's text of megabytes is shown by its start, as in the table.
    QLabel* label = m_ui->targetComputerText;
    const QString target = veltrano::data::shownInCell(session.targetComputer);
    const QString flag = flagPath(session.targetCountry);
    if (flag.isEmpty()) {
        label->setTextFormat(Qt::PlainText);
        label->setText(target);
        return;
    }
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<img src=\"") + flag + QStringLiteral("\"  height=\"10\"> ")
                   + target.toHtmlEscaped());
}

void MonitoringTab::contextMenu(const QPoint&)
{
    if (!currentSession())
        return;
    QMenu menu(host().dialogParent());
    menu.addAction(m_disconnectSessionAction);
    menu.addAction(m_disconnectUserAction);
    menu.addAction(m_sendAdminMessageAction);
    execListMenu(menu, m_ui->sessionList);
}

void MonitoringTab::disconnectSession()
{
    if (const std::optional<MonitoredSession> session = currentSession())
        m_service.disconnectSession(session->key);
}

void MonitoringTab::disconnectUser()
{
    if (const std::optional<MonitoredSession> session = currentSession())
        m_service.disconnectUser(session->userName);
}

void MonitoringTab::sendAdminMessage()
{
    // The refreshes go on while the dialog is open: the message goes to the
    // session picked before it opened, and only while the console is still
    // logged in to its server.
    const std::optional<MonitoredSession> session = currentSession();
    if (!session)
        return;
    rdgateway::AdminMessage dialog(host().dialogParent());
    dialog.setRecipient(session->userName);
    if (dialog.exec() != QDialog::Accepted || !sessionAlive())
        return;
    const QString message = dialog.message();
    if (message.isEmpty())
        return;
    m_service.sendMessage(session->key, message);
}

} // namespace veltrano::gui
