// Checks the forms of the main window as uic builds them (the frame's form
// with each page's form set up in its page of the stack, as the window does):
// the frame's object names and classes (each page's objects are checked with
// that page's tests), pages and tabs, start indexes, input limits, start
// states and that re-applying the texts leaves everything else alone.
// The focus chain, which the pages link once built, and the server page's
// tabs, which the page puts together from its tabs' own forms, are checked
// on the real window (tests/mainwindow).

#include "gatewaypage_objects.h"
#include "gatewaytabnames.h"
#include "mainwindow_objects.h"
#include "securitypage_objects.h"
#include "serverpage_objects.h"
#include "usermanagementpage_objects.h"
#include "webaccesspage_objects.h"
#include "webclientpage_objects.h"
#include "webaccesstabnames.h"
#include "webclienttabnames.h"
#include "ui_acmetab.h"
#include "ui_allowlisttab.h"
#include "ui_blockedclientstab.h"
#include "ui_bruteforcetab.h"
#include "ui_certificatetab.h"
#include "ui_clientpoliciestab.h"
#include "ui_denylisttab.h"
#include "ui_connectionoverviewtab.h"
#include "ui_gatewaypage.h"
#include "ui_gatewaysettingstab.h"
#include "ui_geoiptab.h"
#include "ui_logonhourstab.h"
#include "ui_logonmessagetab.h"
#include "ui_advancedsettingstab.h"
#include "ui_allowedmanagertab.h"
#include "ui_authenticationtab.h"
#include "ui_backuptab.h"
#include "ui_kdcproxytab.h"
#include "ui_loggingtab.h"
#include "ui_mainwindow.h"
#include "ui_monitoringtab.h"
#include "ui_npstab.h"
#include "ui_overviewtab.h"
#include "ui_qvumdomaintab.h"
#include "ui_qvumgroupstab.h"
#include "ui_qvumuserstab.h"
#include "ui_resourcestab.h"
#include "ui_serverlisttab.h"
#include "ui_securitypage.h"
#include "ui_serverpage.h"
#include "ui_reverseproxytab.h"
#include "ui_serverpoliciestab.h"
#include "ui_settingstab.h"
#include "ui_ssltab.h"
#include "ui_systemmessagetab.h"
#include "ui_twofactortab.h"
#include "ui_twofactoruserstab.h"
#include "ui_usermanagementpage.h"
#include "ui_wakeonlantab.h"
#include "ui_warningstab.h"
#include "ui_webaccessallowlisttab.h"
#include "ui_webaccessoverviewtab.h"
#include "ui_webaccesspage.h"
#include "ui_webaccesssettingstab.h"
#include "ui_webapptab.h"
#include "ui_webclientcustomintegrationtab.h"
#include "ui_webclientgeneraltab.h"
#include "ui_webclientloggingtab.h"
#include "ui_webclientpage.h"
#include "ui_webclientsecuritytab.h"
#include "ui_webclientsettingstab.h"
#include "ui_webclientwebappstab.h"
#include "ui_workstationaddontab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMetaProperty>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// Sets up the frame's form and the form of each page and tab inside one window, then checks the
// result against tables of names, titles, limits and start states. The constructor nests the
// pieces and keeps the widget each form was set up on; retranslate() hands those same widgets back
// to re-apply the texts. The free functions find objects by name and record their properties.
// Slots that leave the widgets as they found them share the instance in m_form, shown once by
// initTestCase(); slots that change switches, texts or tab order build a fresh one.
struct Form
{
    // The pages and tabs made in the constructor become descendants of this window, which deletes
    // them. The Ui structs around it hold plain pointers and free nothing.
    QMainWindow window;
    Ui_MainWindow ui;
    Ui::ServerPage server;
    // The server page's tabs, each with a form of its own: the page's, then
    // those of its advanced settings.
    Ui::OverviewTab overview;
    Ui::SettingsTab settings;
    Ui::CertificateTab certificate;
    Ui::AdvancedSettingsTab advanced;
    Ui::TwoFactorTab twoFactor;
    Ui::TwoFactorUsersTab twoFactorUsers;
    Ui::NpsTab nps;
    Ui::LoggingTab logging;
    Ui::WarningsTab warnings;
    Ui::AllowedManagerTab allowedManager;
    Ui::AuthenticationTab authentication;
    Ui::SslTab ssl;
    Ui::WebAppTab webApp;
    Ui::ReverseProxyTab reverseProxy;
    Ui::WakeOnLanTab wakeOnLan;
    Ui::BackupTab backup;
    Ui::KdcProxyTab kdcProxy;
    Ui::GatewayPage gateway;
    Ui::WebAccessPage webAccess;
    Ui::WebAccessOverviewTab webAccessOverview;
    Ui::WebAccessAllowListTab webAccessAllowList;
    Ui::WebAccessSettingsTab webAccessSettings;
    Ui::ResourcesTab webAccessResources;
    // The remote desktop and the RD Gateway servers: one form, named per tab.
    Ui::ServerListTab webAccessServers[2];
    Ui::WorkstationAddonTab webAccessWorkstation;
    Ui::UserManagementPage users;
    Ui::QvumUsersTab usersUsers;
    Ui::QvumGroupsTab usersGroups;
    Ui::QvumDomainTab usersDomain;
    Ui::SecurityPage security;
    // The security page's tabs, each a form of its own, in their order.
    Ui::DenyListTab denyList;
    Ui::AllowListTab allowList;
    Ui::GeoIPTab geoIP;
    Ui::BruteForceTab bruteForce;
    Ui::BlockedClientsTab blockedClients;
    Ui::LogonHoursTab logonHours;
    Ui::AcmeTab acme;
    // Slot n is the widget the nth of these forms was set up on; the constructor fills it and
    // retranslate() reads it back by the same number.
    QWidget* securityTabs[7] = {};
    Ui::WebClientPage webClient;
    // The gateway's and the web client's own tabs, with forms of their own.
    // The gateway's and the web client's Overview: one form, named per page.
    Ui::ConnectionOverviewTab gatewayOverview;
    Ui::GatewaySettingsTab gatewaySettings;
    Ui::ConnectionOverviewTab webClientOverview;
    Ui::WebClientSettingsTab webClientSettings;
    Ui::WebClientGeneralTab webClientGeneral;
    Ui::WebClientWebAppsTab webClientWebApps;
    Ui::WebClientSecurityTab webClientSecurity;
    Ui::WebClientLoggingTab webClientLogging;
    Ui::WebClientCustomIntegrationTab webClientIntegration;
    // Those tabs above, in that order.
    QWidget* ownTabs[9] = {};
    // The tabs the gateway and web-client pages share, each named as on its
    // page: the gateway's, then the web client's.
    Ui::ClientPoliciesTab clientPolicies[2];
    Ui::ServerPoliciesTab serverPolicies[2];
    Ui::MonitoringTab monitoring[2];
    Ui::LogonMessageTab logonMessage[2];
    Ui::SystemMessageTab systemMessage[2];
    // The stack's pages, in the side bar's order; children of the stack.
    QWidget* pages[6] = {};
    // The server page's tabs above, in that order; children of its tab widgets.
    QWidget* serverTabs[17] = {};
    // The shared tabs above, in that order.
    QWidget* sharedTabs[10] = {};
    // The web-access page's tabs and the user-management page's, in that
    // order.
    QWidget* webAccessTabs[7] = {};
    QWidget* usersTabs[3] = {};

