#include "systemmessagetab.h"

#include "systemmessagetab_tabstops.h"

#include "messagetabs.h"
#include "ui_systemmessagetab.h"


namespace veltrano::gui {

SystemMessageTab::SystemMessageTab(PageHost& host, const TabObjectName* names, std::size_t count, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::SystemMessageTab>())
    , m_names(names)
    , m_nameCount(count)
{
    // The first row names the tab itself: it carries the page's name before
    // its form is set up.
    setObjectName(QLatin1String(names[0].page));
}

void SystemMessageTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops);
    m_useGateway = m_ui->systemMessageUseGateway;
    nameTabObjects(this, m_names, m_nameCount);
}

SystemMessageTab::~SystemMessageTab() = default;

void SystemMessageTab::addTo(MessageTabWidgets& widgets) const
{
    widgets.systemEdit = m_ui->systemMessageEdit;
    widgets.startDate = m_ui->startDate;
    widgets.startTime = m_ui->startTime;
    widgets.endDate = m_ui->endDate;
    widgets.endTime = m_ui->endTime;
    widgets.endLabel = m_ui->endLabel;
    widgets.warning = m_ui->warningLabel;
    widgets.systemPreview = m_ui->systemMessagePreview;
}

QCheckBox* SystemMessageTab::enable() const
{
    return m_ui->systemMessageEnable;
}

QLabel* SystemMessageTab::hint() const
{
    return m_ui->systemMessageHint;
}

QTextEdit* SystemMessageTab::edit() const
{
    return m_ui->systemMessageEdit;
}

QFrame* SystemMessageTab::period() const
{
    return m_ui->periodFrame;
}

QPushButton* SystemMessageTab::preview() const
{
    return m_ui->systemMessagePreview;
}

QCheckBox* SystemMessageTab::useGateway() const
{
    return m_useGateway;
}

} // namespace veltrano::gui
