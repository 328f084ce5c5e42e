/*
 * Shows five counters and the web-feed address from the data cached in the application context,
 * and turns button clicks into requests for another tab. build() creates the form first, because
 * the fillers reach their labels through ui(), and then fills the counters; refill() recounts and
 * also renews the address when the cache allows it. The switch slots only emit tabRequested with
 * an index, so this tab needs no knowledge of the tab widget that acts on it. The address is kept
 * nowhere but in its label: the tool tip and the copy button both read it back from there.
 */
#include "webaccessoverviewtab.h"

#include "webaccessoverviewtab_tabstops.h"

#include "webaccesstabindex.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "certificatetab.h"
#include "hoverselect.h"
#include "plaintooltip.h"
#include "ui_webaccessoverviewtab.h"

#include "webaccess/QAllowListData.h"
#include "webaccess/QResourceData.h"
#include "webaccess/QServerData.h"
#include "webaccess/QVLWSAgentData.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSslCertificate>

namespace veltrano::gui::webaccess {

namespace {

// Skips null entries and those whose lastUpdated() is -1, the value a delete sets instead of
// erasing the entry, so the plain list size could be too high. Three entries with lastUpdated() 0,
// -1 and 25 count as 2.
template <typename List>
int countNotDeleted(const List& list)
{
    int count = 0;
    for (const auto& entry : list) {
        if (entry && entry->lastUpdated() != -1)
            ++count;
    }
    return count;
}

} // namespace

WebAccessOverviewTab::WebAccessOverviewTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
{
    setObjectName(QStringLiteral("webAccessOverviewTab"));
}

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete form
// class, which the header only declares.
WebAccessOverviewTab::~WebAccessOverviewTab() = default;

void WebAccessOverviewTab::build()
{
    m_ui = std::make_unique<Ui::WebAccessOverviewTab>();
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_webaccessoverviewtab);

    auto* form = ui();
    // The address can be selected and copied; drawn as plain text until
    // the pointer comes over it.
    selectableByMouseOnHover(form->webAccessOverviewConfigWebFeedUrlValueLabel);
    // The address asks for no width (its form says so): a long one shows
    // its start rather than widening the page, and with it every page of
    // the window, past a small screen.
    form->webAccessOverviewConfigWebFeedUrlValueLabel->installEventFilter(this);
    connect(form->webAccessOverviewAllowListPushButton, &QPushButton::clicked, this,
            &WebAccessOverviewTab::rdwaSwitch2AllowList);
    connect(form->webAccessOverviewRemoteConnectionsPushButton, &QPushButton::clicked, this,
            &WebAccessOverviewTab::rdwaSwitch2RemoteConnections);
    connect(form->webAccessOverviewDesktopServersPushButton, &QPushButton::clicked, this,
            &WebAccessOverviewTab::rdwaSwitch2RemoteDesktopServers);
    connect(form->webAccessOverviewRDGatewayServersPushButton, &QPushButton::clicked, this,
            &WebAccessOverviewTab::rdwaSwitch2RDGatewayServers);
    connect(form->webAccessOverviewAgentsPushButton, &QPushButton::clicked, this,
            &WebAccessOverviewTab::rdwaSwitch2WorkstationAddon);
    connect(form->webAccessOverviewConfigWebFeedUrlPushButton, &QPushButton::clicked, this,
            &WebAccessOverviewTab::rdwaCopyWebFeedURL);
    // Needs the form set up above. Only the counters are filled here; the address is left to
    // refill() and rdwaUpdateWebFeedAddress().
    rdwaUpdateOverview();
}

void WebAccessOverviewTab::refill()
{
    rdwaUpdateOverview();
    // Without web-access support or a cached web-access configuration, the address label and its
    // copy button keep their present state.
    if (context()->isWebAccessSupported() && context()->rdwaServerConfig())
        rdwaUpdateWebFeedAddress();
}

// Recounts from the cache as it is at this moment, so the cache has to be emptied before this runs
// for the counters to drop to zero. The form must already exist.
void WebAccessOverviewTab::sessionEnded()
{
    rdwaUpdateOverview();
    ui()->webAccessOverviewConfigWebFeedUrlValueLabel->clear();
    // With the label now empty this removes the tool tip, which would otherwise still hold the old
    // address.
    updateWebFeedTip();
}

// Watches the address label for size changes, since the same text can become cut or whole as the
// window is resized. The event is passed on to the base class in either case, so the label still
// handles it.
bool WebAccessOverviewTab::eventFilter(QObject* watched, QEvent* event)
{
    if (m_ui && watched == m_ui->webAccessOverviewConfigWebFeedUrlValueLabel && event->type() == QEvent::Resize)
        updateWebFeedTip();
    return PageTab::eventFilter(watched, event);
}