    Form()
    {
        // The frame's form goes first because it creates m_stackedWidget. The stack has to be
        // empty up to here: stackedWidgetsHoldTheirPages() expects exactly the six pages added
        // below.
        ui.setupUi(&window);
        // The loop variable is a reference to the array's pointer, so the new page lands in
        // pages[]. The pages get no name here; the setupUi() of each page's form names a widget
        // that has none yet.
        for (QWidget*& page : pages) {
            page = new QWidget;
            ui.m_stackedWidget->addWidget(page);
        }
        // From here on pages[n] belongs to one form: 0 server, 1 gateway, 2 web access, 3 user
        // management, 4 security, 5 web client. retranslate() relies on the same numbers.
        server.setupUi(pages[0]);
        // In the order of the server page's tabs, as the page puts them.
        QTabWidget* tabs = server.m_serverTabWidget;
        // These tabs are inserted without a title, so their captions are empty in this window and
        // no slot here compares them.
        serverTabs[0] = insertTab(overview, tabs, 0);
        serverTabs[1] = insertTab(settings, tabs, 1);
        serverTabs[2] = insertTab(certificate, tabs, 2);
        serverTabs[3] = insertTab(advanced, tabs, 3);
        serverTabs[4] = insertTab(twoFactor, tabs, 4);
        serverTabs[5] = insertTab(twoFactorUsers, tabs, 5);
        serverTabs[6] = insertTab(nps, tabs, 6);
        serverTabs[7] = insertTab(logging, tabs, 7);
        serverTabs[8] = insertTab(warnings, tabs, 8);
        // The inner tab widget exists once insertTab() has set up the advanced form just above;
        // before that the pointer has no value to read.
        QTabWidget* advancedTabs = advanced.serverAdvancedTabWidget;
        // The array goes on at 9 while the inner tab widget counts from 0 again, so serverTabs[9 +
        // n] is advanced tab n: the reverse proxy is inner tab 4 and slot 13.
        serverTabs[9] = insertTab(allowedManager, advancedTabs, 0);
        serverTabs[10] = insertTab(authentication, advancedTabs, 1);
        serverTabs[11] = insertTab(ssl, advancedTabs, 2);
        serverTabs[12] = insertTab(webApp, advancedTabs, 3);
        serverTabs[13] = insertTab(reverseProxy, advancedTabs, 4);
        serverTabs[14] = insertTab(wakeOnLan, advancedTabs, 5);
        serverTabs[15] = insertTab(backup, advancedTabs, 6);
        serverTabs[16] = insertTab(kdcProxy, advancedTabs, 7);
        // Set outright, so that the start tab does not depend on which one the insertions left
        // current.
        tabs->setCurrentIndex(0);
        advancedTabs->setCurrentIndex(0);
        gateway.setupUi(pages[1]);
        webAccess.setupUi(pages[2]);
        // Every tab of the web-access and user-management pages is a form of
        // its own, which the page adds with its title.
        QTabWidget* webAccessTabWidget = webAccess.webAccessTabWidget;
        // addTitledTab() appends, so the order of these calls is the order of the tabs that
        // tabWidgetsHoldTheirTabs() expects.
        webAccessTabs[0] = addTitledTab(webAccessOverview, webAccessTabWidget, "Overview");
        webAccessTabs[1] = addTitledTab(webAccessAllowList, webAccessTabWidget, "Allow-List");
        webAccessTabs[2] = addTitledTab(webAccessSettings, webAccessTabWidget, "Settings");
        webAccessTabs[3] = addTitledTab(webAccessResources, webAccessTabWidget, "Remote Connections");
        // The same form is set up twice, each time on a widget of its own, and the two name tables
        // tell the copies apart. Four tabs are there already, so inserting at 4 and then 5
        // appends.
        webAccessTabs[4] = insertSharedTab(webAccessServers[0], veltrano::gui::webaccess::kTerminalServersNames, webAccessTabWidget, 4,
                                           "Remote Desktop Servers");
        webAccessTabs[5] = insertSharedTab(webAccessServers[1], veltrano::gui::webaccess::kGatewayServersNames, webAccessTabWidget, 5,
                                           "RD Gateway Servers");
        webAccessTabs[6] = addTitledTab(webAccessWorkstation, webAccessTabWidget, "WorkStation Addon");
        webAccessTabWidget->setCurrentIndex(0);
        users.setupUi(pages[3]);
        usersTabs[0] = addTitledTab(usersUsers, users.userManagementTab, "Users");
        usersTabs[1] = addTitledTab(usersGroups, users.userManagementTab, "Groups");
        usersTabs[2] = addTitledTab(usersDomain, users.userManagementTab, "Domain");
        users.userManagementTab->setCurrentIndex(0);
        security.setupUi(pages[4]);
        // The security page's tabs with their titles, as the page adds them.
        QTabWidget* securityTabWidget = security.bastorinTabWidget;
        // The calls follow the tab order; moving one changes both the tab's place and the form its
        // slot in securityTabs belongs to.
        securityTabs[0] = addTitledTab(denyList, securityTabWidget, "Deny-List");
        securityTabs[1] = addTitledTab(allowList, securityTabWidget, "Allow-List");
        securityTabs[2] = addTitledTab(geoIP, securityTabWidget, "GeoIP Protection");
        securityTabs[3] = addTitledTab(bruteForce, securityTabWidget, "Brute Force Protection");
        securityTabs[4] = addTitledTab(blockedClients, securityTabWidget, "BFP - Blocked Clients");
        securityTabs[5] = addTitledTab(logonHours, securityTabWidget, "Logon Hours");
        securityTabs[6] = addTitledTab(acme, securityTabWidget, "Automatic Certificate (ACME)");
        securityTabWidget->setCurrentIndex(0);
        webClient.setupUi(pages[5]);
        // At their places among the pages' tabs, as the pages put them.
        using namespace veltrano::gui;
        QTabWidget* gatewayTabs = gateway.tabWidget;
        QTabWidget* webClientTabs = webClient.webclientTabWidget;
        // The pages' own tabs first: the shared ones go in between.
        ownTabs[0] = insertSharedTab(gatewayOverview, gateway::kGatewayOverviewNames, gatewayTabs, 0, "Overview");
        // Settings stands at 1 just for now. The shared tabs inserted later at 1, 2 and 3 push it
        // to 4, and the ones at 5 and 6 go in behind it, which gives Overview, Client Policies,
        // Server Policies, Monitoring, Settings, Logon Message, System Message.
        ownTabs[1] = insertTab(gatewaySettings, gatewayTabs, 1, "Settings");
        ownTabs[2] =
            insertSharedTab(webClientOverview, webclient::kWebClientOverviewNames, webClientTabs, 0, "Overview");
        ownTabs[3] = insertTab(webClientSettings, webClientTabs, 1, "Settings");
        // Readable only after the web client's Settings form has been set up on the line before,
        // which creates this inner tab widget.
        QTabWidget* settingsTabs = webClientSettings.webclientSettingsTabWidget;
        ownTabs[4] = insertTab(webClientGeneral, settingsTabs, 0, "General");
        ownTabs[5] = insertTab(webClientWebApps, settingsTabs, 1, "Webapps");
        ownTabs[6] = insertTab(webClientSecurity, settingsTabs, 2, "Security");
        ownTabs[7] = insertTab(webClientLogging, settingsTabs, 3, "Logging");
        // Goes in third and ends up eighth: each of the five shared tabs is inserted in front of
        // it, so it moves from index 2 to 7.
        ownTabs[8] = insertTab(webClientIntegration, webClientTabs, 2, "Custom Integration");
        // The indexes of the shared tabs are final positions. They hold only if the calls run from
        // the lowest index up and after the pages' own tabs; in another order the later insertions
        // would shift the earlier ones.
        sharedTabs[0] =
            insertSharedTab(clientPolicies[0], gateway::kGatewayClientPoliciesNames, gatewayTabs, 1, "Client Policies");
        sharedTabs[1] = insertSharedTab(clientPolicies[1], webclient::kWebClientClientPoliciesNames, webClientTabs, 1,
                                        "Client Policies");
        sharedTabs[2] =
            insertSharedTab(serverPolicies[0], gateway::kGatewayServerPoliciesNames, gatewayTabs, 2, "Server Policies");
        sharedTabs[3] = insertSharedTab(serverPolicies[1], webclient::kWebClientServerPoliciesNames, webClientTabs, 2,
                                        "Server Policies");
        sharedTabs[4] = insertSharedTab(monitoring[0], gateway::kGatewayMonitoringNames, gatewayTabs, 3, "Monitoring");
        sharedTabs[5] =
            insertSharedTab(monitoring[1], webclient::kWebClientMonitoringNames, webClientTabs, 3, "Monitoring");
        // Index 5 and not 4, because Settings has reached 4 by now.
        sharedTabs[6] =
            insertSharedTab(logonMessage[0], gateway::kGatewayLogonMessageNames, gatewayTabs, 5, "Logon Message");
        sharedTabs[7] =
            insertSharedTab(logonMessage[1], webclient::kWebClientLogonMessageNames, webClientTabs, 5, "Logon Message");
        sharedTabs[8] =
            insertSharedTab(systemMessage[0], gateway::kGatewaySystemMessageNames, gatewayTabs, 6, "System Message");
        sharedTabs[9] = insertSharedTab(systemMessage[1], webclient::kWebClientSystemMessageNames, webClientTabs, 6,
                                        "System Message");
        ui.m_stackedWidget->setCurrentIndex(0);
    }

