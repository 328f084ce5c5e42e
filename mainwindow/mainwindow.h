#pragma once

// The console's one top-level window: the form with its six pages, the side
// bar, the menus, the session from connect through load, edit, save and
// refresh to disconnect, navigation, the overview, the warnings and the
// server settings page.
//
// Every page slot of the console is a member of this class. A page of
// another area lives in a file of its own (mainwindow/<page>.cpp, or its
// area folder) that defines its MainWindow:: members, and declares them in
// one commented block of its own below. It plugs into the frame at these
// places:
//   - its set-up init<Area>Tab() in the constructor (mainwindow.cpp), in
//     the page order server, gateway, web access, user management,
//     two-factor, security, web client;
//   - registerPage() from its set-up, naming the slot of its side-bar entry
//     and the stop of its refresh timers;
//   - its fillers, which override those of MainWindowInterface: the
//     application context runs them after each load, area by area
//     (AppContextQuorvaneAdmin::loadAllAreas);
//   - its release in the destructor (mainwindow.cpp).

#include "MainWindowInterface.h"
#include "MainWindowRoute.h"
#include "PageHost.h"
#include "updatechecker.h" // held by value: the release check

#include <QItemSelection>
#include <QMainWindow>
#include <QMap>
#include <QString>

class QAction;
class QCloseEvent;
class QMenu;
class QModelIndex;
class QMouseEvent;
class QPushButton;
class QTimer;
class Ui_MainWindow;

namespace veltrano::data {
class QWarningErrorModel;
class QWarningErrorModelCustomDelegate;
} // namespace veltrano::data

namespace veltrano::kmqquorvane {
class AppContextQuorvaneAdmin;
}

namespace veltrano::gui {
class Page;
class RejectedInput;
namespace gateway {
class GatewayPage;
}
namespace webaccess {
class WebAccessPage;
}
namespace usermanagement {
class UserManagementPage;
}
namespace security {
class SecurityPage;
}
namespace webclient {
class WebClientPage;
}
} // namespace veltrano::gui

namespace veltrano::gui {

// The question asked before an action that makes the server restart; true
// only when the administrator chose OK.
bool confirmServerRestart();

// The program's version, four dot-separated numbers.
QString programVersion();

class MainWindow : public QMainWindow, public MainWindowInterface, public PageHost
{
    Q_OBJECT

public:
    // Indexes of the side-bar entries, which are also the pages of the main
    // stack.
    enum SideBarIndex {
        ServerPage = 0,
        GatewayPage = 1,
        WebAccessPage = 2,
        UsersPage = 3,
        BastorinPage = 4,
        WebClientPage = 5,
        PageCount = 6,
    };

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- what the application context calls -------------------------------
    QWidget* widget() override { return this; }
    void setConnected(bool connected) override;
    // The enabled state of Save is the window's one record of unsaved
    // changes.
    void setSaveEnabled(bool enabled) override;
    void updateServerSettings() override;
    void updateOverview() override;
    void updateWarningsErrors() override;
    void rdauSetTabsVisible(bool visible) override;

    // ---- navigation ---------------------------------------------------------
    // Opens the side-bar entry, page and tab of a route; false for a value
    // that names no tab.
    bool switchToPage(veltrano::gui::MainWindowRoute route) override;
    // Caption of a route ("switch to Server/Settings"), empty when unknown.
    QString routeText(veltrano::gui::MainWindowRoute route) const { return m_routeTexts.value(route); }

    // The whole logon from the values of the connect dialog: connection
    // (with the certificate trust prompt), version check and logon; then the
    // load and the connected window. Shows the reason of a failure; true when
    // the window ends up connected.
    bool connectToServer(const QString& host, int port, const QString& account, const QString& password);

    // A page of the main stack tells the frame the slot of its side-bar entry
    // (connected to the entry's toggled signal and used by switchToPage) and
    // the stop of its refresh timers (run when the session ends). Either may
    // be null.
    using PageActivation = void (MainWindow::*)(bool);
    using PageTimerStop = void (MainWindow::*)();
    void registerPage(SideBarIndex index, PageActivation activate, PageTimerStop stopTimers);
    // A page object of the window (a child of it): its timers stop when the
    // session ends, it hears of sessions starting and ending and may veto a
    // save. With a side-bar index, the entry's toggle activates it.
    void addPage(Page* page, int sideBarIndex = -1);
    // Every page object, in the order added.
    const QList<Page*>& pages() const { return m_pages; }

    // ---- what the pages see of the window (PageHost) -------------------------
    Ui_MainWindow* form() const override { return ui; }
    QWidget* dialogParent() override { return this; }
    MainWindowInterface& fillers() override { return *this; }
    // Save from the context's change detection and the rejected input.
    void updateSaveEnabled() override;
    RejectedInput& rejectedInput() override { return *m_rejectedInput; }

