/*
 * Connects the GeoIP form to the cached security configuration and follows the state of the
 * server's database. A user's change runs a slot that writes the value to the cache and has Save
 * checked again; updateConfig() goes the other way, with the signals blocked so that showing a
 * value does not count as an edit. While the database is busy, the status update asks the page for
 * another poll, and rdsecGeoIPCheckForResults() loads the state and updates the status once more,
 * until the state settles or the page reports its limit. build() must run first, since it creates
 * the "Show" box and the connections.
 */
#include "geoiptab.h"
#include "storedtext.h"
#include "statuscolours.h"

#include "geoiptab_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "servertext.h"
#include "secretlineedit.h"
#include "countryselectdialog.h"
#include "securitytabhost.h"
#include "ui_geoiptab.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QTime>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

namespace veltrano::gui::security {


namespace {

// States of the server's GeoIP database.
namespace geoip {
// The numbers are compared with what rdsecGeoipUpdateStatus() returns, so they must not be
// renumbered. Checking and Downloading are the busy states, which lead to another poll.
enum State {
    Unchecked = 1,
    Checking = 2,
    UpdateAvailable = 3,
    Downloading = 4,
    UpToDate = 5,
    Failed = 6,
};
} // namespace geoip

} // namespace

// The page is kept as a reference and must outlive the tab's use of it: it counts the polls and
// knows about unsaved edits.
GeoIPTab::GeoIPTab(PageHost& host, SecurityTabHost& page, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::GeoIPTab>())
    , m_page(page)
{
    setObjectName(QStringLiteral("bastorinGeoIPTab"));
}

// Defined here because the form class is complete only in this source file, and the unique_ptr
// needs that to delete it.
GeoIPTab::~GeoIPTab() = default;

void GeoIPTab::build()
{
    m_ui->setupUi(this);
    auto* form = ui();
    connect(form->bastorinGeoIPEnabledGroupBox, &QGroupBox::toggled, this, &GeoIPTab::rdsecGeoIPEnabled);
    connect(form->bastorinGeoIPAutoUpdateCheckBox, &QCheckBox::stateChanged, this,
            &GeoIPTab::rdsecGeoIPAutoUpdateEnabled);
    // clicked comes from the user and not from setChecked(), and a choice runs just the chosen
    // button's slot. With toggled, the button being cleared would report as well.
    connect(form->bastorinGeoIPLiteRadioButton, &QRadioButton::clicked, this, &GeoIPTab::rdsecGeoIPLiteSelected);
    connect(form->bastorinGeoIPFullRadioButton, &QRadioButton::clicked, this, &GeoIPTab::rdsecGeoIPFullSelected);
    connect(form->bastorinGeoIPAccessTokenLineEdit, &QLineEdit::textChanged, this, &GeoIPTab::rdsecGeoIPTokenChanged);
    connect(form->bastorinGeoIPSelectedCountriesPushButton, &QPushButton::clicked, this,
            &GeoIPTab::rdsecGeoIPSelectCountries);
    connect(form->bastorinManualUpdatePushButton, &QPushButton::clicked, this, &GeoIPTab::rdsecGeoIPUpdateManual);

    // The server's texts are shown as they are, never as markup; the status
    // wraps where it says that the console stopped looking.
    form->bastorinGeoIPCurrentConnectionStatusLabel->setTextFormat(Qt::PlainText);
    form->bastorinGeoIPCurrentConnectionStatusLabel->setWordWrap(true);
    form->bastorinGeoIPSelectedCountriesLabel->setTextFormat(Qt::PlainText);

    // The access token is a secret: hidden unless "Show" is checked beside it.
    SecretLineEdit* token = form->bastorinGeoIPAccessTokenLineEdit;
    token->setEchoMode(QLineEdit::Password);
    m_geoIPTokenShowCheckBox = new QCheckBox(tr("Show"), form->bastorinGeoIPAccountGroupBox);
    m_geoIPTokenShowCheckBox->setObjectName(QStringLiteral("bastorinGeoIPAccessTokenShowCheckBox"));
    // The token field is put back into a single cell, row 2, column 1, which leaves column 2 of
    // that row for "Show". With a layout other than a grid, the field stays where the form put it.
    if (auto* grid = qobject_cast<QGridLayout*>(form->bastorinGeoIPAccountGroupBox->layout())) {
        grid->removeWidget(token);
        grid->addWidget(token, 2, 1);
        grid->addWidget(m_geoIPTokenShowCheckBox, 2, 2);
    }
    // The token field is the connection's context object, so the connection ends with the field
    // and the captured pointer is not used after that.
    connect(m_geoIPTokenShowCheckBox, &QCheckBox::toggled, token,
            [token](bool show) { token->setSecretShown(show); });

    // "Show" beside the access token follows it in the chain.
    std::vector<const char*> tabStops(std::begin(kFormTabStops_geoiptab), std::end(kFormTabStops_geoiptab));
    // The string_view makes find() compare the characters; two const char pointers would be
    // compared by address. The + 1 inserts behind the token field, so its name has to be in the
    // table: if the field is renamed in the form, this text must follow.
    tabStops.insert(std::find(tabStops.begin(), tabStops.end(), std::string_view("bastorinGeoIPAccessTokenLineEdit")) + 1,
                    "bastorinGeoIPAccessTokenShowCheckBox");
    setFocusChainSegment(tabStops.data(), tabStops.size());
}

void GeoIPTab::refill()
{
    // Without support or a configuration the fields keep what they show.
    if (context()->isBastorinSupported() && context()->rdsecServerConfig())
        updateConfig(false);
}

void GeoIPTab::hideToken()
{
    // Unchecking runs the toggled connection made in build(), which hides the text. If the box is
    // already unchecked, no signal comes and nothing changes.
    m_geoIPTokenShowCheckBox->setChecked(false);
}

void GeoIPTab::sessionEnded()
{
    auto* form = ui();
    {
        // Emptied before it is hidden: the copy it draws while shown goes
        // with the text.
        const QSignalBlocker blocker(form->bastorinGeoIPAccessTokenLineEdit);
        // With the signals blocked, rdsecGeoIPTokenChanged() does not run; otherwise clearing the
        // field would write an empty token into the cached configuration.
        form->bastorinGeoIPAccessTokenLineEdit->showSecret(QString());
    }
    hideToken();
    // Both are reset so that a later lookingAgain() cannot bring back the status text of the ended
    // session.
    m_stoppedLooking = false;
    m_statusText.clear();
    for (QLabel* label : {form->bastorinGeoIPCurrentConnectionStatusLabel, form->bastorinGeoIPSelectedCountriesLabel}) {
        label->clear();
        label->setStyleSheet(QString());
    }
}

void GeoIPTab::updateConfig(bool statusOnly)
{
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;
    // The status comes first because it is needed in both modes. A poll stops after it, so fields
    // the user is editing are not overwritten.
    rdsecUpdateGeoIPStatus(config->geoipEnabled());
    if (statusOnly)
        return;

    // Every field shows the cache again: none holds refused input any more.
    host().rejectedInput().acceptWithin(this);
    auto* form = ui();
    {
        // Unblocked, setChecked() would run rdsecGeoIPEnabled(), which writes to the configuration
        // and updates the status a second time, possibly asking for a second poll.
        const QSignalBlocker blocker(form->bastorinGeoIPEnabledGroupBox);
        form->bastorinGeoIPEnabledGroupBox->setChecked(config->geoipEnabled());
    }
    // Called by hand, since the blocked toggled signal does not recolour the title.
    rdsecUpdateGeoIPMaxMindGroupBox(config->geoipEnabled());
    {
        const QSignalBlocker blocker(form->bastorinGeoIPAutoUpdateCheckBox);
        form->bastorinGeoIPAutoUpdateCheckBox->setChecked(config->geoipAutoUpdate());
    }
    {
        // Only the chosen button is set and the exclusive radio buttons clear the other one, so
        // both change and both are blocked.
        const QSignalBlocker lite(form->bastorinGeoIPLiteRadioButton);
        const QSignalBlocker full(form->bastorinGeoIPFullRadioButton);
        if (config->geoipLite())
            form->bastorinGeoIPLiteRadioButton->setChecked(true);
        else
            form->bastorinGeoIPFullRadioButton->setChecked(true);
    }
    {
        // Showing the stored token must not come back through rdsecGeoIPTokenChanged() as an edit.
        const QSignalBlocker blocker(form->bastorinGeoIPAccessTokenLineEdit);
        showStoredSecret(form->bastorinGeoIPAccessTokenLineEdit, config->geoipToken());
    }
    rdsecUpdateGeoIPSelectedCountries();
}

// ---- settings -------------------------------------------------------------------

void GeoIPTab::rdsecGeoIPEnabled(bool state)
{
    // The cache is written before updateSaveEnabled(), so that the check sees the new value. The
    // other setting slots keep the same order, and they too skip the write when there is no
    // configuration.
    if (const auto config = context()->rdsecServerConfig())
        config->setGeoipEnabled(state);
    rdsecUpdateGeoIPMaxMindGroupBox(state);
    rdsecUpdateGeoIPStatus(state);
    host().updateSaveEnabled();
}

void GeoIPTab::rdsecGeoIPAutoUpdateEnabled(int state)
{
    // stateChanged passes a Qt::CheckState as a number: 2 (Checked) gives true, while 0 and 1
    // (partially checked) give false.
    if (const auto config = context()->rdsecServerConfig())
        config->setGeoipAutoUpdate(state == Qt::Checked);
    host().updateSaveEnabled();
}

void GeoIPTab::rdsecGeoIPLiteSelected()
{
    if (const auto config = context()->rdsecServerConfig())
        config->setGeoipLite(true);
    host().updateSaveEnabled();
}

void GeoIPTab::rdsecGeoIPFullSelected()
{
    if (const auto config = context()->rdsecServerConfig())
        config->setGeoipLite(false);
    host().updateSaveEnabled();
}

void GeoIPTab::rdsecGeoIPTokenChanged(const QString& text)
{
    if (const auto config = context()->rdsecServerConfig())
        config->setGeoipToken(text);
    host().updateSaveEnabled();
}

// Colours the account box's title to show whether GeoIP protection is on; the box is not enabled
// or disabled here. When off, the title is grey on light and dark windows alike. When on, a dark
// window with the text colour #f0f0f0 gives "QGroupBox::title{ color: #f0f0f0 }", and a light one
// gives black.
void GeoIPTab::rdsecUpdateGeoIPMaxMindGroupBox(bool state)
{
    // Black and grey on a light window; beside a dark one the active title
    // takes the window's text colour (black would not read on it).
    QGroupBox* box = ui()->bastorinGeoIPAccountGroupBox;
    QString colour = state ? QStringLiteral("black") : QStringLiteral("gray");
    const QPalette palette = box->parentWidget() ? box->parentWidget()->palette() : box->palette();
    if (state && isDarkPalette(palette))
        colour = palette.color(QPalette::WindowText).name();
    box->setStyleSheet(QStringLiteral("QGroupBox::title{ color: %1 }").arg(colour));
}

// ---- countries ------------------------------------------------------------------

void GeoIPTab::rdsecGeoIPSelectCountries()
{
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;
    // The dialog starts from the stored codes, and the configuration is changed only after OK. The
    // label is then rebuilt from the configuration, not from the dialog.
    CountrySelect dialog(config->geoipAllowedIsos(), host().dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    config->setGeoipAllowedIsos(dialog.selectedCountries());
    host().updateSaveEnabled();
    rdsecUpdateGeoIPSelectedCountries();
}

void GeoIPTab::rdsecUpdateGeoIPSelectedCountries()
{
    const auto config = context()->rdsecServerConfig();
    // The codes as stored: one the country dialog does not know (a code in
    // lower case among them) reads as the server holds it.
    QString codes = config ? config->geoipAllowedIsos() : QString();
    // The stored list is separated by commas: "DE,FR,private" is shown as "DE FR private". Only
    // this local copy is changed.
    codes.replace(QLatin1Char(','), QLatin1Char(' '));
    QLabel* label = ui()->bastorinGeoIPSelectedCountriesLabel;
    const QSignalBlocker blocker(label);
    veltrano::gui::setServerText(label, tr("Selected countries: ") + QStringLiteral("%1"), codes);
}

// ---- database state -------------------------------------------------------------

void GeoIPTab::rdsecUpdateGeoIPStatus(bool enabled)
{
    QLabel* label = ui()->bastorinGeoIPCurrentConnectionStatusLabel;
    const QSignalBlocker blocker(label);
    // Each run writes a fresh status, so the note that the console stopped looking is gone. The
    // flag is set again below if this run reaches the limit.
    m_stoppedLooking = false;
    // With protection off the status is blank, and the return comes before the poll request, so
    // this run does not ask for another look.
    if (!enabled) {
        label->setStyleSheet(QString());
        label->setText(QString());
        return;
    }

    const QString orange = veltrano::gui::warningStyleSheet();
    const QString green = veltrano::gui::goodStyleSheet();
    bool updateShown = false;
    bool poll = false;
    switch (context()->rdsecGeoipUpdateStatus()) {
    case geoip::Unchecked:
        label->setText(tr("Unchecked"));
        label->setStyleSheet(orange);
        // Resetting the count here gives the next busy phase its full number of polls.
        m_page.resetPollCount(SecurityTabHost::Poll::GeoIP);
        break;
    case geoip::Checking:
        label->setText(tr("Checking ..."));
        label->setStyleSheet(orange);
        poll = true;
        break;
    case geoip::UpdateAvailable:
        label->setText(tr("Update available"));
        label->setStyleSheet(orange);
        updateShown = true;
        break;
    case geoip::Downloading:
        label->setText(tr("Downloading ..."));
        label->setStyleSheet(green);
        poll = true;
        break;
    case geoip::UpToDate:
        label->setText(tr("Up to Date"));
        label->setStyleSheet(green);
        m_page.resetPollCount(SecurityTabHost::Poll::GeoIP);
        break;
    case geoip::Failed:
        // The server's own error text is the status here, in place of a fixed one.
        veltrano::gui::setServerText(label, context()->rdsecGeoipConnectionError());
        label->setStyleSheet(veltrano::gui::errorStyleSheet());
        m_page.resetPollCount(SecurityTabHost::Poll::GeoIP);
        break;
    // A state outside 1 to 6 leaves the label's text and colour as they were and asks for no poll.
    default:
        m_page.resetPollCount(SecurityTabHost::Poll::GeoIP);
        break;
    }
    // The manual update is offered only while the server reports an available update, so the
    // button disappears once the state moves on to Downloading.
    ui()->bastorinManualUpdatePushButton->setVisible(updateShown);

    // A busy database is looked at again while the tab is shown, at most
    // GeoIPPollLimit times after a reset. Past that the state may change
    // unseen: the status says since when it is not looked at.
    if (poll && m_page.pollAgain(SecurityTabHost::Poll::GeoIP) == SecurityTabHost::PollAgain::LimitReached) {
        // Saved before the note is added, so that lookingAgain() can restore the bare status. The
        // label then reads, for example, "Downloading ... (as of 14:03:27: the console stopped
        // asking ...)".
        m_statusText = label->text();
        m_stoppedLooking = true;
        label->setText(tr("%1 (as of %2: the console stopped asking the server; open this tab again to ask again)")
                           .arg(m_statusText, QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
    }
}

void GeoIPTab::lookingAgain()
{
    // Without this check a saved text from an earlier stop, or an empty one, would replace the
    // current status.
    if (!m_stoppedLooking)
        return;
    m_stoppedLooking = false;
    QLabel* label = ui()->bastorinGeoIPCurrentConnectionStatusLabel;
    const QSignalBlocker blocker(label);
    // Only the text needs restoring, since the colour was left alone when the note was added. The
    // server is not asked here.
    label->setText(m_statusText);
}

void GeoIPTab::rdsecGeoIPCheckForResults()
{
    // Must come before updateConfig(), which only shows what the context holds. That call may in
    // turn ask for the next poll, which keeps the loop going while the database is busy.
    context()->loadSecurityConfig(true);
    // The database's state alone: the poll makes its own call and no other
    // (the certificate tab's state would download the certificate).
    if (context()->isBastorinSupported())
        updateConfig(true);
    host().fillers().detectWarningsErrors();
    host().fillers().updateWarningsErrors();
}

void GeoIPTab::rdsecGeoIPUpdateManual()
{
    context()->rdsecUpdateGeoIPDBManual();
    // Reset before the state is shown again: the status update below may ask for a poll, and a
    // count used up earlier would make it report the limit at once.
    m_page.resetPollCount(SecurityTabHost::Poll::GeoIP);
    if (m_page.hasUnsavedSecurityEdits()) {
        // The edits stay: only the database state is read again.
        context()->loadSecurityConfig(true);
        m_page.rdsecUpdateConfig(true);
        return;
    }
    // Without unsaved edits the whole configuration can be replaced. If loading fails, the page is
    // not refilled and its fields keep what they show.
    if (!context()->loadSecurityConfig(false))
        return;
    m_page.refillAfterReload();
}

} // namespace veltrano::gui::security
