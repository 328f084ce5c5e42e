// The GeoIP Protection tab: the country filter, the database edition and the
// account's access token, the state of the server's database with its manual
// update, and the allowed countries.

#include "securitypage.h"
#include "statuscolours.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "PageHost.h"
#include "countryselectdialog.h"
#include "ui_securitypage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QTimer>

namespace veltrano::gui::security {

namespace {

// States of the server's GeoIP database.
enum GeoIPState {
    // The numbers are compared directly with what rdsecGeoipUpdateStatus returns, so they must not
    // be renumbered. A value outside this list ends in the default branch of
    // rdsecUpdateGeoIPStatus.
    Unchecked = 1,
    Checking = 2,
    UpdateAvailable = 3,
    Downloading = 4,
    UpToDate = 5,
    Failed = 6,
};

} // namespace

void SecurityPage::initGeoIPTab()
{
    auto* form = ui();
    connect(form->bastorinGeoIPEnabledGroupBox, &QGroupBox::toggled, this, &SecurityPage::rdsecGeoIPEnabled);
    connect(form->bastorinGeoIPAutoUpdateCheckBox, &QCheckBox::stateChanged, this,
            &SecurityPage::rdsecGeoIPAutoUpdateEnabled);
    // clicked comes only from the user, not from setChecked, so filling the radio buttons from the
    // configuration does not write the edition back.
    connect(form->bastorinGeoIPLiteRadioButton, &QRadioButton::clicked, this, &SecurityPage::rdsecGeoIPLiteSelected);
    connect(form->bastorinGeoIPFullRadioButton, &QRadioButton::clicked, this, &SecurityPage::rdsecGeoIPFullSelected);
    connect(form->bastorinGeoIPAccessTokenLineEdit, &QLineEdit::textChanged, this,
            &SecurityPage::rdsecGeoIPTokenChanged);
    connect(form->bastorinGeoIPSelectedCountriesPushButton, &QPushButton::clicked, this,
            &SecurityPage::rdsecGeoIPSelectCountries);
    connect(form->bastorinManualUpdatePushButton, &QPushButton::clicked, this, &SecurityPage::rdsecGeoIPUpdateManual);

    // The server's texts are shown as they are, never as markup.
    form->bastorinGeoIPCurrentConnectionStatusLabel->setTextFormat(Qt::PlainText);
    form->bastorinGeoIPSelectedCountriesLabel->setTextFormat(Qt::PlainText);

    // The access token is a secret: hidden unless "Show" is checked beside it.
    QLineEdit* token = form->bastorinGeoIPAccessTokenLineEdit;
    token->setEchoMode(QLineEdit::Password);
    m_geoIPTokenShowCheckBox = new QCheckBox(tr("Show"), form->bastorinGeoIPAccountGroupBox);
    m_geoIPTokenShowCheckBox->setObjectName(QStringLiteral("bastorinGeoIPAccessTokenShowCheckBox"));
    // removeWidget takes the field out of the layout but leaves it a child of the group box. It is
    // then put back in row 2, column 1, with the check box beside it in column 2.
    if (auto* grid = qobject_cast<QGridLayout*>(form->bastorinGeoIPAccountGroupBox->layout())) {
        grid->removeWidget(token);
        grid->addWidget(token, 2, 1);
        grid->addWidget(m_geoIPTokenShowCheckBox, 2, 2);
    }
    // The field is also the context of the connection, so the lambda is dropped together with the
    // field it points to.
    connect(m_geoIPTokenShowCheckBox, &QCheckBox::toggled, token,
            [token](bool show) { token->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password); });
}

// ---- settings -------------------------------------------------------------------

void SecurityPage::rdsecGeoIPEnabled(bool state)
{
    if (const auto config = context()->rdsecServerConfig())
        config->setGeoipEnabled(state);
    // The title's colour and the database state both depend on the switch, so they follow it at
    // once instead of waiting for the next fill.
    rdsecUpdateGeoIPMaxMindGroupBox(state);
    rdsecUpdateGeoIPStatus(state);
    host().updateSaveEnabled();
}

void SecurityPage::rdsecGeoIPAutoUpdateEnabled(int state)
{
    // Only a full check counts as on; a partly checked state would be stored as off.
    if (const auto config = context()->rdsecServerConfig())
        config->setGeoipAutoUpdate(state == Qt::Checked);
    host().updateSaveEnabled();
}

void SecurityPage::rdsecGeoIPLiteSelected()
{
    if (const auto config = context()->rdsecServerConfig())
        config->setGeoipLite(true);
    host().updateSaveEnabled();
}

void SecurityPage::rdsecGeoIPFullSelected()
{
    if (const auto config = context()->rdsecServerConfig())
        config->setGeoipLite(false);
    host().updateSaveEnabled();
}

void SecurityPage::rdsecGeoIPTokenChanged(const QString& text)
{
    if (const auto config = context()->rdsecServerConfig())
        config->setGeoipToken(text);
    host().updateSaveEnabled();
}

void SecurityPage::rdsecUpdateGeoIPMaxMindGroupBox(bool state)
{
    // Black and grey on a light window; beside a dark one the active title
    // takes the window's text colour (black would not read on it).
    QGroupBox* box = ui()->bastorinGeoIPAccountGroupBox;
    QString colour = state ? QStringLiteral("black") : QStringLiteral("gray");
    // Whether the window is dark is judged by the parent, which surrounds the box; the box's own
    // palette serves only when there is no parent. An inactive title is grey in either case.
    const QPalette palette = box->parentWidget() ? box->parentWidget()->palette() : box->palette();
    if (state && isDarkPalette(palette))
        colour = palette.color(QPalette::WindowText).name();
    box->setStyleSheet(QStringLiteral("QGroupBox::title{ color: %1 }").arg(colour));
}

