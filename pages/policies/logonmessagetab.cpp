#include "logonmessagetab.h"

#include "logonmessagetab_tabstops.h"

#include "messagetabs.h"
#include "ui_logonmessagetab.h"


namespace veltrano::gui {

LogonMessageTab::LogonMessageTab(PageHost& host, const TabObjectName* names, std::size_t count, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::LogonMessageTab>())
    , m_names(names)
    , m_nameCount(count)
{
    // The first row names the tab itself: it carries the page's name before
    // its form is set up.
    setObjectName(QLatin1String(names[0].page));
}

void LogonMessageTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops);
    m_useGateway = m_ui->logonMessageUseGateway;
    m_richEdit = m_ui->logonMessageRichEdit;
    m_plainEdit = m_ui->logonMessagePlainEdit;
    nameTabObjects(this, m_names, m_nameCount);
}

LogonMessageTab::~LogonMessageTab() = default;

void LogonMessageTab::addTo(MessageTabWidgets& widgets) const
{
    widgets.logonEdit = edit();
    widgets.logonPreview = m_ui->logonMessagePreview;
}

QCheckBox* LogonMessageTab::enable() const
{
    return m_ui->logonMessageEnable;
}

QLabel* LogonMessageTab::hint() const
{
    return m_ui->logonMessageHint;
}

QFrame* LogonMessageTab::buttonFrame() const
{
    return m_ui->logonMessageButtonFrame;
}

QPushButton* LogonMessageTab::preview() const
{
    return m_ui->logonMessagePreview;
}

QWidget* LogonMessageTab::edit() const
{
    return m_richEdit ? m_richEdit.data() : m_plainEdit.data();
}

QCheckBox* LogonMessageTab::useGateway() const
{
    return m_useGateway;
}

} // namespace veltrano::gui
