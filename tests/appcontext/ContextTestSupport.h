/*
 * Moves a program's settings to a temporary directory, takes the application context to a
 * logged-on session, and records what the context asks of its main window. connectAndLogon drives
 * the one context instance step by step and stops at the first failure. The window double turns
 * each interface call into text in one list, so a test can compare names, arguments and order, and
 * optional hooks run test code in the middle of a call.
 */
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
    // Static, so the directory lasts until the program ends and a second call returns the same
    // path. A plain local would be deleted on return, with the settings paths still pointing at
    // it.
    static QTemporaryDir dir;
    QStandardPaths::setTestModeEnabled(true);
    // QSettings keeps a path per format and scope, so both formats are moved. Objects that already
    // exist keep their old file.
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
    // Trusting is tried once: the second result replaces the first, and the check below judges it.
    // Other outcomes go straight to that check.
    if (result.status == ConnectResult::UntrustedCertificate || result.status == ConnectResult::ChangedCertificate) {
        if (!ctx->trustServerCertificate(result.certificate))
            return false;
        result = ctx->connectServer(host, fixture.port());
    }
    bool noValidAnswer = false;
    // The version is asked only over a connection that came about. noValidAnswer is not read
    // afterwards, so the caller learns only that a step failed. A false return does not disconnect
    // here.
    if (!result || !ctx->checkVersion(noValidAnswer))
        return false;
    const auto account = fixture.server().adminAccount();
    return ctx->logon(QString::fromStdString(account.user), QString::fromStdString(account.domain),
                      QString::fromStdString(account.password));
}

// Flags are recorded as numbers: setConnected(true) becomes "setConnected(1)" and
// setConnected(false) "setConnected(0)". Expected lists must use that form.
class FakeMainWindow : public veltrano::gui::MainWindowInterface {
public:
    explicit FakeMainWindow(bool* destroyed = nullptr)
        : destroyed_(destroyed)
    {
        window_.setObjectName(QStringLiteral("MainWindow"));
    }
    ~FakeMainWindow() override
    {
        // The flag belongs to the test and must outlive this object. It is only set to true here,
        // so the test has to start it at false.
        if (destroyed_)
            *destroyed_ = true;
    }

    // Points to a member, so it is valid only while this object lives, and the receiver must not
    // delete it.
    QWidget* widget() override { return &window_; }
    void setConnected(bool connected) override { note(QStringLiteral("setConnected(%1)").arg(connected)); }
    void setSaveEnabled(bool enabled) override { note(QStringLiteral("setSaveEnabled(%1)").arg(enabled)); }

    void updateServerSettings() override { note(QStringLiteral("updateServerSettings")); }
    void updateWOLEntryList() override { note(QStringLiteral("updateWOLEntryList")); }
    void updateOverview() override
    {
        // Recorded before the hook runs, so calls the hook causes come later in the list. A hook
        // that leads back here has to end the recursion itself.
        note(QStringLiteral("updateOverview"));
        if (onUpdateOverview)
            onUpdateOverview();
    }
    // Runs inside updateOverview (a filler that calls the server itself).
    std::function<void()> onUpdateOverview;
    void updateCertificateInfo() override
    {
        note(QStringLiteral("updateCertificateInfo"));
        if (onUpdateCertificateInfo)
            onUpdateCertificateInfo();
    }
    std::function<void()> onUpdateCertificateInfo;
    void rdauSetTabsVisible(bool visible) override { note(QStringLiteral("rdauSetTabsVisible(%1)").arg(visible)); }
    void detectWarningsErrors() override { note(QStringLiteral("detectWarningsErrors")); }
    void updateWarningsErrors() override { note(QStringLiteral("updateWarningsErrors")); }
    void rdauUpdateConfig() override { note(QStringLiteral("rdauUpdateConfig")); }
    void rdauUpdateUserList() override { note(QStringLiteral("rdauUpdateUserList")); }
    void rdgwUpdateClientPolicyList() override { note(QStringLiteral("rdgwUpdateClientPolicyList")); }
    void rdgwUpdateServerPolicyList() override { note(QStringLiteral("rdgwUpdateServerPolicyList")); }
    void rdgwUpdateServerStatusPage() override { note(QStringLiteral("rdgwUpdateServerStatusPage")); }
    void rdgwUpdateClientStatistics() override { note(QStringLiteral("rdgwUpdateClientStatistics")); }
    void rdgwUpdateConfig() override { note(QStringLiteral("rdgwUpdateConfig")); }
    void rdwaUpdateOverview() override { note(QStringLiteral("rdwaUpdateOverview")); }
    void rdwaUpdateResourceList() override { note(QStringLiteral("rdwaUpdateResourceList")); }
    void rdwaUpdateTerminalServerList() override { note(QStringLiteral("rdwaUpdateTerminalServerList")); }
    void rdwaUpdateGatewayServerList() override { note(QStringLiteral("rdwaUpdateGatewayServerList")); }
    void rdwaUpdateVLWSAgentList() override { note(QStringLiteral("rdwaUpdateVLWSAgentList")); }
    void rdwaUpdateAllowList() override { note(QStringLiteral("rdwaUpdateAllowList")); }
    void rdwaUpdateAllowListButtons() override { note(QStringLiteral("rdwaUpdateAllowListButtons")); }
    void rdwaUpdateWebFeedSettings() override { note(QStringLiteral("rdwaUpdateWebFeedSettings")); }
    void qvumUpdateDomain() override { note(QStringLiteral("qvumUpdateDomain")); }
    void qvumUpdateUserList() override { note(QStringLiteral("qvumUpdateUserList")); }
    void qvumUpdateGroupList() override { note(QStringLiteral("qvumUpdateGroupList")); }
    void rdsecUpdateConfig(bool statusOnly) override { note(QStringLiteral("rdsecUpdateConfig(%1)").arg(statusOnly)); }
    void rdsecUpdateDenyIpRangeList() override { note(QStringLiteral("rdsecUpdateDenyIpRangeList")); }
    void rdsecUpdateAllowIpRangeList() override { note(QStringLiteral("rdsecUpdateAllowIpRangeList")); }
    void rdsecUpdateBFPBlockedClientsList() override { note(QStringLiteral("rdsecUpdateBFPBlockedClientsList")); }
    void rdwcUpdateConfig() override { note(QStringLiteral("rdwcUpdateConfig")); }
    void rdwcUpdateClientPolicyList() override { note(QStringLiteral("rdwcUpdateClientPolicyList")); }
    void rdwcUpdateServerPolicyList() override { note(QStringLiteral("rdwcUpdateServerPolicyList")); }
    void rdwcUpdateServerStatusPage() override { note(QStringLiteral("rdwcUpdateServerStatusPage")); }
    void rdwcUpdateClientStatistics() override { note(QStringLiteral("rdwcUpdateClientStatistics")); }
    void rdwcUpdateCustomIntegrationTokenList() override { note(QStringLiteral("rdwcUpdateCustomIntegrationTokenList")); }

    // Every call of the context, in order.
    void note(const QString& call)
    {
        // Added first, so onNote finds the call as the last entry. For updateOverview the sequence
        // is entry, onNote, onUpdateOverview.
        calls << call;
        if (onNote)
            onNote(call);
    }
    // Runs after each call noted (to see the cache as a filler sees it).
    std::function<void(const QString&)> onNote;

    // Nothing here empties the list; a test interested in one step clears it beforehand.
    QStringList calls;

private:
    // A real widget, so a QApplication must exist before this object is made.
    QWidget window_;
    bool* destroyed_ = nullptr;
};

} // namespace contexttest
