#include "usermanagementpage.h"

#include "usermanagementpage_tabstops.h"

#include "qvumdomaintab.h"
#include "qvumgroupstab.h"
#include "qvumuserstab.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"

#include "ui_usermanagementpage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>

#include <cstddef>
#include <iterator>

namespace veltrano::gui::usermanagement {

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

const char kShowUsersWarningKey[] = "showUsersWarning";

// The translation context of the tab titles: the form's class.
constexpr char kTabBarsContext[] = "UserManagementPage";

// The titles of the page's tabs (users, groups, domain): known before the
// page is built (the width the window opens at), and given to the tabs when
// the page inserts them.
const veltrano::gui::FormTabBar kTabBars[] = {
    {0,
     {QT_TRANSLATE_NOOP("UserManagementPage", "Users"), QT_TRANSLATE_NOOP("UserManagementPage", "Groups"),
      QT_TRANSLATE_NOOP("UserManagementPage", "Domain"), nullptr}},
};

} // namespace

UserManagementPage::UserManagementPage(PageHost& host, QWidget* parent)
    : Page(host, parent)
    , m_ui(std::make_unique<Ui::UserManagementPage>())
{
    setFormTabBars(kTabBarsContext, kTabBars);
}

UserManagementPage::~UserManagementPage() = default;

void UserManagementPage::build()
{
    m_ui->setupUi(this);
    setUpBanner(m_ui->m_header_userManagement, QStringLiteral(":/icons/user.svg"), QStringLiteral("User Management"));

    m_users = new QvumUsersTab(host(), this);
    m_groups = new QvumGroupsTab(host(), this);
    m_domain = new QvumDomainTab(host(), this);
    QWidget* const tabs[] = {m_users, m_groups, m_domain};
    QTabWidget* tabWidget = ui()->userManagementTab;
    for (std::size_t i = 0; i < std::size(tabs); ++i)
        tabWidget->addTab(tabs[i], QCoreApplication::translate(kTabBarsContext, kTabBars[0].titles[i]));
    tabWidget->setCurrentIndex(0);
    setFocusChainSegment(kFormTabStops_usermanagementpage);
    showSupportedPage();

    connect(m_users, &QvumUsersTab::domainRequested, this, &UserManagementPage::qvumSwitch2Domain);
    connect(m_groups, &QvumGroupsTab::domainRequested, this, &UserManagementPage::qvumSwitch2Domain);
}

void UserManagementPage::refill()
{
    showSupportedPage();
    refillBuiltTabs();
}

// ---- fillers --------------------------------------------------------------------

void UserManagementPage::qvumUpdateDomain()
{
    if (m_users->isBuilt())
        m_users->showDomainState();
    if (m_groups->isBuilt())
        m_groups->showDomainState();
    if (m_domain->isBuilt())
        m_domain->qvumUpdateDomain();
}

void UserManagementPage::qvumUpdateUserList()
{
    if (m_users->isBuilt())
        m_users->qvumUpdateUserList();
}

void UserManagementPage::qvumUpdateGroupList()
{
    if (m_groups->isBuilt())
        m_groups->qvumUpdateGroupList();
}

// ---- entering and leaving -----------------------------------------------------------

void UserManagementPage::showSupportedPage()
{
    // The note for a server without a user database of its own stands in
    // the stack only while it shows: a stack measures every page it holds
    // whenever it is laid out, and would lay the note's long wrapped text
    // out for a page that never shows it.
    QStackedWidget* stack = ui()->m_userManagementStackedWidget;
    QWidget* note = ui()->m_userManagementWindowsInfo;
    if (context()->isUserManagementSupported()) {
        stack->setCurrentWidget(ui()->m_userManagementPage);
        stack->removeWidget(note);
    } else {
        if (stack->indexOf(note) < 0)
            stack->addWidget(note);
        stack->setCurrentWidget(note);
    }
}

void UserManagementPage::sessionStarted()
{
    showSupportedPage();
}

void UserManagementPage::activate(bool checked)
{
    activateUsers(checked);
}

void UserManagementPage::activateUsers(bool checked)
{
    if (checked) {
        showInStack();
        return;
    }
    AppContextQuorvaneAdmin* ctx = context();
    if (!ctx->isUserManagementSupported() || !ctx->isUserDatabaseModified())
        return;

    QSettings settings(QSettings::UserScope, QStringLiteral("Veltrano"), QStringLiteral("Quorvane"));
    const QString key = QLatin1String(kShowUsersWarningKey);
    if (settings.contains(key) && !settings.value(key).toBool())
        return;

    QMessageBox box(QMessageBox::Information, QString(),
                    tr("Changes to the user database needs to be saved, before changes take effect!"),
                    QMessageBox::Ok, host().dialogParent());
    box.setDefaultButton(QMessageBox::Ok);
    auto* dontShow = new QCheckBox(QStringLiteral("Dont show this warning again"), &box);
    box.setCheckBox(dontShow);
    connect(dontShow, &QCheckBox::stateChanged, &box, [&settings, key](int state) {
        settings.setValue(key, state != Qt::Checked);
    });
    box.exec();
}

// ---- tabs -------------------------------------------------------------------------

void UserManagementPage::qvumSwitch2Domain()
{
    ui()->userManagementTab->setCurrentWidget(m_domain);
}

QMenu* UserManagementPage::groupMenu()
{
    m_groups->ensureBuilt();
    return m_groups->groupMenu();
}

bool UserManagementPage::showRoute(MainWindowRoute route)
{
    showSupportedPage();
    // Without user management every route of the entry shows the note.
    if (!context()->isUserManagementSupported())
        return true;
    QTabWidget* tabs = ui()->userManagementTab;
    switch (route) {
    case UserMgmtUsers: return selectTab(tabs, m_users);
    case UserMgmtGroups: return selectTab(tabs, m_groups);
    case UserMgmtDomain: return selectTab(tabs, m_domain);
    default: return false;
    }
}

} // namespace veltrano::gui::usermanagement