    // A tab two pages share, named as on the page. The parts the page does
    // not have stay in place unnamed (the page hides them), so that
    // retranslateUi still finds every widget of the form.
    template <typename TabForm, std::size_t N>
    static QWidget* insertSharedTab(TabForm& form, const veltrano::gui::TabObjectName (&names)[N], QTabWidget* tabs,
                                    int index, const char* title)
    {
        // Has no parent until insertTab() below puts it into the tab widget, which then owns it.
        auto* tab = new QWidget;
        // Creates the widgets under the form's own names, so it has to run before the renaming.
        form.setupUi(tab);
        // A null page name marks a part this page lacks. Those entries are filtered out, so that
        // just real names are passed on; the table itself stays unchanged.
        std::vector<veltrano::gui::TabObjectName> named;
        std::copy_if(std::begin(names), std::end(names), std::back_inserter(named),
                     [](const veltrano::gui::TabObjectName& name) { return name.page != nullptr; });
        veltrano::gui::nameTabObjects(tab, named.data(), named.size());
        tabs->insertTab(index, tab, QString::fromLatin1(title));
        return tab;
    }

    // Sets up a form on a new widget and inserts that at the given place, moving later tabs up by
    // one. Without a title, fromLatin1(nullptr) gives an empty string. The widget is returned
    // because retranslateUi() needs the one setupUi() was called on.
    template <typename TabForm>
    static QWidget* insertTab(TabForm& form, QTabWidget* tabs, int index, const char* title = nullptr)
    {
        auto* tab = new QWidget;
        form.setupUi(tab);
        tabs->insertTab(index, tab, QString::fromLatin1(title));
        return tab;
    }

    // Like insertTab(), but appends, so the caller sets the order by the order of its calls. The
    // returned pointer also reaches the tab after it has been taken out of its tab widget.
    template <typename TabForm>
    static QWidget* addTitledTab(TabForm& form, QTabWidget* tabs, const char* title)
    {
        auto* tab = new QWidget;
        form.setupUi(tab);
        tabs->addTab(tab, QString::fromLatin1(title));
        return tab;
    }

