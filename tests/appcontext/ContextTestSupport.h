#pragma once

#include <functional>

// Shared pieces of the application-context tests: a recording stand-in for the
// main window, and settings kept away from the user's own.

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "StandinTestSupport.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

namespace contexttest {

// Call before the first QSettings or context use of a test program.
inline QString isolateSettings()
{
    static QTemporaryDir dir;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    return dir.path();
}

// Connects the context to the fixture's stand-in (trusting its certificate
// when asked), checks the version and logs on with the stand-in's account.
inline bool connectAndLogon(quorvane::testsupport::StandinFixture& fixture)
{
    using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
    using veltrano::kmqquorvane::ConnectResult;
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    const QString host = QString::fromStdString(fixture.host());
    ConnectResult result = ctx->connectServer(host, fixture.port());
    if (result.status == ConnectResult::UntrustedCertificate || result.status == ConnectResult::ChangedCertificate) {
        if (!ctx->trustServerCertificate(result.certificate))
            return false;
        result = ctx->connectServer(host, fixture.port());
    }
    bool noValidAnswer = false;
    if (!result || !ctx->checkVersion(noValidAnswer))
        return false;
    const auto account = fixture.server().adminAccount();
    return ctx->logon(QString::fromStdString(account.user), QString::fromStdString(account.domain),
                      QString::fromStdString(account.password));
}

class FakeMainWindow : public veltrano::gui::MainWindowInterface {
public:
    explicit FakeMainWindow(bool* destroyed = nullptr)
        : destroyed_(destroyed)
    {
        window_.setObjectName(QStringLiteral("MainWindow"));
    }
    ~FakeMainWindow() override
    {
        if (destroyed_)
            *destroyed_ = true;
    }

    QWidget* widget() override { return &window_; }
    void setConnected(bool connected) override { calls << QStringLiteral("setConnected(%1)").arg(connected); }
    void setSaveEnabled(bool enabled) override { calls << QStringLiteral("setSaveEnabled(%1)").arg(enabled); }

    void updateServerSettings() override { calls << QStringLiteral("updateServerSettings"); }
    void updateWOLEntryList() override { calls << QStringLiteral("updateWOLEntryList"); }
    void updateOverview() override
    {
        calls << QStringLiteral("updateOverview");
        if (onUpdateOverview)
            onUpdateOverview();
    }
    // Runs inside updateOverview (a filler that calls the server itself).
    std::function<void()> onUpdateOverview;
    void updateCertificateInfo() override
    {
        calls << QStringLiteral("updateCertificateInfo");
        if (onUpdateCertificateInfo)
            onUpdateCertificateInfo();
    }
    std::function<void()> onUpdateCertificateInfo;
    void rdauSetTabsVisible(bool visible) override { calls << QStringLiteral("rdauSetTabsVisible(%1)").arg(visible); }
    void detectWarningsErrors() override { calls << QStringLiteral("detectWarningsErrors"); }
    void updateWarningsErrors() override { calls << QStringLiteral("updateWarningsErrors"); }
    void rdauUpdateConfig() override { calls << QStringLiteral("rdauUpdateConfig"); }
    void rdauUpdateUserList() override { calls << QStringLiteral("rdauUpdateUserList"); }
    void rdgwUpdateClientPolicyList() override { calls << QStringLiteral("rdgwUpdateClientPolicyList"); }
    void rdgwUpdateServerPolicyList() override { calls << QStringLiteral("rdgwUpdateServerPolicyList"); }
    void rdgwUpdateServerStatusPage() override { calls << QStringLiteral("rdgwUpdateServerStatusPage"); }
    void rdgwUpdateClientStatistics() override { calls << QStringLiteral("rdgwUpdateClientStatistics"); }
    void rdgwUpdateConfig() override { calls << QStringLiteral("rdgwUpdateConfig"); }
    void rdwaUpdateOverview() override { calls << QStringLiteral("rdwaUpdateOverview"); }
    void rdwaUpdateResourceList() override { calls << QStringLiteral("rdwaUpdateResourceList"); }
    void rdwaUpdateTerminalServerList() override { calls << QStringLiteral("rdwaUpdateTerminalServerList"); }
    void rdwaUpdateGatewayServerList() override { calls << QStringLiteral("rdwaUpdateGatewayServerList"); }
    void rdwaUpdateVLWSAgentList() override { calls << QStringLiteral("rdwaUpdateVLWSAgentList"); }
    void rdwaUpdateAllowList() override { calls << QStringLiteral("rdwaUpdateAllowList"); }
    void rdwaUpdateAllowListButtons() override { calls << QStringLiteral("rdwaUpdateAllowListButtons"); }
    void rdwaUpdateWebFeedSettings() override { calls << QStringLiteral("rdwaUpdateWebFeedSettings"); }
    void qvumUpdateDomain() override { calls << QStringLiteral("qvumUpdateDomain"); }
    void qvumUpdateUserList() override { calls << QStringLiteral("qvumUpdateUserList"); }
    void qvumUpdateGroupList() override { calls << QStringLiteral("qvumUpdateGroupList"); }
    void rdsecUpdateConfig(bool statusOnly) override { calls << QStringLiteral("rdsecUpdateConfig(%1)").arg(statusOnly); }
    void rdsecUpdateDenyIpRangeList() override { calls << QStringLiteral("rdsecUpdateDenyIpRangeList"); }
    void rdsecUpdateAllowIpRangeList() override { calls << QStringLiteral("rdsecUpdateAllowIpRangeList"); }
    void rdsecUpdateBFPBlockedClientsList() override { calls << QStringLiteral("rdsecUpdateBFPBlockedClientsList"); }
    void rdwcUpdateConfig() override { calls << QStringLiteral("rdwcUpdateConfig"); }
    void rdwcUpdateClientPolicyList() override { calls << QStringLiteral("rdwcUpdateClientPolicyList"); }
    void rdwcUpdateServerPolicyList() override { calls << QStringLiteral("rdwcUpdateServerPolicyList"); }
    void rdwcUpdateServerStatusPage() override { calls << QStringLiteral("rdwcUpdateServerStatusPage"); }
    void rdwcUpdateClientStatistics() override { calls << QStringLiteral("rdwcUpdateClientStatistics"); }
    void rdwcUpdateCustomIntegrationTokenList() override { calls << QStringLiteral("rdwcUpdateCustomIntegrationTokenList"); }

    QStringList calls;

private:
    QWidget window_;
    bool* destroyed_ = nullptr;
};

} // namespace contexttest
