#include "securitypage.h"

namespace veltrano::gui::security {

SecurityPage::SecurityPage(PageHost& host, QObject* parent)
    : Page(host, parent)
{
}

SecurityPage::~SecurityPage() = default;

void SecurityPage::rdsecUpdateConfig(bool)
{
}

void SecurityPage::rdsecUpdateDenyIpRangeList()
{
}

void SecurityPage::rdsecUpdateAllowIpRangeList()
{
}

void SecurityPage::rdsecUpdateBFPBlockedClientsList()
{
}

} // namespace veltrano::gui::security