    // ---- fillers of the area pages (pagefillers.cpp) --------------------------
    void rdgwUpdateClientPolicyList() override;
    void rdgwUpdateServerPolicyList() override;
    void rdgwUpdateServerStatusPage() override;
    void rdgwUpdateClientStatistics() override;
    void rdgwUpdateConfig() override;
    void rdwaUpdateOverview() override;
    void rdwaUpdateResourceList() override;
    void rdwaUpdateTerminalServerList() override;
    void rdwaUpdateGatewayServerList() override;
    void rdwaUpdateVLWSAgentList() override;
    void rdwaUpdateAllowList() override;
    void rdwaUpdateAllowListButtons() override;
    void rdwaUpdateWebFeedSettings() override;
    void qvumUpdateDomain() override;
    void qvumUpdateUserList() override;
    void qvumUpdateGroupList() override;
    void rdsecUpdateConfig(bool statusOnly) override;
    void rdsecUpdateDenyIpRangeList() override;
    void rdsecUpdateAllowIpRangeList() override;
    void rdsecUpdateBFPBlockedClientsList() override;
    void rdwcUpdateConfig() override;
    void rdwcUpdateClientPolicyList() override;
    void rdwcUpdateServerPolicyList() override;
    void rdwcUpdateServerStatusPage() override;
    void rdwcUpdateClientStatistics() override;
    void rdwcUpdateCustomIntegrationTokenList() override;

public slots:
    void flashCopied(QPushButton* p_pushButton) override;
    // Has the context derive the warnings from the loaded configuration;
    // updateWarningsErrors shows them.
    void detectWarningsErrors() override;

    // ---- frame ----------------------------------------------------------------
    void exit();
    void website();
    void onlineManual();
    void activateServer(bool p_checked);
    void activateOverview(bool p_checked);

    // ---- session ----------------------------------------------------------------
    void connect();
    void disconnect();
    void checkConnection();
    void updatedLeftMenu(bool p_shown);

    // ---- loading and saving -----------------------------------------------------
    void loadFullConfig();
    void refresh();
    void save();
    void checkPort();

    // ---- navigation -------------------------------------------------------------
    void gotoSettingsPushedSpecific(const QModelIndex& p_index);
    void gotoSettingsPushed();
    void switchToUpdateInfo(QMouseEvent* p_event);
    void switchToWarningError(QMouseEvent* p_event);

    // ---- warnings and errors ----------------------------------------------------
    void selectionChangedWarningError(const QItemSelection& p_selection, const QItemSelection& p_deselected);

    // ---- server settings page ---------------------------------------------------
    void portChanged(const QString& p_text);
    void shaChanged(const QString& p_text);
    void shaGenerate();
    void overwriteHostnameChanged(const QString& p_text);
    void gatewayCheckbox(int p_state);
    void webAccessCheckbox(int p_state);
    void rdWebClientCheckbox(int p_state);
    void tlsv10CheckBox(int p_state);
    void tlsv11CheckBox(int p_state);
    void tlsv12CheckBox(int p_state);
    void tlsv13CheckBox(int p_state);
    void webLogonCheckboxCustom(int p_state);
    void weLogonCustomAppPathChanged(const QString& p_text);
    void updateWebLogonCustom();
    void webAccessCheckboxCustom(int p_state);
    void webAccessCustomAppPathChanged(const QString& p_text);
    void updateWebAccessCustom();

    // ---- certificate tab of the server page (certificatepage.cpp) ---------------
public:
    // The summary of the server's certificate, the web-feed addresses and the
    // enabled state of upload and self-signed creation.
    void updateCertificateInfo() override;
public slots:
    void showDetailCertificate();
    void downloadCertificate();
    void createSelfsignedCert();
    void uploadCertificate();
private:
    void initCertificateTab();
    // Trusts, for this server, the certificate downloaded over the session
    // after the console installed it.
    void adoptInstalledCertificate(const QByteArray& pem);

    // ---- Wake-on-LAN tab of the server page (wolpage.cpp) -----------------------
public:
    // Refills the entry view from the cache, keeping the selected row
    // positions.
    void updateWOLEntryList() override;
public slots:
    void enabledWOL(bool p_enabled);
    void checkboxWOL(int p_state);
    void selectionChangedWOLEntry(const QItemSelection& p_selection, const QItemSelection& p_deselected);
    void contextMenuWOLEntries(const QPoint& p_widgetXY);
    void createNewWOLEntry();
    void editWOLEntry();
    void editWOLEntrySpecific(const QModelIndex& p_index);
    void deleteWOLEntry();
    void importWOL();
    void proxiesWOL();
private:
    struct WolPage;  // the tab's models and context actions
    void initWOLTab();
    // The switch from the loaded configuration (called by
    // updateServerSettings).
    void updateWOLSwitch();
    void wolRelease();
    WolPage* m_wol = nullptr;