    // Re-applies the texts of each form to the widget it was set up on. A form added to the
    // constructor needs a line here as well, or retranslateChangesOnlyTexts() does not cover it.
    // Passing a form another form's widget would compile without complaint, so the index pairs
    // have to be kept by hand.
    void retranslate()
    {
        ui.retranslateUi(&window);
        server.retranslateUi(pages[0]);
        overview.retranslateUi(serverTabs[0]);
        settings.retranslateUi(serverTabs[1]);
        certificate.retranslateUi(serverTabs[2]);
        advanced.retranslateUi(serverTabs[3]);
        twoFactor.retranslateUi(serverTabs[4]);
        twoFactorUsers.retranslateUi(serverTabs[5]);
        nps.retranslateUi(serverTabs[6]);
        logging.retranslateUi(serverTabs[7]);
        warnings.retranslateUi(serverTabs[8]);
        allowedManager.retranslateUi(serverTabs[9]);
        authentication.retranslateUi(serverTabs[10]);
        ssl.retranslateUi(serverTabs[11]);
        webApp.retranslateUi(serverTabs[12]);
        reverseProxy.retranslateUi(serverTabs[13]);
        wakeOnLan.retranslateUi(serverTabs[14]);
        backup.retranslateUi(serverTabs[15]);
        kdcProxy.retranslateUi(serverTabs[16]);
        // The page forms use the page numbers of the constructor, while the tabs after them use
        // the arrays.
        gateway.retranslateUi(pages[1]);
        webAccess.retranslateUi(pages[2]);
        webAccessOverview.retranslateUi(webAccessTabs[0]);
        webAccessAllowList.retranslateUi(webAccessTabs[1]);
        webAccessSettings.retranslateUi(webAccessTabs[2]);
        webAccessResources.retranslateUi(webAccessTabs[3]);
        webAccessServers[0].retranslateUi(webAccessTabs[4]);
        webAccessServers[1].retranslateUi(webAccessTabs[5]);
        webAccessWorkstation.retranslateUi(webAccessTabs[6]);
        users.retranslateUi(pages[3]);
        usersUsers.retranslateUi(usersTabs[0]);
        usersGroups.retranslateUi(usersTabs[1]);
        usersDomain.retranslateUi(usersTabs[2]);
        security.retranslateUi(pages[4]);
        denyList.retranslateUi(securityTabs[0]);
        allowList.retranslateUi(securityTabs[1]);
        geoIP.retranslateUi(securityTabs[2]);
        bruteForce.retranslateUi(securityTabs[3]);
        blockedClients.retranslateUi(securityTabs[4]);
        logonHours.retranslateUi(securityTabs[5]);
        acme.retranslateUi(securityTabs[6]);
        webClient.retranslateUi(pages[5]);
        // A shared tab sits at twice the number of its kind plus the number of its page:
        // monitoring is kind 2 and the web client page 1, so monitoring[1] is at 5.
        clientPolicies[0].retranslateUi(sharedTabs[0]);
        clientPolicies[1].retranslateUi(sharedTabs[1]);
        serverPolicies[0].retranslateUi(sharedTabs[2]);
        serverPolicies[1].retranslateUi(sharedTabs[3]);
        monitoring[0].retranslateUi(sharedTabs[4]);
        monitoring[1].retranslateUi(sharedTabs[5]);
        logonMessage[0].retranslateUi(sharedTabs[6]);
        logonMessage[1].retranslateUi(sharedTabs[7]);
        systemMessage[0].retranslateUi(sharedTabs[8]);
        systemMessage[1].retranslateUi(sharedTabs[9]);
        // The gateway has the first two slots of this array, the web client the other seven.
        gatewayOverview.retranslateUi(ownTabs[0]);
        gatewaySettings.retranslateUi(ownTabs[1]);
        webClientOverview.retranslateUi(ownTabs[2]);
        webClientSettings.retranslateUi(ownTabs[3]);
        webClientGeneral.retranslateUi(ownTabs[4]);
        webClientWebApps.retranslateUi(ownTabs[5]);
        webClientSecurity.retranslateUi(ownTabs[6]);
        webClientLogging.retranslateUi(ownTabs[7]);
        webClientIntegration.retranslateUi(ownTabs[8]);
    }
};

// Searches all levels below root and gives the first object that has both the name and the class.
// The result is null if the name is missing or belongs to another class, so a slot checks it
// before use.
template <typename T>
T* find(QWidget& root, const QString& name)
{
    return root.findChild<T*>(name);
}

// The objects of the frame's form and of every page's form.
QList<FormObject> allFormObjects()
{
    QList<FormObject> all;
    // Takes each table as a reference to an array, which keeps its length; the tables differ in
    // size, and a bare pointer could not be looped over.
    const auto add = [&all](const auto& objects) {
        for (const FormObject& o : objects)
            all << o;
    };
    add(kFormObjects);
    add(kServerPageObjects);
    add(kGatewayPageObjects);
    add(kWebAccessPageObjects);
    add(kUserManagementPageObjects);
    add(kSecurityPageObjects);
    add(kWebClientPageObjects);
    return all;
}

// Used to pick the form's own widgets out of a search that also returns the helper widgets Qt
// creates inside composite ones.
QSet<QString> formObjectNames()
{
    QSet<QString> names;
    for (const FormObject& o : allFormObjects())
        names.insert(QString::fromLatin1(o.name));
    return names;
}

// Widgets that the form itself disables; everything else starts enabled.
const QSet<QString> kStartDisabled = {
    "adminIpRangeRemove", "adminIpRangeEdit", "serverAdvancedReverseProxyRemove", "serverAdvancedKDCProxyListView",
    "npsUserGroupsRemove", "page4_statusFrame", "page4_userGroupList", "m_dateWarning", "bastorinDenyListRemove",
    "bastorinAllowListRemove", "bastorinAllowListEdit", "webclientServerPoliciesStatusFrame",
    "webclientServerPoliciesUserGroupList", "webclientSystemMessageWarningLabel", "webclientCustomIntegrationRemove",
    "webclientCustomIntegrationEdit", "webclientCustomIntegrationCopyToClip",
};

// The only check boxes, radio buttons and checkable group boxes checked at the start.
const QSet<QString> kStartChecked = {
    "serverAuthenticatorEnabledGroupBox", "npsEnabledGroupBox", "m_serverLoggingNetworkGroupBox",
};

// Tells whether w or a parent below stop is in kStartDisabled, since disabling a parent disables
// what it contains: a label inside page4_statusFrame counts although it is not listed itself. stop
// is not examined, and if it is not among the parents the walk ends at the top-level widget.
bool disabledByForm(QWidget* w, QWidget* stop)
{
    for (; w && w != stop; w = w->parentWidget()) {
        if (kStartDisabled.contains(w->objectName()))
            return true;
    }
    return false;
}

// Properties that hold form texts; retranslateUi may rewrite them on display widgets.
const QSet<QByteArray> kTextProperties = {
    "text", "title", "windowTitle", "placeholderText", "toolTip", "html", "inputMask", "displayFormat",
};

