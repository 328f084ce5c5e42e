#include "overviewtab.h"

#include "readablestyle.h"

#include "AppContextQuorvaneAdmin.h"
#include "QDataDisplay.h"
#include "certificatetab.h"
#include "inputchecks.h"
#include "linkfocus.h"
#include "ui_overviewtab.h"

#include <QGridLayout>
#include <QLabel>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui::server {

namespace {

QString componentTitle(const QString& prefix, bool disabled)
{
    return prefix + (disabled ? OverviewTab::tr("Disabled") : OverviewTab::tr("Enabled"));
}

// One link and nothing else; the label opens it in the desktop's browser.
// With a reason instead of an address, the reason as plain text in its place.
void setLink(QLabel* label, const QString& address, const QString& text, const QString& refusal)
{
    if (!refusal.isEmpty() || address.isEmpty()) {
        // Plain text takes no focus from Tab.
        label->setOpenExternalLinks(false);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The reason may quote the server's host, which can be of any length.
        label->setText(veltrano::data::shownInCell(refusal));
        return;
    }
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setOpenExternalLinks(true);
    markLinkOnTabFocus(label);
}

} // namespace

OverviewTab::OverviewTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::OverviewTab>())
{
    setObjectName(QStringLiteral("serverOverviewTab"));
}

OverviewTab::~OverviewTab() = default;

void OverviewTab::build()
{
    m_ui->setupUi(this);
    // Shown on the switched-off window while there is no session.
    keepReadableWhenOff(m_ui->notConnectedLabel);
    // The web-app links stand apart from the web-feed address at the right
    // of their box, however long the address is.
    if (auto* grid = qobject_cast<QGridLayout*>(ui()->webaccessGroupBox->layout())) {
        grid->setColumnStretch(1, 1);
        grid->setHorizontalSpacing(24);
    }
    for (QLabel* link : {ui()->waLinkLabel, ui()->qrLinkLabel})
        link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void OverviewTab::refill()
{
    updateOverview();
    const certificates::WebFeedAddress feed = certificates::currentWebFeedAddress();
    showWebFeedAddress(feed.address, feed.refusal);
}

void OverviewTab::updateOverview()
{
    // The server information is asked for whether the tab is built or not:
    // the findings of the load are drawn from it too.
    AppContextQuorvaneAdmin* ctx = context();
    const auto info = ctx->getInfo();
    if (!isBuilt())
        return;
    if (!info) {
        // The call failed and ended the session: nothing is known about the
        // components, so the boxes keep what they showed.
        return;
    }

    ui()->gatewayGroupBox->setTitle(componentTitle(tr("RD Gateway - "), info->gatewayDisabled()));
    ui()->webaccessGroupBox->setTitle(componentTitle(tr("RD WebAccess - "), info->webAccessDisabled()));
    // The host comes from the server: no link from a host the host check
    // refuses.
    const AppContextQuorvaneAdmin::ServiceHost service = ctx->serviceHost();
    const QString refusal = InputCheck::serviceHostProblem(service.host, service.port);
    setLink(ui()->waLinkLabel, ctx->webAccessUrl(), tr("Start RD WebAccess webapp"), refusal);
    setLink(ui()->qrLinkLabel, ctx->pindleUrl(), tr("Start Pindle webapp"), refusal);

    ui()->bastorinGroupBox->setVisible(ctx->isBastorinSupported());
    if (ctx->isRDWebClientSupported()) {
        ui()->rdWebClientGroupBox->show();
        ui()->rdWebClientGroupBox->setTitle(
            componentTitle(tr("RD WebClient - "), info->rdWebClientDisabled()));
    } else {
        ui()->rdWebClientGroupBox->hide();
    }
}

void OverviewTab::showWebFeedAddress(const QString& address, const QString& refusal)
{
    if (!isBuilt())
        return;
    QLabel* label = ui()->waWebFeedURLLabel;
    if (address.isEmpty() && refusal.isEmpty()) {
        label->clear();
        return;
    }
    // The host comes from the server: shown as text, never as markup, and
    // one of megabytes by its start (a selectable label lays out all it
    // holds on every paint); a refused one gives the reason in place of the
    // address.
    label->setTextFormat(Qt::PlainText);
    label->setText(veltrano::data::shownInCell(tr("WebFeed URL: ") + (address.isEmpty() ? refusal : address)));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void OverviewTab::showConnected(bool connected)
{
    if (!isBuilt())
        return;
    ui()->overviewStackedWidget->setCurrentIndex(connected ? 0 : 1);
}

void OverviewTab::sessionEnded()
{
    ui()->gatewayGroupBox->setTitle(tr("RD Gateway"));
    ui()->webaccessGroupBox->setTitle(tr("RD WebAccess"));
    ui()->rdWebClientGroupBox->setTitle(tr("RD WebClient"));
    // No link stays behind, and with it no stop for Tab where nothing shows.
    setLink(ui()->waLinkLabel, QString(), QString(), QString());
    setLink(ui()->qrLinkLabel, QString(), QString(), QString());
    ui()->waWebFeedURLLabel->clear();
}

} // namespace veltrano::gui::server
