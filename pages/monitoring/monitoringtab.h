#pragma once

// The Monitoring tab the RD Gateway and the RD Web Client pages share: the
// list of the sessions the server reports and the details of the current
// one. Its form (monitoringtab.ui) is one for both pages; each page passes
// the names its objects bear on it, and a part it gives no name (the connection
// type of the gateway's sessions) is not on its tab. MonitoringTabs drives
// its widgets.

#include "PageTab.h"

#include <QPointer>

#include <cstddef>
#include <memory>

class QLabel;
class QStackedWidget;
class QTableView;

namespace Ui {
class MonitoringTab;
}

namespace veltrano::gui {

struct MonitoringTabWidgets;

class MonitoringTab : public PageTab
{
    Q_OBJECT

public:
    MonitoringTab(PageHost& host, const TabObjectName* names, std::size_t count, QWidget* parent = nullptr);
    template <std::size_t N>
    MonitoringTab(PageHost& host, const TabObjectName (&names)[N], QWidget* parent = nullptr)
        : MonitoringTab(host, names, N, parent)
    {
    }
    ~MonitoringTab() override;

    // The tab's widgets as MonitoringTabs takes them (its tab widget and
    // overview stay the page's to add).
    MonitoringTabWidgets widgets();

protected:
    void build() override;

private:
    std::unique_ptr<Ui::MonitoringTab> m_ui;
    // The names of the page's objects, given to the form's when it is built.
    const TabObjectName* m_names;
    std::size_t m_nameCount;
    // Null on a page without a connection type.
    QPointer<QLabel> m_connectionType;
};

} // namespace veltrano::gui