// Editors, whose text is the user's and not the form's. Date and time edits count too, because
// they derive from QAbstractSpinBox. The text edits are matched by class name, which needs no
// header of theirs.
bool holdsUserValue(QObject* o)
{
    return qobject_cast<QLineEdit*>(o) || qobject_cast<QAbstractSpinBox*>(o) || o->inherits("QTextEdit")
        || o->inherits("QPlainTextEdit");
}

// Derived from the texts, so they follow them; re-applying an input mask also
// puts the cursor back to the first free place (the value itself stays).
const QSet<QByteArray> kDerivedProperties = {"sizeHint", "minimumSizeHint", "cursorPosition"};

// Reads the properties of each form object found below root into one map, keyed "object.property",
// such as "serverPort.text". Two calls on the same window can be compared entry by entry, and
// since QMap sorts its keys, the two key lists can be compared directly.
QMap<QString, QVariant> snapshot(QWidget& root)
{
    QMap<QString, QVariant> values;
    for (const FormObject& fo : allFormObjects()) {
        // An object that is not found adds no entries. If it goes missing between two snapshots,
        // the key lists differ.
        QObject* o = root.findChild<QObject*>(QString::fromLatin1(fo.name));
        if (!o)
            continue;
        const QMetaObject* mo = o->metaObject();
        // Starts at 0 and so includes inherited properties, such as enabled, visible and geometry
        // from QWidget.
        for (int i = 0; i < mo->propertyCount(); ++i) {
            const QMetaProperty p = mo->property(i);
            if (!p.isReadable() || kDerivedProperties.contains(p.name()))
                continue;
            const QVariant v = p.read(o);
            if (!(v == v)) // values without comparison cannot be checked
                continue;
            // Drops the text of a label but keeps that of a line edit, so a re-translation that
            // overwrote typed input would show up as a change.
            if (kTextProperties.contains(p.name()) && !holdsUserValue(o))
                continue;
            values.insert(o->objectName() + "." + p.name(), v);
        }
    }
    return values;
}


// Renders the widget and picks one pixel at half height. Four pixels in is past the focus border,
// which the save button test reads at x = 1, and near enough to the edge to meet the fill and not
// the caption.
QColor leftEdgeColour(QWidget* w)
{
    const QImage image = w->grab().toImage();
    return image.pixelColor(4, image.height() / 2);
}

} // namespace

// A slot ending in _data fills the rows for the slot of the same name. The row tag is the object
// name of the widget under test, which the slot reads back with currentDataTag(), so a failure
// names the widget and a misspelt tag fails the lookup.
class TestMainWindowForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void objectsHaveTheirClasses_data();
    void objectsHaveTheirClasses();
    void tabWidgetsHoldTheirTabs_data();
    void tabWidgetsHoldTheirTabs();
    void stackedWidgetsHoldTheirPages_data();
    void stackedWidgetsHoldTheirPages();
    void lineEditsLimitInput_data();
    void lineEditsLimitInput();
    void onlyTheFormsOwnWidgetsStartDisabledOrChecked();
    void featureSwitchesEnableTheirContents_data();
    void featureSwitchesEnableTheirContents();
    void itemViewsSelectWholeRowsAndDoNotEdit_data();
    void itemViewsSelectWholeRowsAndDoNotEdit();
    void saveButtonIsGreenOnlyWhileEnabled();
    void retranslateChangesOnlyTexts();

private:
    // Lives from initTestCase() to cleanupTestCase(). What one row changes here the next row sees,
    // so a slot using it has to undo its changes, as lineEditsLimitInput() does.
    std::unique_ptr<Form> m_form;
};

// Waits until the window is on screen, because lineEditsLimitInput() sends key events to its
// fields. If this fails, QtTest runs none of the other slots.
void TestMainWindowForm::initTestCase()
{
    m_form = std::make_unique<Form>();
    m_form->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_form->window));
}

void TestMainWindowForm::cleanupTestCase()
{
    m_form.reset();
}

// One row for each object of the frame's own table, so every wrong or missing object is reported
// by itself and the first failure does not hide the rest.
void TestMainWindowForm::objectsHaveTheirClasses_data()
{
    QTest::addColumn<QString>("className");
    for (const FormObject& o : kFormObjects)
        QTest::newRow(o.name) << QString::fromLatin1(o.className);
}

