#pragma once

// The Overview and Monitoring tabs of a page (the RD Gateway's and the RD
// Web Client's): the two refresh timers, which run only while their tab is
// the shown tab of the shown page of a live session; the list of the
// sessions the server reports, refilled in place with the administrator's
// sort, scroll position and picked session kept; the details of the current
// session; and the context menu that disconnects the session or its user or
// sends a message into it.
//
// The page hands over the widgets, its sessions' table model and what is
// particular to its kind of session, and keeps the slots of its own names as
// thin forwarders. Its overview counters stay with the page.

#include "tableviews.h"

#include <QObject>
#include <QModelIndex>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QAbstractItemModel;
class QAction;
class QLabel;
class QPoint;
class QSortFilterProxyModel;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTimer;
class QWidget;

namespace veltrano::gui {

class PageHost;

struct MonitoringTabWidgets {
    QTabWidget* tabs = nullptr;
    QWidget* overviewTab = nullptr;
    QWidget* monitoringTab = nullptr;
    QTableView* list = nullptr;
    // Page 0: nothing selected; page 1: the details.
    QStackedWidget* details = nullptr;
    QLabel* targetComputer = nullptr;
    QLabel* targetPort = nullptr;
    QLabel* sentToServer = nullptr;
    QLabel* sentToClient = nullptr;
    // Optional.
    QLabel* connectionType = nullptr;
};

// One session as the details and the actions see it.
struct MonitoredSession {
    // What the server knows the session by (a cookie, an id).
    QVariant key;
    QString userName;
    QString targetComputer;
    // As the server sent it: a flag is shown only for a known country.
    QString targetCountry;
    quint16 targetPort = 0;
    qint64 sentToServer = 0;
    qint64 sentToClient = 0;
    // Empty where the page shows none.
    QString connectionType;
};

// What is particular to the page's kind of session.
struct MonitoringSource {
    // The session of a row of the page's model; none for a row without one.
    std::function<std::optional<MonitoredSession>(const QModelIndex& source)> sessionAt;
    // Its key alone (what a refill looks for in every row); invalid for a
    // row without a session.
    std::function<QVariant(const QModelIndex& source)> keyAt;
    // Fetch from the server and show: the list, the overview counters.
    std::function<void()> updateSessions;
    std::function<void()> updateOverview;
    std::function<void(const QVariant& key)> disconnectSession;
    std::function<void(const QString& userName)> disconnectUser;
    std::function<void(const QVariant& key, const QString& message)> sendMessage;
    // The page is the stack's shown page.
    std::function<bool()> pageShown;
};

class MonitoringTabs : public QObject
{
    Q_OBJECT

public:
    // Refresh period of both tabs.
    static constexpr int kRefreshInterval = 2000;

    // `model` is the page's table of sessions; `sortRole` what its columns
    // sort by. `prefix` names the timers and actions ("rdgw" gives
    // "rdgwClientStatisticsTimer", "rdgwDisconnectSessionAction", ...).
    MonitoringTabs(PageHost& host, const MonitoringTabWidgets& widgets, QAbstractItemModel* model, int sortRole,
                   MonitoringSource source, const QString& prefix, QObject* parent);
    ~MonitoringTabs() override;

    // The Monitoring tab's widgets (list, details), for a tab built after
    // the driver: until then the list's refills and actions do nothing.
    void setSessionWidgets(const MonitoringTabWidgets& widgets);

    // Gives the model the sessions (`setList` replaces the model's list) and
    // keeps the picked session selected wherever it moved; a session that
    // went away leaves nothing selected, so that no action reaches a session
    // the administrator did not pick.
    void refill(const std::function<void()>& setList);
    // Session end: the details of the last session go (the page empties its
    // model).
    void clear();

    // The model index of the list's current row; invalid without one.
    QModelIndex currentSourceIndex() const;
    std::optional<MonitoredSession> currentSession() const;

    QTimer* sessionsTimer() const { return m_sessionsTimer; }
    QTimer* overviewTimer() const { return m_overviewTimer; }

public slots:
    // Starts the timer of the shown tab (after one refresh) and stops the
    // other; both stop on another tab, another page or without a session.
    void currentTabChanged(int index);
    void stopTimers();
    // The Overview's button to the list: refreshed, then shown.
    void showSessions();

    // The details follow the list's current row (the index is not read).
    void sessionSelected(const QModelIndex& index = QModelIndex());
    void contextMenu(const QPoint& pos);
    void disconnectSession();
    void disconnectUser();
    void sendAdminMessage();

private:
    void setUpSessionList();
    QAction* makeAction(const QString& text, const QString& name, void (MonitoringTabs::*slot)());
    void showTarget(const MonitoredSession& session);

    PageHost& m_host;
    MonitoringTabWidgets m_widgets;
    QAbstractItemModel* m_model = nullptr;
    int m_sortRole;
    QSortFilterProxyModel* m_proxy = nullptr;
    MonitoringSource m_source;

    // The id column; its least width follows the screen (set at each refill).
    NarrowColumnFit m_idColumnFit{0, 0};

    QTimer* m_sessionsTimer = nullptr;
    QTimer* m_overviewTimer = nullptr;
    bool m_overviewTimerRunning = false;

    QAction* m_disconnectSessionAction = nullptr;
    QAction* m_disconnectUserAction = nullptr;
    QAction* m_sendAdminMessageAction = nullptr;
};

} // namespace veltrano::gui
