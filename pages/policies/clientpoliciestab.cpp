#include "clientpoliciestab.h"

#include "clientpoliciestab_tabstops.h"

#include "policytabs.h"
#include "ui_clientpoliciestab.h"


namespace veltrano::gui {

ClientPoliciesTab::ClientPoliciesTab(PageHost& host, const TabObjectName* names, std::size_t count, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::ClientPoliciesTab>())
    , m_names(names)
    , m_nameCount(count)
{
    // The first row names the tab itself: it carries the page's name before
    // its form is set up.
    setObjectName(QLatin1String(names[0].page));
}

void ClientPoliciesTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops);
    m_useGateway = m_ui->clientPoliciesUseGateway;
    nameTabObjects(this, m_names, m_nameCount);
}

ClientPoliciesTab::~ClientPoliciesTab() = default;

void ClientPoliciesTab::addTo(PolicyTabWidgets& widgets) const
{
    widgets.clientList = m_ui->clientPolicyList;
    widgets.clientSummary = m_ui->clientPolicySummary;
    widgets.createClient = m_ui->createClientPolicyButton;
}

QTableView* ClientPoliciesTab::list() const
{
    return m_ui->clientPolicyList;
}

QTextBrowser* ClientPoliciesTab::summary() const
{
    return m_ui->clientPolicySummary;
}

QPushButton* ClientPoliciesTab::createButton() const
{
    return m_ui->createClientPolicyButton;
}

QCheckBox* ClientPoliciesTab::useGateway() const
{
    return m_useGateway;
}

} // namespace veltrano::gui