    // ---- release check, update notice, about box (updatenotice.cpp, aboutmenu.cpp)
public slots:
    // The checker's report, shown in the server page's notice (and, for a
    // newer release, in the line across the top).
    void updateUpdateInformation(bool p_error, QString p_errorString, bool p_upToDate, QString p_version,
                                 QString p_product, QUrl p_downloadURL, QUrl p_changelogURL);
    // Opens a link of the notice; only https addresses are opened.
    void updateLinkActivated(QString p_link);
    void helpAbout();
private:
    // Constructor: the checker's report and the notice's links.
    void initUpdateNotice();
    // Connect step: asks the update endpoint when the server sent its
    // update information.
    void startUpdateCheck();
    // The first entry of the Help menu (belongs to the menu).
    void initAboutAction();
    veltrano::gui::UpdateChecker m_updateChecker;
    QAction* m_aboutAction = nullptr;

    // ---- address lists, backups, KDC proxy and network-event logging of the
    //      server page (serverlists.cpp, backup.cpp, kdcproxy.cpp,
    //      networklogging.cpp) ----------------------------------------------
public slots:
    void addAdminIpRange();
    void editAdminIpRange();
    void editAdminIpRangeIndex(const QModelIndex& p_index);
    void removeAdminIpRange();
    void adminIpRangeSelectionChanged(const QItemSelection& p_selected, const QItemSelection& p_deselected);
    void adminIpRangeContextMenu(const QPoint& p_pos);
    void addReverseProxy();
    void removeReverseProxy();
    void reverseProxySelectionChanged(const QItemSelection& p_selected, const QItemSelection& p_deselected);
    void reverseProxyContextMenu(const QPoint& p_pos);
    void backupEnabledCheckBox(int p_state);
    void automaticBackupEnabledCheckBox(int p_state);
    void automaticBackupIntervalChanged(const QString& p_text);
    void automaticBackupMaxFilesChanged(const QString& p_text);
    void updateBackupComponents();
    void showBackups();
    void doManualBackup();
    void kdcProxyEnabledCheckBox(int p_state);
    void updateKDCServerInfos();
    void networkLoggingEnable(bool p_on);
    void networkLoggingLogSuccess(bool p_on);
    void networkLoggingLogError(bool p_on);
private:
    // Set-ups, called by initServerTab.
    void initAdminIpRangeTab();
    void initReverseProxyTab();
    void initNetworkLoggingTab();
    void initBackupTab();
    void initKDCProxyTab();
    // Fills, called by updateServerSettings; the backup and KDC fills do
    // nothing on a server without that feature.
    void updateAdminIpRangeList();
    void updateReverseProxyList();
    void updateNetworkLogging();
    void updateBackupSettings();
    void updateKDCProxySettings();
    // Models and context-menu actions of these tabs; a child of the window.
    class ServerListsState* m_serverLists = nullptr;

