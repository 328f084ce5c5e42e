#pragma once

// The Monitoring tab the RD Gateway and the RD Web Client pages share: the
// list of the sessions the server reports, refilled in place with the
// administrator's sort, scroll position and picked session kept; the
// details of the picked session; the context menu that disconnects the
// session or its user or sends a message into it; and the refresh timer,
// which runs only while the tab is on the screen in a live session. The
// list is asked for while the tab is on the screen only: a tab built but
// not shown asks nothing.
// Its form (monitoringtab.ui) is one for both pages; each page passes the
// names its objects bear on it (a part it gives no name, the connection
// type of the gateway's sessions, is not on its tab) and its kind of
// session (MonitoringSource).

#include "PageTab.h"
#include "monitoringsource.h"
#include "tableviews.h"

#include <QTimer>

#include <cstddef>
#include <memory>

class QAction;
class QLabel;
class QPoint;
class QSortFilterProxyModel;

namespace Ui {
class MonitoringTab;
}

namespace veltrano::gui {

class MonitoringTab : public PageTab
{
    Q_OBJECT

public:
    // Refresh period of the list.
    static constexpr int kRefreshInterval = 2000;

    MonitoringTab(PageHost& host, const TabObjectName* names, std::size_t count, MonitoringSource source,
                  QWidget* parent = nullptr);
    template <std::size_t N>
    MonitoringTab(PageHost& host, const TabObjectName (&names)[N], MonitoringSource source, QWidget* parent = nullptr)
        : MonitoringTab(host, names, N, std::move(source), parent)
    {
    }
    ~MonitoringTab() override;

    // Filler: asks the server for the list and shows it (built tab only; a
    // tab built later asks when it is shown).
    void updateSessions();
    // The same while the tab is on the screen only: what a load or Refresh
    // asks for, which leaves the lists nobody looks at alone.
    void updateSessionsIfShown();
    // Gives the model the sessions (`setList` replaces the model's list) and
    // keeps the picked session selected wherever it moved; a session that
    // went away leaves nothing selected, so that no action reaches a session
    // the administrator did not pick.
    void refill(const std::function<void()>& setList);
    void sessionEnded() override;

    // The model index of the selected row; invalid without one.
    QModelIndex currentSourceIndex() const;
    std::optional<MonitoredSession> currentSession() const;

    QTimer* sessionsTimer() { return &m_timer; }
    const QTimer* sessionsTimer() const { return &m_timer; }

public slots:
    // The current tab or page changed: on the screen, the list is asked for
    // at once and then on every tick; otherwise the timer stops.
    void currentTabChanged();
    void stopTimer();
    // Shows the tab (which asks for the list).
    void showSessions();

    // The details follow the selected row (the index is not read).
    void sessionSelected(const QModelIndex& index = QModelIndex());
    void contextMenu(const QPoint& pos);
    void disconnectSession();
    void disconnectUser();
    void sendAdminMessage();

protected:
    void build() override;

private:
    QAction* makeAction(const QString& text, const QString& name, void (MonitoringTab::*slot)());
    void showTarget(const MonitoredSession& session);
    QList<QLabel*> detailLabels() const;

    std::unique_ptr<Ui::MonitoringTab> m_ui;
    // The names of the page's objects, given to the form's when it is built.
    const TabObjectName* m_names;
    std::size_t m_nameCount;
    MonitoringSource m_source;
    QSortFilterProxyModel* m_proxy = nullptr;
    // Null on a page without a connection type.
    QLabel* m_connectionType = nullptr;

    // The id column; its least width follows the screen (set at each refill).
    NarrowColumnFit m_idColumnFit{0, 0};

    QTimer m_timer;

    QAction* m_disconnectSessionAction = nullptr;
    QAction* m_disconnectUserAction = nullptr;
    QAction* m_sendAdminMessageAction = nullptr;
};

} // namespace veltrano::gui
