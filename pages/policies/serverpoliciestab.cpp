#include "serverpoliciestab.h"

#include "serverpoliciestab_tabstops.h"

#include "policytabs.h"
#include "ui_serverpoliciestab.h"


namespace veltrano::gui {

ServerPoliciesTab::ServerPoliciesTab(PageHost& host, const TabObjectName* names, std::size_t count, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::ServerPoliciesTab>())
    , m_names(names)
    , m_nameCount(count)
{
    // The first row names the tab itself: it carries the page's name before
    // its form is set up.
    setObjectName(QLatin1String(names[0].page));
}

void ServerPoliciesTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops);
    m_useGateway = m_ui->serverPoliciesUseGateway;
    nameTabObjects(this, m_names, m_nameCount);
}

ServerPoliciesTab::~ServerPoliciesTab() = default;

void ServerPoliciesTab::addTo(PolicyTabWidgets& widgets) const
{
    widgets.serverList = m_ui->serverPolicyList;
    widgets.createServer = m_ui->createServerPolicyButton;
    widgets.serverDetails = m_ui->serverPolicyDetails;
    widgets.serverUserGroups = m_ui->userGroupList;
    widgets.serverStatus = m_ui->statusText;
    widgets.serverDescription = m_ui->descriptionText;
    widgets.serverPorts = m_ui->portsText;
    widgets.serverAddresses = m_ui->addressesText;
}

QTableView* ServerPoliciesTab::list() const
{
    return m_ui->serverPolicyList;
}

QFrame* ServerPoliciesTab::details() const
{
    return m_ui->serverPolicyDetails;
}

QPushButton* ServerPoliciesTab::createButton() const
{
    return m_ui->createServerPolicyButton;
}

QFormLayout* ServerPoliciesTab::fieldsLayout() const
{
    return m_ui->serverPolicyFieldsLayout;
}

QCheckBox* ServerPoliciesTab::useGateway() const
{
    return m_useGateway;
}

} // namespace veltrano::gui
