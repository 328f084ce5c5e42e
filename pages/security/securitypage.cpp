// The frame of the security page: its tabs, the side-bar entry, the tab
// changes that start and stop the polls, and the fill from the cache.

#include "securitypage.h"

#include "securitypage_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "PollTimer.h"
#include "acmepersistentdnsdialog.h"
#include "acmetab.h"
#include "allowlisttab.h"
#include "blockedclientstab.h"
#include "bruteforcetab.h"
#include "denylisttab.h"
#include "geoiptab.h"
#include "logonhourstab.h"
#include "ui_securitypage.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QTimer>

#include <iterator>

namespace veltrano::gui::security {

namespace {

// The titles of the page's tabs, in their order (translated as the page
// form's texts): the window opens wide enough for them before the page is
// built.
const FormTabBar kTabBars[] = {
    {0,
     {QT_TRANSLATE_NOOP("SecurityPage", "Deny-List"), QT_TRANSLATE_NOOP("SecurityPage", "Allow-List"),
      QT_TRANSLATE_NOOP("SecurityPage", "GeoIP Protection"), QT_TRANSLATE_NOOP("SecurityPage", "Brute Force Protection"),
      QT_TRANSLATE_NOOP("SecurityPage", "BFP - Blocked Clients"), QT_TRANSLATE_NOOP("SecurityPage", "Logon Hours"),
      QT_TRANSLATE_NOOP("SecurityPage", "Automatic Certificate (ACME)"), nullptr}},
};
const char* const kTabBarsContext = "SecurityPage";

} // namespace

SecurityPage::SecurityPage(PageHost& host, QWidget* parent)
    : Page(host, parent)
    , m_ui(std::make_unique<Ui::SecurityPage>())
{
    setFormTabBars(kTabBarsContext, kTabBars);
}

SecurityPage::~SecurityPage() = default;

void SecurityPage::build()
{
    m_ui->setupUi(this);
    setUpBanner(m_ui->header_bastorin, QStringLiteral(":/icons/bastorin.svg"), QStringLiteral("Bastorin"));

    // Each tab sets its form up when it is first shown.
    m_denyListTab = new DenyListTab(host());
    m_allowListTab = new AllowListTab(host());
    m_geoIPTab = new GeoIPTab(host(), *this);
    m_bruteForceTab = new BruteForceTab(host());
    m_blockedClientsTab = new BlockedClientsTab(host());
    m_logonHoursTab = new LogonHoursTab(host());
    m_acmeTab = new AcmeTab(host(), *this);
    QWidget* const tabs[] = {m_denyListTab,       m_allowListTab,  m_geoIPTab, m_bruteForceTab,
                             m_blockedClientsTab, m_logonHoursTab, m_acmeTab};
    QTabWidget* tabWidget = m_ui->bastorinTabWidget;
    for (std::size_t i = 0; i < std::size(tabs); ++i)
        tabWidget->addTab(tabs[i], QCoreApplication::translate(kTabBarsContext, kTabBars[0].titles[i]));
    tabWidget->setCurrentIndex(0);
    setFocusChainSegment(kFormTabStops_securitypage);

    // Poll timers: the first timeout of a status check already waits for
    // the window's rest after the action that started it, and a session its
    // poll ends is told by the poll's name.
    using veltrano::kmqquorvane::PollTimer;
    auto makeTimer = [this](const char* name, bool singleShot, const QString& pollInWords = QString()) {
        auto* timer = new PollTimer(this, pollInWords);
        timer->setObjectName(QLatin1String(name));
        timer->setSingleShot(singleShot);
        timer->setInterval(PollInterval);
        return timer;
    };
    m_rdsecGeoIPTimer = makeTimer("rdsecGeoIPTimer", true, tr("a check of the GeoIP database status"));
    m_rdsecAcmeServerTimer = makeTimer("rdsecAcmeServerTimer", true, tr("a check of the ACME web server status"));
    m_rdsecAcmeTimer = makeTimer("rdsecAcmeTimer", true, tr("a check of the certificate request's status"));
    m_rdsecBFPTimer = makeTimer("rdsecBFPTimer", false);
    // A poll runs while its tab is shown, so its tab is built; the checks
    // keep a tick of a tab not built from touching it.
    connect(m_rdsecGeoIPTimer, &QTimer::timeout, this, [this] {
        if (m_geoIPTab->isBuilt())
            m_geoIPTab->rdsecGeoIPCheckForResults();
    });
    connect(m_rdsecAcmeServerTimer, &QTimer::timeout, this, [this] {
        if (m_acmeTab->isBuilt())
            m_acmeTab->rdsecAcmeServerCheckForResults();
    });
    connect(m_rdsecAcmeTimer, &QTimer::timeout, this, [this] {
        if (m_acmeTab->isBuilt())
            m_acmeTab->rdsecAcmeCheckForResults();
    });
    connect(m_rdsecBFPTimer, &QTimer::timeout, this, &SecurityPage::rdsecUpdateBFPBlockedClientsList);
    connect(tabWidget, &QTabWidget::currentChanged, this, &SecurityPage::rdsecCurrentTabChanged);
}

void SecurityPage::refill()
{
    // The whole configuration, in the tabs built so far; the blocked clients
    // are asked for when their tab is shown.
    if (!context()->isBastorinSupported())
        return;
    refillBuiltTabs();
}

// ---- showing the page and its polls ---------------------------------------------

void SecurityPage::activate(bool checked)
{
    activateBastorin(checked);
}

void SecurityPage::stopTimers()
{
    rdsecStopTimers();
}

void SecurityPage::activateBastorin(bool checked)
{
    if (checked && context()->isBastorinSupported()) {
        showInStack();
        rdsecCurrentTabChanged(ui()->bastorinTabWidget->currentIndex());
        return;
    }
    rdsecStopTimers();
}

bool SecurityPage::isShowing(const QWidget* tab) const
{
    return isCurrentPage() && ui()->bastorinTabWidget->currentWidget() == tab;
}

void SecurityPage::rdsecCurrentTabChanged(int index)
{
    // A tab chosen while the page is not shown (the window going back to the
    // first tab on a disconnect) starts no poll.
    if (!isCurrentPage()) {
        rdsecStopTimers();
        return;
    }
    QWidget* const current = ui()->bastorinTabWidget->widget(index);

    if (current == m_blockedClientsTab) {
        // The tab is the one shown: it is built for its list.
        m_blockedClientsTab->ensureBuilt();
        rdsecUpdateBFPBlockedClientsList();
        m_rdsecBFPTimer->start(PollInterval);
        m_rdsecGeoIPTimer->stop();
        m_rdsecGeoIPCheckCount = 0;
        stopAcmePolls();
        return;
    }
    m_rdsecBFPTimer->stop();

    if (current == m_geoIPTab) {
        m_rdsecGeoIPCheckCount = 0;
        const int status = context()->rdsecGeoipUpdateStatus();
        if (status == 2 || status == 4) {
            m_rdsecGeoIPTimer->start(PollInterval);
            ++m_rdsecGeoIPCheckCount;
            if (m_geoIPTab->isBuilt())
                m_geoIPTab->lookingAgain();
        }
        stopAcmePolls();
        return;
    }
    m_rdsecGeoIPTimer->stop();
    m_rdsecGeoIPCheckCount = 0;

    if (current == m_acmeTab) {
        if (m_acmeTab->isBuilt())
            m_acmeTab->askAgainIfStopped();
        // The polls of a running request go on; a finished one needs none.
        if (context()->rdsecAcmeLogFinished())
            return;
        m_rdsecAcmeTimer->start(PollInterval);
        ++m_rdsecAcmeCheckCount;
        return;
    }
    stopAcmePolls();
}

void SecurityPage::stopAcmePolls()
{
    m_rdsecAcmeServerTimer->stop();
    m_rdsecAcmeServerCheckCount = 0;
    m_rdsecAcmeTimer->stop();
    m_rdsecAcmeCheckCount = 0;
}

void SecurityPage::rdsecStopTimers()
{
    m_rdsecBFPTimer->stop();
    m_rdsecGeoIPTimer->stop();
    m_rdsecGeoIPCheckCount = 0;
    stopAcmePolls();
}

void SecurityPage::resetPollCount(Poll poll)
{
    switch (poll) {
    case Poll::GeoIP: m_rdsecGeoIPCheckCount = 0; break;
    case Poll::AcmeServer: m_rdsecAcmeServerCheckCount = 0; break;
    case Poll::Acme: m_rdsecAcmeCheckCount = 0; break;
    }
}

SecurityPage::PollAgain SecurityPage::pollAgain(Poll poll)
{
    QTimer* timer = nullptr;
    int* count = nullptr;
    int limit = 0;
    const QWidget* tab = nullptr;
    switch (poll) {
    case Poll::GeoIP:
        timer = m_rdsecGeoIPTimer, count = &m_rdsecGeoIPCheckCount, limit = GeoIPPollLimit, tab = m_geoIPTab;
        break;
    case Poll::AcmeServer:
        timer = m_rdsecAcmeServerTimer, count = &m_rdsecAcmeServerCheckCount, limit = AcmeServerPollLimit,
        tab = m_acmeTab;
        break;
    case Poll::Acme:
        timer = m_rdsecAcmeTimer, count = &m_rdsecAcmeCheckCount, limit = AcmePollLimit, tab = m_acmeTab;
        break;
    }
    if (!isShowing(tab))
        return PollAgain::TabNotShown;
    if (*count >= limit)
        return PollAgain::LimitReached;
    timer->start(PollInterval);
    ++*count;
    return PollAgain::Started;
}

void SecurityPage::startPollAfterReset(Poll poll)
{
    resetPollCount(poll);
    switch (poll) {
    case Poll::GeoIP: m_rdsecGeoIPTimer->start(PollInterval); break;
    case Poll::AcmeServer: m_rdsecAcmeServerTimer->start(PollInterval); break;
    case Poll::Acme: m_rdsecAcmeTimer->start(PollInterval); break;
    }
}

void SecurityPage::sessionStarted()
{
    if (m_geoIPTab->isBuilt())
        m_geoIPTab->hideToken();
    m_rdsecAcmePersistentDnsAsked = false;
}

// ---- the fill -------------------------------------------------------------------

void SecurityPage::rdsecUpdateConfig(bool statusOnly)
{
    if (!context()->isBastorinSupported() || !context()->rdsecServerConfig())
        return;
    if (m_geoIPTab->isBuilt())
        m_geoIPTab->updateConfig(statusOnly);
    if (m_acmeTab->isBuilt())
        m_acmeTab->updateConfig(statusOnly);
    if (statusOnly)
        return;
    if (m_bruteForceTab->isBuilt())
        m_bruteForceTab->updateConfig();
    if (m_logonHoursTab->isBuilt())
        m_logonHoursTab->updateConfig();
}

void SecurityPage::rdsecUpdateDenyIpRangeList()
{
    if (m_denyListTab->isBuilt())
        m_denyListTab->rdsecUpdateDenyIpRangeList();
}

void SecurityPage::rdsecUpdateAllowIpRangeList()
{
    if (m_allowListTab->isBuilt())
        m_allowListTab->rdsecUpdateAllowIpRangeList();
}

void SecurityPage::rdsecUpdateBFPBlockedClientsList()
{
    // The server is asked only for a tab that shows the list.
    if (m_blockedClientsTab->isBuilt())
        m_blockedClientsTab->rdsecUpdateBFPBlockedClientsList();
}

bool SecurityPage::hasUnsavedSecurityEdits() const
{
    if (context()->isSecurityConfigModified())
        return true;
    return m_bruteForceTab->holdsRejectedInput() || m_acmeTab->holdsRejectedInput();
}

void SecurityPage::refreshDetailDialogs()
{
    emit rdsecRefreshDetailDialog();
}

QMetaObject::Connection SecurityPage::onDetailDialogRefresh(QObject* receiver, std::function<void()> refresh)
{
    return connect(this, &SecurityPage::rdsecRefreshDetailDialog, receiver, std::move(refresh));
}

void SecurityPage::refillAfterReload()
{
    // The reload replaced every entry object: the list views take the new
    // ones, so that later edits reach the configuration that Save writes.
    refillBuiltTabs();
}

bool SecurityPage::showRoute(MainWindowRoute route)
{
    QTabWidget* tabs = ui()->bastorinTabWidget;
    switch (route) {
    case BastorinDenyList: return selectTab(tabs, m_denyListTab);
    case BastorinAllowList: return selectTab(tabs, m_allowListTab);
    case BastorinGeoIPProtection: return selectTab(tabs, m_geoIPTab);
    case BastorinBruteForceProtection: return selectTab(tabs, m_bruteForceTab);
    case BastorinBlockedClients: return selectTab(tabs, m_blockedClientsTab);
    case BastorinLogonHours: return selectTab(tabs, m_logonHoursTab);
    case BastorinAutomaticCertificate: return selectTab(tabs, m_acmeTab);
    default: return false;
    }
}

// Before Save writes: a change of the ACME settings that moves the persistent
// DNS record the administrator publishes asks for the new records, whatever
// tab is shown; a change of the account drops the confirmation and looks at
// the request again.
bool SecurityPage::prepareSave()
{
    const auto config = context()->rdsecServerConfig();
    if (!config || !context()->isSecurityConfigModified() || m_rdsecAcmePersistentDnsAsked || !config->acmeEnabled())
        return true;
    bool pending = false;
    QStringList hosts;
    QString accountURL;
    QString caaIdentity;
    if (!context()->rdsecAcmePersistentDnsPending(pending, hosts, accountURL, caaIdentity))
        return true;
    if (pending && !accountURL.isEmpty() && !caaIdentity.isEmpty()) {
        AcmePersistentDNSDialog dialog(hosts, accountURL, caaIdentity, false, host().dialogParent());
        dialog.exec();
        m_rdsecAcmePersistentDnsAsked = true;
        config->setAcmePersistentChallengeInstalled(dialog.isConfirmed());
        return true;
    }
    config->setAcmePersistentChallengeInstalled(false);
    // An ACME tab not built yet polls the request's log once it is shown.
    if (!isBuilt() || !m_acmeTab->isBuilt())
        return true;
    startPollAfterReset(Poll::Acme);
    return true;
}

} // namespace veltrano::gui::security