// ---- countries ------------------------------------------------------------------

void SecurityPage::rdsecGeoIPSelectCountries()
{
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;
    // The dialog starts from the countries allowed now. When it is cancelled, neither the
    // configuration nor the label changes.
    CountrySelect dialog(config->geoipAllowedIsos(), host().dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    config->setGeoipAllowedIsos(dialog.selectedCountries());
    host().updateSaveEnabled();
    rdsecUpdateGeoIPSelectedCountries();
}

void SecurityPage::rdsecUpdateGeoIPSelectedCountries()
{
    const auto config = context()->rdsecServerConfig();
    // Empty parts are skipped, so an empty setting gives no codes at all, and so does a
    // configuration that is not loaded. A stored "de,AT" is shown as "DE AT".
    QStringList codes = config ? config->geoipAllowedIsos().split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
    // Country codes in one case whatever case the server stored them in
    // (shown only); the special networks keep their names.
    for (QString& code : codes) {
        // Length 2 is what tells a country code from the name of a special network. The change is
        // made in the local list, so the configuration keeps its own spelling.
        if (code.size() == 2)
            code = code.toUpper();
    }
    QLabel* label = ui()->bastorinGeoIPSelectedCountriesLabel;
    const QSignalBlocker blocker(label);
    label->setText(tr("Selected countries: ") + codes.join(QLatin1Char(' ')));
}

// ---- database state -------------------------------------------------------------

void SecurityPage::rdsecUpdateGeoIPStatus(bool enabled)
{
    QLabel* label = ui()->bastorinGeoIPCurrentConnectionStatusLabel;
    const QSignalBlocker blocker(label);
    // With the protection off, the server's state is not asked for and no further look is
    // scheduled from here.
    if (!enabled) {
        label->setStyleSheet(QString());
        label->setText(QString());
        return;
    }

    const QString orange = QStringLiteral("QLabel { color : orange; }");
    const QString green = veltrano::gui::goodStyleSheet();
    bool updateShown = false;
    bool poll = false;
    // The check count goes back to 0 in the states where the server is at rest, so the next busy
    // phase gets the full number of looks. The two busy states must leave it alone, or the limit
    // below would never be reached.
    switch (context()->rdsecGeoipUpdateStatus()) {
    case Unchecked:
        label->setText(tr("Unchecked"));
        label->setStyleSheet(orange);
        m_rdsecGeoIPCheckCount = 0;
        break;
    case Checking:
        label->setText(tr("Checking ..."));
        label->setStyleSheet(orange);
        poll = true;
        break;
    case UpdateAvailable:
        label->setText(tr("Update available"));
        label->setStyleSheet(orange);
        updateShown = true;
        break;
    case Downloading:
        label->setText(tr("Downloading ..."));
        label->setStyleSheet(green);
        poll = true;
        break;
    case UpToDate:
        label->setText(tr("Up to Date"));
        label->setStyleSheet(green);
        m_rdsecGeoIPCheckCount = 0;
        break;
    case Failed:
        // The text comes from the server and may contain anything; the label was set to plain text
        // in initGeoIPTab for this reason.
        label->setText(context()->rdsecGeoipConnectionError());
        label->setStyleSheet(veltrano::gui::errorStyleSheet());
        m_rdsecGeoIPCheckCount = 0;
        break;
    default:
        m_rdsecGeoIPCheckCount = 0;
        break;
    }
    // Set after the switch, so that every state but UpdateAvailable hides the button.
    ui()->bastorinManualUpdatePushButton->setVisible(updateShown);

    // A busy database is looked at again while the tab is shown, at most
    // GeoIPPollLimit times after a reset.
    if (poll && isShowing(GeoIPTab) && m_rdsecGeoIPCheckCount < GeoIPPollLimit) {
        // The count rises with each start of the timer, so starts happen at counts 0 to
        // GeoIPPollLimit - 1. After that the label keeps its busy text until something resets the
        // count.
        m_rdsecGeoIPTimer->start(PollInterval);
        ++m_rdsecGeoIPCheckCount;
    }
}

void SecurityPage::rdsecGeoIPCheckForResults()
{
    // The state has to be loaded before the page is filled from it, and the warnings are worked
    // out last, from the fresh state. As in rdsecGeoIPUpdateManual, the argument true leaves
    // unsaved edits alone.
    context()->loadSecurityConfig(true);
    rdsecUpdateConfig(true);
    host().fillers().detectWarningsErrors();
    host().fillers().updateWarningsErrors();
}

void SecurityPage::rdsecGeoIPUpdateManual()
{
    context()->rdsecUpdateGeoIPDBManual();
    // Reset before the reload, because filling the page afterwards may find the database busy and
    // then needs the full number of looks.
    m_rdsecGeoIPCheckCount = 0;
    if (hasUnsavedSecurityEdits()) {
        // The edits stay: only the database state is read again.
        context()->loadSecurityConfig(true);
        rdsecUpdateConfig(true);
        return;
    }
    // Reached only without unsaved edits, since a full reload would replace them. If the load
    // fails, the page keeps what it shows.
    if (!context()->loadSecurityConfig(false))
        return;
    refillAfterReload();
}

} // namespace veltrano::gui::security
