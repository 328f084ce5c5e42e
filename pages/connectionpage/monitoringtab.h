#pragma once

// The Monitoring tab the RD Gateway and the RD Web Client pages share: the
// list of the sessions the server reports, refilled in place with the
// administrator's sort and picked session kept, and the row being read kept
// in its place in the view; the details of the picked session; the context
// menu that disconnects the session or its user or sends a message into it;
// and the refresh timer, which runs only while the tab is on the screen in a
// live session. The list is asked for while the tab is on the screen only:
// a tab built but not shown asks nothing.
// Its form (monitoringtab.ui) is one for both pages; each page passes the
// names its objects bear on it and its service (MonitoringSource): the tab
// owns the table of sessions and refills it, the source fetches the rows,
// reads the session of a row and acts on it. A page creates the tab as
// MonitoringTabOf<its connection table>.

#include "AppContextQuorvaneAdmin.h"
#include "PollTimer.h"
#include "sharedtab.h"
#include "monitoringsource.h"
#include "columnfit.h"

#include <QTimer>

#include <cstddef>
#include <memory>
#include <optional>

class QAbstractItemModel;
class QAction;
class QLabel;
class QPoint;

namespace Ui {
class MonitoringTab;
}

namespace veltrano::gui {

class MonitoringTab : public SharedTab
{
    Q_OBJECT

public:
    // Refresh period of the list.
    static constexpr int kRefreshInterval = 2000;

    ~MonitoringTab() override;

    // Filler: asks the server for the list and shows it (built tab only; a
    // tab built later asks when it is shown).
    void updateSessions();
    // The same while the tab is on the screen only: what a load or Refresh
    // asks for, which leaves the lists nobody looks at alone.
    void updateSessionsIfShown();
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

private slots:
    // The details follow the selected row (the index is not read).
    void sessionSelected(const QModelIndex& index = QModelIndex());
    void contextMenu(const QPoint& pos);
    void disconnectSession();
    void disconnectUser();
    void sendAdminMessage();

protected:
    MonitoringTab(PageHost& host, TabObjectNames names, MonitoringService service, QWidget* parent);

    void build() override;
    // Gives the table the sessions (`setList` replaces its list) and keeps
    // the picked session selected wherever it moved; a session that went
    // away leaves nothing selected, so that no action reaches a session the
    // administrator did not pick. The row the administrator reads stays
    // where the view showed it: the current row while any of it is in view,
    // else the first row shown whole (or, where it went, the next one that
    // stays); the scroll position only where no row in view stays.
    void refill(const std::function<void()>& setList);

    // The table of sessions, its rows and its fetch (MonitoringTabOf).
    virtual QAbstractItemModel* sessionTable() const = 0;
    virtual std::optional<MonitoredSession> sessionAt(const QModelIndex& source) const = 0;
    virtual QVariant keyAt(const QModelIndex& source) const = 0;
    // How the session of a row is carried; false where the service does not
    // tell.
    virtual bool hasConnectionType() const = 0;
    virtual QString connectionTypeAt(const QModelIndex& source) const = 0;
    virtual void fetchSessions() = 0;
    virtual void clearSessions() = 0;

private:
    QAction* makeAction(const QString& text, const QString& name, void (MonitoringTab::*slot)());
    void showTarget(const MonitoredSession& session);
    QList<QLabel*> detailLabels() const;

    std::unique_ptr<Ui::MonitoringTab> m_ui;
    MonitoringService m_service;
    // The table of sessions as the view shows it, once the tab is built.
    QAbstractItemModel* m_table = nullptr;

    // The id column; its least width follows the screen (set at each refill).
    NarrowColumnFit m_idColumnFit{0, 0};

    veltrano::kmqquorvane::PollTimer m_timer;

    QAction* m_disconnectSessionAction = nullptr;
    QAction* m_disconnectUserAction = nullptr;
    QAction* m_sendAdminMessageAction = nullptr;
};

// The Monitoring tab of a service whose sessions are the rows of `Model`
// (a QSelfSortingModel of its connection table), which the tab owns.
template <typename Model>
class MonitoringTabOf final : public MonitoringTab
{
public:
    using Item = typename Model::Item;
    using List = typename Model::List;

    MonitoringTabOf(PageHost& host, TabObjectNames names, MonitoringSource<Model> source, QWidget* parent = nullptr)
        : MonitoringTab(host, names, source, parent)
        , m_source(std::move(source))
        , m_model(new Model(this))
    {
    }

    using Refill = typename MonitoringSource<Model>::Refill;
    using Refilled = typename MonitoringSource<Model>::Refilled;

    // Shows the rows of a refresh (sessionRefill().refill(answer, shown())),
    // as a tick does with what the server answered.
    void showRefilled(Refilled sessions)
    {
        refill([this, &sessions] {
            auto previous = m_model->refill(std::move(sessions));
            if (!previous.isEmpty())
                context()->retire(std::move(previous));
        });
    }

    // The sessions the tab knows across refreshes, and those it shows.
    Refill& sessionRefill() { return m_refill; }
    const List& shown() const { return m_model->list(); }

    // The session of the selected row, or null.
    Item currentItem() const { return m_model->itemAt(currentSourceIndex()); }

protected:
    QAbstractItemModel* sessionTable() const override { return m_model; }
    std::optional<MonitoredSession> sessionAt(const QModelIndex& source) const override
    {
        if (const Item item = m_model->itemAt(source))
            return m_source.session(item);
        return std::nullopt;
    }
    QVariant keyAt(const QModelIndex& source) const override
    {
        const Item item = m_model->itemAt(source);
        return item ? m_source.key(item) : QVariant();
    }
    bool hasConnectionType() const override { return bool(m_source.connectionType); }
    QString connectionTypeAt(const QModelIndex& source) const override
    {
        const Item item = m_model->itemAt(source);
        return item && m_source.connectionType ? m_source.connectionType(item) : QString();
    }
    void fetchSessions() override { showRefilled(m_source.fetch(m_refill, m_model->list())); }
    void clearSessions() override
    {
        m_model->setList({});
        m_refill.clear();
    }

private:
    MonitoringSource<Model> m_source;
    Model* m_model;
    Refill m_refill;
};

} // namespace veltrano::gui
