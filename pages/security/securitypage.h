#pragma once

// The security page (page 4 of the main stack): IP deny and allow lists,
// GeoIP, brute-force protection, blocked clients, logon hours, ACME.

#include "Page.h"

namespace veltrano::gui::security {

class SecurityPage : public veltrano::gui::Page
{
    Q_OBJECT

public:
    SecurityPage(PageHost& host, QObject* parent);
    ~SecurityPage() override;

    // Fillers: the window forwards the application context's calls here.
    void rdsecUpdateConfig(bool statusOnly);
    void rdsecUpdateDenyIpRangeList();
    void rdsecUpdateAllowIpRangeList();
    void rdsecUpdateBFPBlockedClientsList();
};

} // namespace veltrano::gui::security
