// The frame of the security page: its wiring, the side-bar entry, the tab
// changes that start and stop the polls, and the fill from the cache.

#include "securitypage.h"

#include "securitypage_tabbars.h"
#include "securitypage_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "deselectingtableview.h"
#include "security/QLogonHoursModel.h"
#include "security/QSecurityListModels.h"
#include "tableviews.h"
#include "ui_securitypage.h"

#include <QTabWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

namespace veltrano::gui::security {

namespace {

// Sets a widget from the cache without running its change slot.
template <typename Widget, typename Setter>
void setBlocked(Widget* widget, Setter set)
{
    const QSignalBlocker blocker(widget);
    set(widget);
}

} // namespace

SecurityPage::SecurityPage(PageHost& host, QWidget* parent)
    : Page(host, parent)
    , m_ui(std::make_unique<Ui::SecurityPage>())
{
    setFormTabBars(kFormTabBarsContext, kFormTabBars);
}

void SecurityPage::refill()
{
    // The whole configuration; the blocked clients are asked for when their
    // tab is shown.
    if (!context()->isBastorinSupported())
        return;
    rdsecUpdateConfig(false);
    rdsecUpdateDenyIpRangeList();
    rdsecUpdateAllowIpRangeList();
}

void SecurityPage::build()
{
    m_ui->setupUi(this);
    setUpBanner(m_ui->header_bastorin, QStringLiteral(":/icons/bastorin.svg"), QStringLiteral("Bastorin"));
    initGeoIPTab();
    // "Show" beside the access token follows it in the chain.
    std::vector<const char*> tabStops(std::begin(kFormTabStops), std::end(kFormTabStops));
    tabStops.insert(std::find(tabStops.begin(), tabStops.end(), std::string_view("bastorinGeoIPAccessTokenLineEdit")) + 1,
                    "bastorinGeoIPAccessTokenShowCheckBox");
    setFocusChainSegment(tabStops.data(), tabStops.size());

    auto makeTimer = [this](const char* name, bool singleShot) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QLatin1String(name));
        timer->setSingleShot(singleShot);
        timer->setInterval(PollInterval);
        return timer;
    };
    m_rdsecGeoIPTimer = makeTimer("rdsecGeoIPTimer", true);
    m_rdsecAcmeServerTimer = makeTimer("rdsecAcmeServerTimer", true);
    m_rdsecAcmeTimer = makeTimer("rdsecAcmeTimer", true);
    connect(m_rdsecGeoIPTimer, &QTimer::timeout, this, &SecurityPage::rdsecGeoIPCheckForResults);

    initIpListTabs();
    initBruteForceTabs();
    m_rdsecBFPTimer = makeTimer("rdsecBFPTimer", false);

    connect(ui()->bastorinTabWidget, &QTabWidget::currentChanged, this, &SecurityPage::rdsecCurrentTabChanged);
    connect(m_rdsecBFPTimer, &QTimer::timeout, this, &SecurityPage::rdsecUpdateBFPBlockedClientsList);

    initLogonHoursTab();
    initAcmeTab();
}

SecurityPage::~SecurityPage() = default;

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

int SecurityPage::tabIndex(Tab tab) const
{
    QWidget* const tabs[] = {ui()->bastorinDenyList,          ui()->bastorinAllowList,    ui()->bastorinGeoIPTab,
                             ui()->bastorinBFPTab,            ui()->bastorinBFPBlockedClientsTab,
                             ui()->bastorinLogonHoursTab,     ui()->bastorinACMETab};
    return ui()->bastorinTabWidget->indexOf(tabs[tab]);
}

bool SecurityPage::isShowing(Tab tab) const
{
    return isCurrentPage()
        && ui()->bastorinTabWidget->currentIndex() == tabIndex(tab);
}

