/*
 * Sets the tab up in two steps: the constructor keeps the table of names, and build() later
 * creates the form's widgets and names them. widgets() hands out pointers into that form, so it
 * belongs after build().
 */
#include "monitoringtab.h"

#include "monitoringtab_tabstops.h"

#include "monitoringtabs.h"
#include "ui_monitoringtab.h"


namespace veltrano::gui {

// The table is kept by pointer and read again in build(), so it must live until then and hold at
// least one row.
MonitoringTab::MonitoringTab(PageHost& host, const TabObjectName* names, std::size_t count, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::MonitoringTab>())
    , m_names(names)
    , m_nameCount(count)
{
    // The first row names the tab itself: it carries the page's name before
    // its form is set up.
    setObjectName(QLatin1String(names[0].page));
}

void MonitoringTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops);
    m_connectionType = m_ui->connectionTypeText;
    nameTabObjects(this, m_names, m_nameCount);
}

// Defined here, where Ui::MonitoringTab is a complete type, as the unique_ptr's deleter needs.
MonitoringTab::~MonitoringTab() = default;

MonitoringTabWidgets MonitoringTab::widgets()
{
    MonitoringTabWidgets widgets;
    widgets.monitoringTab = this;
    widgets.list = m_ui->sessionList;
    widgets.details = m_ui->sessionDetailsStack;
    widgets.targetComputer = m_ui->targetComputerText;
    widgets.targetPort = m_ui->targetPortText;
    widgets.sentToServer = m_ui->sentToServerText;
    widgets.sentToClient = m_ui->sentToClientText;
    widgets.connectionType = m_connectionType;
    return widgets;
}

} // namespace veltrano::gui