    // ---- two-factor tabs of the server page: "2FA", "2FA - Users" and "NPS"
    //      (twofactor.cpp, twofactorusers.cpp, nps.cpp) -------------------------
public:
    // Fill the "2FA" and "NPS" tabs, and the users table, from the cache.
    void rdauUpdateConfig() override;
    void rdauUpdateUserList() override;
public slots:
    void rdauAuthenticatorEnabled(bool p_enabled);
    void rdauAuthenticatorAutoRegistration(int p_state);
    void rdauAuthenticatorRDGatewayEnabled(int p_state);
    void rdauAuthenticatorRDLogonWebSiteEnabled(int p_state);
    void rdauAuthenticatorRDWebClientConnectionEnabled(int p_state);
    void rdauAuthenticatorForced2FA(int p_state);
    void rdauAuthenticatorRelaxTime(const QString& p_text);
    void rdauAuthenticatorTimeout(const QString& p_text);
    void rdauAuthenticatorQRTimeout(const QString& p_text);
    void rdauAuthenticatorNumberOfTokens(const QString& p_text);
    void rdauCustomWebAppCheckBox(int p_state);
    void rdauCustomWebAppPathChanged(const QString& p_new_value);
    void rdauUpdateCustomWebApp();
    void rdauUsersCustomMenuInit();
    void rdauUsersCustomMenuRequested(const QPoint& p_pos);
    void rdauSelectionChangedUser(const QItemSelection& p_selected, const QItemSelection& p_deselected);
    void rdauStartAddUser();
    void rdauStartDeleteUser();
    void rdauStartEditUser();
    void rdauNPSEnabledCheckBox(int p_checked);
    void rdauNPSContentEnabled(bool p_enabled);
    void rdauNPSHostChanged(const QString& p_new_val);
    void rdauNPSPortChanged(const QString& p_new_val);
    void rdauNPSTimeOutChanged(const QString& p_new_val);
    void rdauNPSSecretChanged(const QString& p_new_val);
    void rdauNPSRelaxTimeChanged(const QString& p_new_val);
    void rdauNPSRDGatewayEnabled(int p_state);
    void rdauNPSLogonWebSiteEnabled(int p_state);
    void rdauNPSRDWebClientConnectionEnabled(int p_state);
    void rdauNPSUserGroupsSelectionChanged(const QItemSelection& p_selection);
    void rdauNPSAddUserGroups();
    void rdauNPSRemoveUserGroups();
    // The NPS list's context menu ("Add", "Delete").
    void rdgwNPSUserGroupsContextMenu(const QPoint& p_widgetXY);
private:
    struct TwoFactorPage;  // models, actions and the input state of the tabs
    void initAuthenticatorTab();
    void rdauInitUsersTab();
    void rdauInitNPSTab();
    void rdauUpdateNPS();
    void rdauRelease();
    // A number field's state: its label red while invalid; Save stays off
    // while any field of these tabs disagrees with the stored value.
    void rdauSetInputValid(int p_input, bool p_valid);
    void rdauReevaluateSave();
    // Reads a number field in [minimum, maximum]; marks it valid or invalid,
    // and turns Save off when it is not.
    bool rdauReadNumberInput(const QString& p_text, quint32 p_minimum, quint32 p_maximum,
                             int p_input, quint32* p_value);
    TwoFactorPage* m_rdau = nullptr;

protected:
    // Asks before unsaved changes are dropped, whoever closes the window.
    void closeEvent(QCloseEvent* event) override;

private:
    static veltrano::kmqquorvane::AppContextQuorvaneAdmin* context();

    void initRouteTexts();
    void initSideBar();
    void initHeaders();
    void initMenuBar();
    void initServerTab();
    void menuBarRelease();
    void serverRelease();

    // Steps of connectToServer: the logon, then the connected window.
    bool openSession(const QString& host, int port, const QString& account, const QString& password);
    void enterSession(const QString& host);
    void updateWarningsErrorsSummary();
    // Save after the checks: the context writes every changed area.
    void saveModifiedAreas();
    // "Do you really want to ... and lose the changes?" when any area is
    // modified or any field holds rejected input; true when there is
    // nothing to lose or the answer was Yes.
    bool confirmDiscardChanges(const QString& question);
    // Every page asked whether the save may go on.
    bool pagesPrepareSave();
    // The area pages (pagefillers.cpp).
    void initAreaPages();

    QMap<veltrano::gui::MainWindowRoute, QString> m_routeTexts;
    Ui_MainWindow* ui = nullptr;

    QMenu* m_serverMenu = nullptr;
    QAction* m_connectAction = nullptr;
    QAction* m_disconnectAction = nullptr;
    QAction* m_exitAction = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_websiteAction = nullptr;
    QAction* m_onlineManualAction = nullptr;

    QAction* m_sideBarServerAction = nullptr;
    QAction* m_sideBarUsersAction = nullptr;
    QAction* m_sideBarGatewayAction = nullptr;
    QAction* m_sideBarWebAccessAction = nullptr;
    QAction* m_sideBarBastorinAction = nullptr;
    QAction* m_sideBarWebClientAction = nullptr;

    QTimer* m_connectionCheckTimer = nullptr;

    PageActivation m_pageActivation[PageCount] = {};
    PageTimerStop m_pageTimerStop[PageCount] = {};
    QList<Page*> m_pages;
    Page* m_sideBarPages[PageCount] = {};
    RejectedInput* m_rejectedInput = nullptr;
    // The area pages; children of the window.
    gateway::GatewayPage* m_gatewayPage = nullptr;
    webaccess::WebAccessPage* m_webAccessPage = nullptr;
    usermanagement::UserManagementPage* m_userManagementPage = nullptr;
    security::SecurityPage* m_securityPage = nullptr;
    webclient::WebClientPage* m_webClientPage = nullptr;

    // Warnings and errors tab.
    veltrano::data::QWarningErrorModel* m_warningErrorModel = nullptr;
    veltrano::data::QWarningErrorModelCustomDelegate* m_warningErrorDelegate = nullptr;
};

} // namespace veltrano::gui