void SecurityPage::rdsecCurrentTabChanged(int index)
{
    // A tab chosen while the page is not shown (the window going back to the
    // first tab on a disconnect) starts no poll.
    if (!isCurrentPage()) {
        rdsecStopTimers();
        return;
    }

    if (index == tabIndex(BlockedClientsTab)) {
        rdsecUpdateBFPBlockedClientsList();
        m_rdsecBFPTimer->start(PollInterval);
        m_rdsecGeoIPTimer->stop();
        m_rdsecGeoIPCheckCount = 0;
        stopAcmePolls();
        return;
    }
    m_rdsecBFPTimer->stop();

    if (index == tabIndex(GeoIPTab)) {
        m_rdsecGeoIPCheckCount = 0;
        const int status = context()->rdsecGeoipUpdateStatus();
        if (status == 2 || status == 4) {
            m_rdsecGeoIPTimer->start(PollInterval);
            ++m_rdsecGeoIPCheckCount;
        }
        stopAcmePolls();
        return;
    }
    m_rdsecGeoIPTimer->stop();
    m_rdsecGeoIPCheckCount = 0;

    if (index == tabIndex(AcmeTab)) {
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

void SecurityPage::sessionStarted()
{
    m_geoIPTokenShowCheckBox->setChecked(false);
    m_rdsecAcmePersistentDnsAsked = false;
}

void SecurityPage::sessionEnded()
{
    m_geoIPTokenShowCheckBox->setChecked(false);

    // Nothing of the server that was connected stays on show for the next
    // one: the lists let go of its entries, the fields and labels of its
    // texts (the next load fills them again).
    auto* form = ui();
    m_rdsecDenyListModel->setList({});
    m_rdsecAllowListModel->setList({});
    m_rdsecBFPModel->setList({});
    m_rdsecLogonHoursModel->setList({});
    m_rdsecLogonHoursFillWhenShown->cancel();
    for (QLineEdit* edit : {form->bastorinGeoIPAccessTokenLineEdit, form->bastorinBFPRetriesLineEdit,
                            form->bastorinBFPTimeDaysLineEdit, form->bastorinBFPTimeHoursLineEdit,
                            form->bastorinBFPTimeMinutesLineEdit, form->bastorinACMEHostNamesLineEdit,
                            form->bastorinACMEContactEmailLineEdit, form->bastorinACMEProviderLineEdit}) {
        const QSignalBlocker blocker(edit);
        edit->clear();
    }
    for (QLabel* label : {form->bastorinGeoIPCurrentConnectionStatusLabel, form->bastorinGeoIPSelectedCountriesLabel,
                          form->bastorinACMECurrentStatusLabel,
                          form->bastorinACMEHttpCurrentStatusLabel, form->bastorinACMEPeristentDNSCurrentStatusLabel}) {
        label->clear();
        label->setStyleSheet(QString());
    }
    form->bastorinLogonHoursInfoLabel->setText(tr("Select a user or a group."));
}

// ---- the fill -------------------------------------------------------------------

void SecurityPage::rdsecUpdateConfig(bool statusOnly)
{
    if (!context()->isBastorinSupported())
        return;
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;

    rdsecUpdateGeoIPStatus(config->geoipEnabled());
    rdsecACMEUpdateHttpServerStatus(config->acmeEnabled());
    rdsecACMEUpdateCertificateStatus();
    rdsecAcmeUpdatePersistentDNS(config->acmePersistentChallengeInstalled());
    if (statusOnly)
        return;

    // Every field shows the cache again: none holds refused input any more.
    host().rejectedInput().acceptWithin(this);

    setBlocked(ui()->bastorinGeoIPEnabledGroupBox, [&](auto* w) { w->setChecked(config->geoipEnabled()); });
    rdsecUpdateGeoIPMaxMindGroupBox(config->geoipEnabled());
    setBlocked(ui()->bastorinGeoIPAutoUpdateCheckBox, [&](auto* w) { w->setChecked(config->geoipAutoUpdate()); });
    {
        const QSignalBlocker lite(ui()->bastorinGeoIPLiteRadioButton);
        const QSignalBlocker full(ui()->bastorinGeoIPFullRadioButton);
        if (config->geoipLite())
            ui()->bastorinGeoIPLiteRadioButton->setChecked(true);
        else
            ui()->bastorinGeoIPFullRadioButton->setChecked(true);
    }
    setBlocked(ui()->bastorinGeoIPAccessTokenLineEdit, [&](auto* w) { w->setText(config->geoipToken()); });
    rdsecUpdateGeoIPSelectedCountries();

    setBlocked(ui()->bastorinBFPEnableGroupBox, [&](auto* w) { w->setChecked(config->bfpEnabled()); });
    setBlocked(ui()->bastorinBFPRetriesLineEdit,
               [&](auto* w) { w->setText(QString::number(quint32(config->bfpMaxFailedLogins()))); });
    setBlocked(ui()->bastorinLogonHoursEnableGroupBox, [&](auto* w) { w->setChecked(config->logonHoursEnabled()); });
    rdsecUpdateBFPTime();
    rdsecUpdateLogonHoursList();
    fillAcmeTab(*config);
}

bool SecurityPage::hasUnsavedSecurityEdits() const
{
    if (context()->isSecurityConfigModified())
        return true;
    const RejectedInput& rejected = host().rejectedInput();
    QList<const QWidget*> fields;
    for (const QLineEdit* field : bfpTimeFields())
        fields.append(field);
    fields << ui()->bastorinBFPRetriesLineEdit << ui()->bastorinACMEEditHostnamesPushButton
           << ui()->bastorinACMEEditEmailsPushButton;
    for (const QWidget* field : qAsConst(fields)) {
        if (rejected.isRejected(field))
            return true;
    }
    return false;
}

void SecurityPage::refillAfterReload()
{
    // The reload replaced every entry object: the list views take the new
    // ones, so that later edits reach the configuration that Save writes.
    rdsecUpdateConfig(false);
    rdsecUpdateDenyIpRangeList();
    rdsecUpdateAllowIpRangeList();
}

bool SecurityPage::showRoute(MainWindowRoute route)
{
    Ui::SecurityPage* form = ui();
    QTabWidget* tabs = form->bastorinTabWidget;
    switch (route) {
    case BastorinDenyList: return selectTab(tabs, form->bastorinDenyList);
    case BastorinAllowList: return selectTab(tabs, form->bastorinAllowList);
    case BastorinGeoIPProtection: return selectTab(tabs, form->bastorinGeoIPTab);
    case BastorinBruteForceProtection: return selectTab(tabs, form->bastorinBFPTab);
    case BastorinBlockedClients: return selectTab(tabs, form->bastorinBFPBlockedClientsTab);
    case BastorinLogonHours: return selectTab(tabs, form->bastorinLogonHoursTab);
    case BastorinAutomaticCertificate: return selectTab(tabs, form->bastorinACMETab);
    default: return false;
    }
}

} // namespace veltrano::gui::security