void TestMainWindowForm::objectsHaveTheirClasses()
{
    QFETCH(QString, className);
    const QByteArray name = QTest::currentDataTag();
    // The class name crosses the test table as a QString; the Latin-1 copy is a local, so its
    // bytes stay valid while the FormObject below points to them.
    const QByteArray cls = className.toLatin1();
    // Gives an empty string if the object is as expected and otherwise the text to report.
    const QString problem = formtest::formObjectProblem(&m_form->window, FormObject{name.constData(), cls.constData()});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Pages and titles are parallel lists in tab order and need the same length, because the slot
// steps through both with one index. The order is the final one after all insertions in Form's
// constructor, not the order of the calls there.
void TestMainWindowForm::tabWidgetsHoldTheirTabs_data()
{
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("tabWidget")
        << QStringList{"serverOverView", "CapList", "RapList", "monitoring", "settingsTab", "consentMessageTab",
                       "systemMessageTab"}
        << QStringList{"Overview", "Client Policies", "Server Policies", "Monitoring", "Settings", "Logon Message",
                       "System Message"};
    QTest::newRow("webAccessTabWidget")
        << QStringList{"webAccessOverviewTab", "webAccessAllowListTab", "webAccessSettingsTab", "ResourcesTab",
                       "TerminalServersTab", "GatewayServersTab", "WorkStationAddonTab"}
        << QStringList{"Overview", "Allow-List", "Settings", "Remote Connections", "Remote Desktop Servers",
                       "RD Gateway Servers", "WorkStation Addon"};
    QTest::newRow("userManagementTab") << QStringList{"usersTab", "groupsTab", "domainTab"}
                                       << QStringList{"Users", "Groups", "Domain"};
    QTest::newRow("bastorinTabWidget")
        << QStringList{"bastorinDenyList", "bastorinAllowList", "bastorinGeoIPTab", "bastorinBFPTab",
                       "bastorinBFPBlockedClientsTab", "bastorinLogonHoursTab", "bastorinACMETab"}
        << QStringList{"Deny-List", "Allow-List", "GeoIP Protection", "Brute Force Protection",
                       "BFP - Blocked Clients", "Logon Hours", "Automatic Certificate (ACME)"};
    // All five shared tabs stand before Custom Integration, and Settings stands in the middle of
    // them.
    QTest::newRow("webclientTabWidget")
        << QStringList{"webclientServerOverViewTab", "webclientClientPoliciesTab", "webclientServerPoliciesTab",
                       "webclientMonitoring", "webclientSettingsTab", "webclientConsentMessageTab",
                       "webclientSystemMessageTab", "webclientCustomIntegrationTab"}
        << QStringList{"Overview", "Client Policies", "Server Policies", "Monitoring", "Settings", "Logon Message",
                       "System Message", "Custom Integration"};
    QTest::newRow("webclientSettingsTabWidget")
        << QStringList{"webclientSettingsGeneralWidget", "webclientSettingsWebAppsWidget",
                       "webclientSettingsSecurityWidget", "webclientSettingsLoggingWidget"}
        << QStringList{"General", "Webapps", "Security", "Logging"};
}

void TestMainWindowForm::tabWidgetsHoldTheirTabs()
{
    QFETCH(QStringList, pages);
    QFETCH(QStringList, titles);
    auto* tabs = find<QTabWidget>(m_form->window, QTest::currentDataTag());
    QVERIFY(tabs);
    // The count comes first: a surplus tab would otherwise go unnoticed, and a missing one would
    // make widget(i) null in the loop.
    QCOMPARE(tabs->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        QCOMPARE(tabs->widget(i)->objectName(), pages.at(i));
        QCOMPARE(tabs->tabText(i), titles.at(i));
    }
    // Every tab widget opens on its first tab.
    QCOMPARE(tabs->currentIndex(), 0);
}

// Form sets the start index of m_stackedWidget alone; the other stacks show the page their own
// form chose, so a start index changed in a form fails here. overviewStackedWidget, for example,
// opens on its second page, page_4.
void TestMainWindowForm::stackedWidgetsHoldTheirPages_data()
{
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<int>("startIndex");
    QTest::newRow("m_stackedWidget")
        << QStringList{"m_server", "m_gateway", "m_webaccess", "m_userManagement", "bastorin", "webclient"} << 0;
    QTest::newRow("overviewStackedWidget") << QStringList{"page_3", "page_4"} << 1;
    QTest::newRow("m_monitoringStackedWidget") << QStringList{"page", "monitoringWidget"} << 1;
    QTest::newRow("m_userManagementStackedWidget")
        << QStringList{"m_userManagementPage", "m_userManagementWindowsInfo"} << 0;
    QTest::newRow("usersStackedWidget") << QStringList{"usersSetupDomainFirst", "usersPage"} << 0;
    QTest::newRow("groupsStackedWidget") << QStringList{"groupsSetupDomainFirst", "groupsPage"} << 0;
    QTest::newRow("webclientMonitoringInfoFrameStackedWidget")
        << QStringList{"webclientMonitoringInfoFrameNoConnectionTab", "webclientMonitoringInfoFrameTab"} << 1;
}

void TestMainWindowForm::stackedWidgetsHoldTheirPages()
{
    QFETCH(QStringList, pages);
    QFETCH(int, startIndex);
    auto* stack = find<QStackedWidget>(m_form->window, QTest::currentDataTag());
    QVERIFY(stack);
    // Guards the loop below, in which widget(i) would be null for a page that is not there.
    QCOMPARE(stack->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(stack->widget(i)->objectName(), pages.at(i));
    QCOMPARE(stack->currentIndex(), startIndex);
}

// Each row gives the properties a field must have, then the text entered and what must be left of
// it after the limit and the mask have done their work.
void TestMainWindowForm::lineEditsLimitInput_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("inputMask");
    QTest::addColumn<bool>("secret");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    const QString folder = "Root folder on server";
    const QString longText = QString(300, QLatin1Char('x'));
    const QString text256 = longText.left(256);
    // 37 characters: the first 32 fill the cookie field exactly and EXTRA is the part that has to
    // be cut off.
    const QString key = "0123456789abcdef0123456789abcdefEXTRA";

    // The mask takes digits only, up to five. Of "8a4-43123" the letter and the dash are refused,
    // and of the digits 8, 4, 4, 3, 1, 2, 3 the first five remain: 84431.
    QTest::newRow("serverPort") << 5 << "00000" << false << "" << "8a4-43123" << "84431";
    QTest::newRow("cookiesha256LineEdit") << 32 << "" << true << "" << key << key.left(32);
    // 32767 is QLineEdit's default, so this field has no limit of its own and all 300 characters
    // stay.
    QTest::newRow("overwriteHostnameLineEdit") << 32767 << "" << false << "" << longText << longText;
    QTest::newRow("serverAdvancedWebAppLogonCustomLineEdit") << 256 << "" << false << folder << longText << text256;
    QTest::newRow("authenticatorCustomLineEdit") << 256 << "" << false << folder << longText << text256;
    QTest::newRow("npsHostEdit") << 256 << "" << false << "" << longText << text256;
    // No mask here, just a length: "1812345" is cut to its first five characters.
    QTest::newRow("npsPortEdit") << 5 << "" << false << "" << "1812345" << "18123";
    QTest::newRow("npsTimeoutEdit") << 5 << "" << false << "" << "3000000" << "30000";
    QTest::newRow("npsSecretEdit") << 256 << "" << true << "" << longText << text256;
    QTest::newRow("webAccessCustomLineEdit") << 256 << "" << false << folder << longText << text256;
    // The same 37 characters as for the cookie field, but kept whole, as this field has the
    // default length.
    QTest::newRow("bastorinGeoIPAccessTokenLineEdit") << 32767 << "" << true << "" << key << key;
    QTest::newRow("webclientSettingsCoreCustomWebAppLineEdit") << 256 << "" << false << folder << longText << text256;
    QTest::newRow("webclientSettingsClientCustomWebAppLineEdit") << 256 << "" << false << folder << longText << text256;
    QTest::newRow("webclientSettingsPortalCustomWebAppLineEdit") << 256 << "" << false << folder << longText << text256;
    QTest::newRow("webclientSettingsCustomIntegrationCustomWebAppLineEdit")
        << 256 << "" << false << folder << longText << text256;
    QTest::newRow("webclientSettingsCustomIntegrationExtraServerLineEdit")
        << 256 << "" << false << folder << longText << text256;
}

// Checks the properties first, then enters the text twice, once key by key and once in a single
// insertion, since the two take different ways into the field. Afterwards the field and the
// switches around it are put back for the rows that follow.
void TestMainWindowForm::lineEditsLimitInput()
{
    QFETCH(int, maxLength);
    QFETCH(QString, inputMask);
    QFETCH(bool, secret);
    QFETCH(QString, placeholder);
    QFETCH(QString, typed);
    QFETCH(QString, kept);

    auto* edit = find<QLineEdit>(m_form->window, QTest::currentDataTag());
    QVERIFY(edit);
    QCOMPARE(edit->maxLength(), maxLength);
    QCOMPARE(edit->inputMask(), inputMask);
    QCOMPARE(edit->placeholderText(), placeholder);
    QVERIFY(edit->text().isEmpty());
    // Secrets are hidden, but keep their value while the field is edited again.
    QCOMPARE(edit->echoMode(), secret ? QLineEdit::Password : QLineEdit::Normal);

    // Fields inside a feature switch that is off take no keys; switch it on meanwhile.
    QList<QGroupBox*> switchedOn;
    // Goes up through all parents, because switches can be nested and a single one that is off
    // disables the field. The boxes turned on are remembered, so that only those are turned off
    // again.
    for (QWidget* p = edit->parentWidget(); p; p = p->parentWidget()) {
        auto* box = qobject_cast<QGroupBox*>(p);
        if (box && box->isCheckable() && !box->isChecked()) {
            box->setChecked(true);
            switchedOn << box;
        }
    }
    // isEnabled() takes the parents into account, so this also proves that no other disabled
    // parent is left.
    QVERIFY(edit->isEnabled());
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), kept);

    // A paste is cut at the same limit.
    edit->clear();
    // insert() hands over the whole string in one call, as a paste does, and must give the same
    // result as typing.
    edit->insert(typed);
    QCOMPARE(edit->text(), kept);
    // Empties the field again, because each row expects to find its field empty.
    edit->clear();
    for (QGroupBox* box : switchedOn)
        box->setChecked(false);
}