void WebAccessOverviewTab::updateWebFeedTip()
{
    QLabel* label = ui()->webAccessOverviewConfigWebFeedUrlValueLabel;
    // Cut means narrower than the label would like to be: with a size hint of 420 pixels, a width
    // of 300 gives a tool tip and a width of 420 removes it.
    const bool cut = !label->text().isEmpty() && label->width() < label->sizeHint().width();
    label->setToolTip(cut ? plainToolTip(label->text()) : QString());
}

void WebAccessOverviewTab::rdwaUpdateOverview()
{
    const auto* ctx = context();
    const int resources = countNotDeleted(ctx->rdwaResources());
    const int terminalServers = countNotDeleted(ctx->rdwaTerminalServers());
    const int gatewayServers = countNotDeleted(ctx->rdwaGatewayServers());
    const int agents = countNotDeleted(ctx->rdwaWorkstationAgents());
    const auto allowList = ctx->rdwaAllowList();
    // A missing allow-list counts as zero. Its items are counted as they stand, without the -1
    // test used for the other four lists.
    const int allowed = allowList ? allowList->items().size() : 0;

    auto* form = ui();
    form->webAccessOverviewAllowListLabel->setText(QString::number(allowed));
    form->webAccessOverviewRemoteConnectionsLabel->setText(QString::number(resources));
    form->webAccessOverviewDesktopServersLabel->setText(QString::number(terminalServers));
    form->webAccessOverviewRDGatewayServersLabel->setText(QString::number(gatewayServers));
    form->webAccessOverviewAgentsLabel->setText(QString::number(agents));
}

void WebAccessOverviewTab::rdwaUpdateWebFeedAddress()
{
    // The address the certificate and the server's host name give; it comes
    // from the server, so it is shown as text, never as markup.
    auto* ctx = context();
    const QSslCertificate* cached = ctx->serverCertificate();
    const auto server = ctx->serverConfig();
    // refill() tests the web-access configuration, while this reads the general server
    // configuration, so null is still possible here: it means no overwrite name and port 443, the
    // HTTPS default.
    const bool overwriteIsSet = server && server->overwriteHostnameIsSet();
    const QString overwrite = server ? server->overwriteHostname() : QString();
    const int port = server ? server->port() : 443;
    // A host the host check refuses gives its reason in place of the address.
    const certificates::WebFeedAddress feed = certificates::webFeedAddress(
        certificates::webFeedHost(overwriteIsSet, overwrite, cached ? *cached : QSslCertificate()), port);
    QLabel* label = ui()->webAccessOverviewConfigWebFeedUrlValueLabel;
    // QLabel's default format guesses whether a text is markup, so the format is fixed before the
    // text is set.
    label->setTextFormat(Qt::PlainText);
    label->setText(feed.text());
    // A new text need not change the label's size, so the event filter cannot be relied on to
    // renew the tool tip.
    updateWebFeedTip();
    // A reason is nothing to hand to users.
    ui()->webAccessOverviewConfigWebFeedUrlPushButton->setEnabled(!feed.address.isEmpty());
}

void WebAccessOverviewTab::rdwaSwitch2AllowList()
{
    // WebAccessPage connects this signal straight to QTabWidget::setCurrentIndex, so the enum
    // values must match the order in which the page inserts its tabs. The same holds for the four
    // slots below.
    emit tabRequested(WebAccessTabIndex::AllowListTab);
}

void WebAccessOverviewTab::rdwaSwitch2RemoteConnections()
{
    emit tabRequested(WebAccessTabIndex::RemoteConnectionsTab);
}

void WebAccessOverviewTab::rdwaSwitch2RemoteDesktopServers()
{
    emit tabRequested(WebAccessTabIndex::RemoteDesktopServersTab);
}

void WebAccessOverviewTab::rdwaSwitch2RDGatewayServers()
{
    emit tabRequested(WebAccessTabIndex::GatewayServersTab);
}

void WebAccessOverviewTab::rdwaSwitch2WorkstationAddon()
{
    emit tabRequested(WebAccessTabIndex::WorkstationAddonTab);
}

void WebAccessOverviewTab::rdwaCopyWebFeedURL()
{
    // Copies whatever the label shows, even a refusal reason; disabling the button when the feed
    // has no address is what keeps such a reason off the clipboard.
    QGuiApplication::clipboard()->setText(ui()->webAccessOverviewConfigWebFeedUrlValueLabel->text(),
                                          QClipboard::Clipboard);
    host().flashCopied(ui()->webAccessOverviewConfigWebFeedUrlPushButton);
}

} // namespace veltrano::gui::webaccess
