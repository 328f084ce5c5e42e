#pragma once

// The Overview tab the RD Gateway and the RD Web Client pages share: the
// counters of the connections and policies the server reports, and the
// buttons to the monitoring and the policy tabs. While the tab is on the
// screen the counters are asked for at once and then every 2000 ms; a
// second activation while the timer runs leaves its period alone.
// Its form (connectionoverviewtab.ui) is one for both pages; each page's overview
// class passes the names its objects bear on it, the texts that differ and
// where its counters come from (OverviewSource).

#include "PollTimer.h"
#include "sharedtab.h"

#include <QMargins>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class ConnectionOverviewTab;
}

namespace veltrano::gui {

// The counters of one answer of the server.
struct OverviewCounts {
    quint32 connections = 0;
    quint32 users = 0;
    quint32 resources = 0;
    quint32 clientPolicies = 0;
    quint32 serverPolicies = 0;
};

struct OverviewSource {
    // Asks the server; none when it answered nothing.
    std::function<std::optional<OverviewCounts>()> fetch;
    // The page's own policies in use (true) or the gateway's (false), which
    // the policy rows then name; unset on a page without the switch, none
    // without a configuration.
    std::function<std::optional<bool>()> ownClientPolicies;
    std::function<std::optional<bool>()> ownServerPolicies;
    // Names the timer ("rdgw" gives "rdgwServerStatusTimer").
    QString prefix;
    // The title and the third counter's label, where the page's differ
    // from the form's; the margins of the tab's layout, where the page
    // sets them.
    QString title;
    QString resourcesLabel;
    std::optional<QMargins> margins;
};

class ConnectionOverviewTab : public SharedTab
{
    Q_OBJECT

public:
    static constexpr int kRefreshInterval = 2000;

    ConnectionOverviewTab(PageHost& host, TabObjectNames names, OverviewSource source, QWidget* parent = nullptr);
    ~ConnectionOverviewTab() override;

    // Filler: asks the server for the counters and shows them (built tab
    // only; a tab built later asks when it is shown).
    void updateCounters();
    // The same while the tab is on the screen only: what a load or Refresh
    // asks for, which leaves counters nobody looks at alone.
    void updateCountersIfShown();
    void sessionEnded() override;

    QTimer* timer() { return &m_timer; }
    const QTimer* timer() const { return &m_timer; }

public slots:
    // The current tab or page changed: on the screen, the counters are asked
    // for at once and the timer runs; otherwise it stops.
    void currentTabChanged();
    void stopTimer();

signals:
    // The three buttons.
    void showSessions();
    void showClientPolicies();
    void showServerPolicies();

protected:
    void build() override;

private:
    // The policy rows' and buttons' names: the page's own policies or the
    // gateway's, as the configuration says.
    void updatePolicyNames();

    std::unique_ptr<Ui::ConnectionOverviewTab> m_ui;
    OverviewSource m_source;
    veltrano::kmqquorvane::PollTimer m_timer;
    bool m_timerRunning = false;
};

} // namespace veltrano::gui