// Needs a fresh form, since it is about start states. Listed widgets are collected and compared as
// a set at the end; an unlisted one that is disabled without a listed parent fails at once.
void TestMainWindowForm::onlyTheFormsOwnWidgetsStartDisabledOrChecked()
{
    Form form;
    const QSet<QString> names = formObjectNames();
    QStringList disabled;
    QStringList checked;
    const QList<QWidget*> widgets = form.window.findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Skips Qt's internal helper widgets and anything else that is not in the object tables.
        if (!names.contains(w->objectName()))
            continue;
        // isEnabledTo() looks for explicit disabling on the widget or on a parent below the
        // window. Contents that are grey merely because their checkable group box is off do not
        // count, so the switches that start off cause no failure here.
        if (!w->isEnabledTo(&form.window) && kStartDisabled.contains(w->objectName()))
            disabled << w->objectName();
        else if (!w->isEnabledTo(&form.window) && !disabledByForm(w, &form.window))
            QFAIL(qPrintable(w->objectName() + " starts disabled"));
        // QAbstractButton covers check boxes and radio buttons in one test; group boxes are not
        // buttons and are asked separately below.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isChecked())
            checked << w->objectName();
        if (auto* g = qobject_cast<QGroupBox*>(w); g && g->isCheckable() && g->isChecked())
            checked << w->objectName();
    }
    // Equal sets mean both directions hold: a listed widget that starts enabled would be missing
    // from the left side. For the checked ones, a widget checked without being listed would be one
    // too many.
    QCOMPARE(QSet<QString>(disabled.begin(), disabled.end()), kStartDisabled);
    QCOMPARE(QSet<QString>(checked.begin(), checked.end()), kStartChecked);
}

// The three rows with true are the members of kStartChecked; the security page's four switches
// start off.
void TestMainWindowForm::featureSwitchesEnableTheirContents_data()
{
    QTest::addColumn<bool>("startsChecked");
    QTest::newRow("serverAuthenticatorEnabledGroupBox") << true;
    QTest::newRow("npsEnabledGroupBox") << true;
    QTest::newRow("m_serverLoggingNetworkGroupBox") << true;
    QTest::newRow("bastorinGeoIPEnabledGroupBox") << false;
    QTest::newRow("bastorinBFPEnableGroupBox") << false;
    QTest::newRow("bastorinLogonHoursEnableGroupBox") << false;
    QTest::newRow("bastorinACMEEnableGroupBox") << false;
}

// Switches a checkable group box on and off and checks every widget inside it after each step.
void TestMainWindowForm::featureSwitchesEnableTheirContents()
{
    QFETCH(bool, startsChecked);
    Form form;
    auto* box = find<QGroupBox>(form.window, QTest::currentDataTag());
    QVERIFY(box);
    QVERIFY(box->isCheckable());
    QCOMPARE(box->isChecked(), startsChecked);

    // Collected at all levels, so widgets in nested frames and layouts are checked as well as
    // direct children.
    const QList<QWidget*> contents = box->findChildren<QWidget*>();
    QVERIFY(!contents.isEmpty());
    // For a box that starts on, the steps are off, on, on, off; for one that starts off, on, off,
    // on, off. Both directions occur, and in the first case setting the same state twice must
    // change nothing.
    for (bool on : {!startsChecked, startsChecked, true, false}) {
        box->setChecked(on);
        for (QWidget* w : contents) {
            // Turning the switch on must not enable a widget the form itself disabled, nor
            // anything inside one. The box is passed as the end of the walk, so only parents
            // within it count.
            const bool expected = on && !disabledByForm(w, box);
            // isEnabled() is the effective state, which is what the switch changes; isEnabledTo()
            // would miss it.
            if (w->isEnabled() != expected)
                QFAIL(qPrintable(QString("%1 enabled %2 with the switch %3")
                                     .arg(w->objectName(), w->isEnabled() ? "yes" : "no", on ? "on" : "off")));
        }
    }
}

// Of these lists, the two monitoring lists ask for a context menu of their own.
void TestMainWindowForm::itemViewsSelectWholeRowsAndDoNotEdit_data()
{
    QTest::addColumn<bool>("customMenu");
    QTest::newRow("page3_capsListe") << false;
    QTest::newRow("page4_rapsListe") << false;
    QTest::newRow("page5_monitoringList") << true;
    QTest::newRow("webclientClientPoliciesList") << false;
    QTest::newRow("webclientServerPoliciesList") << false;
    QTest::newRow("webclientMonitoringList") << true;
}

void TestMainWindowForm::itemViewsSelectWholeRowsAndDoNotEdit()
{
    QFETCH(bool, customMenu);
    // Looked up by the common base class, so a list, a table or a tree will do.
    auto* view = find<QAbstractItemView>(m_form->window, QTest::currentDataTag());
    QVERIFY(view);
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    // Compares two booleans: a row with false just demands that the policy is not
    // CustomContextMenu, whichever other one it is.
    QCOMPARE(view->contextMenuPolicy() == Qt::CustomContextMenu, customMenu);
}

// Reads the colours from rendered pixels, so the style sheet is checked as it is drawn and not as
// it is written. The steps go from normal to pressed, disabled and focused, each undone before the
// next.
void TestMainWindowForm::saveButtonIsGreenOnlyWhileEnabled()
{
    Form form;
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    QPushButton* save = form.ui.saveButton;

    save->setEnabled(true);
    QCOMPARE(leftEdgeColour(save), QColor("#1e7e34"));
    // setDown() gives the pressed look without emitting pressed() or clicked().
    save->setDown(true);
    QCOMPARE(leftEdgeColour(save), QColor("#155d27"));
    save->setDown(false);

    save->setEnabled(false);
    const QColor disabled = leftEdgeColour(save);
    // The look of a disabled button depends on the platform, so the test demands no fixed colour,
    // only neither of the two greens.
    QVERIFY2(disabled != QColor("#1e7e34") && disabled != QColor("#155d27"), qPrintable(disabled.name()));
    // The refresh button next to it keeps the platform look.
    QVERIFY(leftEdgeColour(form.ui.refreshButton) != QColor("#1e7e34"));

    // The keyboard's focus draws a border in the palette's text colour round
    // the green (the highlight colour hardly shows on a dark palette).
    save->setEnabled(true);
    // A widget has the keyboard focus only while its window is active, so activation must be
    // complete before setFocus(), or hasFocus() below would be false.
    QApplication::setActiveWindow(&form.window);
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    save->setFocus(Qt::TabFocusReason);
    QVERIFY(save->hasFocus());
    const QImage focused = save->grab().toImage();
    // One pixel in lies on the border. The expected colour comes from the parent's palette,
    // because the style sheet can change the button's own.
    QCOMPARE(focused.pixelColor(1, focused.height() / 2), save->parentWidget()->palette().color(QPalette::WindowText));
    QCOMPARE(leftEdgeColour(save), QColor("#1e7e34"));
}

// Puts the window into a state unlike its start, takes a snapshot, re-applies all texts twice and
// takes another. Anything that differs outside the form texts is a failure; after that the texts
// themselves are checked.
void TestMainWindowForm::retranslateChangesOnlyTexts()
{
    Form form;
    Ui_MainWindow& ui = form.ui;
    Ui::GatewayPage& gateway = form.gateway;
    Ui::WebAccessPage& webAccess = form.webAccess;
    Ui::SecurityPage& security = form.security;

    // State that the pages set at run time.
    form.settings.serverPort->setText("8443");
    form.authentication.cookiesha256LineEdit->setText("secret-cookie-key");
    form.nps.npsSecretEdit->setText("radius secret");
    form.webClientWebApps.webclientSettingsCoreCustomWebAppLineEdit->setText("/srv/core");
    // The two copies of the shared form get different texts, so a mix-up between the gateway's and
    // the web client's tab would show.
    form.logonMessage[0].logonMessageRichEdit->setPlainText("Be nice.");
    form.logonMessage[1].logonMessagePlainEdit->setPlainText("Be nicer.");
    form.systemMessage[0].startDate->setDate(QDate(2030, 1, 2));
    form.systemMessage[0].endTime->setTime(QTime(17, 45));
    form.ssl.tls12CheckBox->setChecked(true);
    // Set against the start states, so that a fall back to the form's defaults is noticed: this
    // switch starts off, the NPS one starts on and adminIpRangeRemove starts disabled.
    form.acme.bastorinACMEEnableGroupBox->setChecked(true);
    form.nps.npsEnabledGroupBox->setChecked(false);
    form.allowedManager.adminIpRangeRemove->setEnabled(true);
    ui.warningErrorLabel->setVisible(false);
    // A display text, so the snapshot leaves it out; re-translation is expected to replace it,
    // which is checked at the end.
    form.serverPolicies[0].statusText->setText("page text");
    // This index and the two after it differ from the start pages, so a retranslateUi() that reset
    // the current page would be caught.
    ui.m_stackedWidget->setCurrentIndex(4);
    security.bastorinTabWidget->setCurrentIndex(3);
    form.overview.overviewStackedWidget->setCurrentIndex(0);
    // Moves Overview from the first to the fourth place, giving Client Policies, Server Policies,
    // Monitoring, Overview, Settings. A title applied by position would now land on the wrong
    // page.
    gateway.tabWidget->tabBar()->moveTab(0, 3);
    // Removing a tab does not delete its widget, so retranslate() may still pass webAccessTabs[2]
    // to its form.
    webAccess.webAccessTabWidget->removeTab(webAccess.webAccessTabWidget->indexOf(form.webAccessTabs[2]));

    const QMap<QString, QVariant> before = snapshot(form.window);
    // Guards the comparison below: if the lookups found nothing, two empty maps would be equal and
    // the test would pass without checking anything.
    QVERIFY(before.size() > 1000);
    // Applied twice, because a repeated language change must be as harmless as the first.
    form.retranslate();
    form.retranslate();
    const QMap<QString, QVariant> after = snapshot(form.window);

    // The keys come first: value() gives an empty QVariant for a missing key, which would read as
    // a changed value and hide that the object has gone.
    QCOMPARE(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (after.value(it.key()) != it.value())
            QFAIL(qPrintable(it.key() + " changed"));
    }

    // The texts themselves are back, and titles stay with their pages.
    QCOMPARE(form.serverPolicies[0].statusText->text(), QString("TextLabel"));
    // Finds the tab by its page and not by a number, as Overview now stands at index 3.
    QCOMPARE(gateway.tabWidget->tabText(gateway.tabWidget->indexOf(find<QWidget>(form.window, "serverOverView"))),
             QString("Overview"));
    QCOMPARE(gateway.tabWidget->tabText(gateway.tabWidget->indexOf(find<QWidget>(form.window, "CapList"))),
             QString("Client Policies"));
    // Seven tabs less the one removed: re-applying the texts must not bring it back.
    QCOMPARE(webAccess.webAccessTabWidget->count(), 6);
    QCOMPARE(webAccess.webAccessTabWidget->tabText(webAccess.webAccessTabWidget->indexOf(form.webAccessTabs[3])),
             QString("Remote Connections"));
    // This field has an input mask, which is re-applied along with the texts; the number typed
    // into it has to survive that.
    QCOMPARE(form.settings.serverPort->text(), QString("8443"));
}

// Creates the QApplication before the test object. No QWidget may exist earlier, which is why a
// Form is built inside the slots and never as a static object.
QTEST_MAIN(TestMainWindowForm)
#include "tst_mainwindow.moc"
