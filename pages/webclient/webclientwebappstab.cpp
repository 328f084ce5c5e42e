/*
 * Shows and edits an idle timeout and four alike rows, each a check box with a folder path,
 * against the current web-client configuration. Values flow in through refill and updateConfig,
 * which write the widgets quietly, and flow out through the change slots, which store each edit at
 * once in the configuration. The per-row slots only name their row; the shared row methods do the
 * work through switches on that row. Fields that cannot be accepted are reported to the host's
 * rejected-input record, and each handled edit ends by asking the host to update the Save state.
 * The widgets exist only after build.
 */
#include "webclientwebappstab.h"

#include "webclientwebappstab_tabstops.h"

#include "ui_webclientwebappstab.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "server/QServerConfigData.h"
#include "storedtext.h"
#include "storedvalue.h"
#include "webclient/QServerConfig.h"
#include "webclientfields.h"

#include <QIntValidator>

#include <optional>

namespace veltrano::gui::webclient {

using veltrano::data::rdwebclient::QServerConfigPtr;

namespace {

// The validator, the check of the typed text and the refusal message share this limit, so they
// cannot drift apart. It must stay within qint32, because the accepted number is cast to that type
// when stored.
constexpr int kMaxIdleTimeout = 32000;

} // namespace

// Only the empty form object is created here; its widget pointers are filled by setupUi in build,
// so nothing may reach through them before then.
WebClientWebAppsTab::WebClientWebAppsTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::WebClientWebAppsTab>())
{
    // A name set this early survives setupUi, which gives the form's own name only to a widget
    // that has none.
    setObjectName(QStringLiteral("webclientSettingsWebAppsWidget"));
}

// Defined here because the header only forward-declares the form class, and unique_ptr needs the
// complete type to delete it.
WebClientWebAppsTab::~WebClientWebAppsTab() = default;

void WebClientWebAppsTab::build()
{
    // The connections and the validator below use widgets that this call creates, so it has to
    // come first.
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_webclientwebappstab);
    connect(m_ui->webclientSettingsCoreCustomWebAppCheckBox, &QCheckBox::stateChanged, this,
            &WebClientWebAppsTab::rdwcCustomCoreWebAppCheckbox);
    connect(m_ui->webclientSettingsClientCustomWebAppCheckBox, &QCheckBox::stateChanged, this,
            &WebClientWebAppsTab::rdwcCustomClientWebAppCheckbox);
    connect(m_ui->webclientSettingsPortalCustomWebAppCheckBox, &QCheckBox::stateChanged, this,
            &WebClientWebAppsTab::rdwcCustomPortalWebAppCheckbox);
    connect(m_ui->webclientSettingsCustomIntegrationCustomWebAppCheckBox, &QCheckBox::stateChanged, this,
            &WebClientWebAppsTab::rdwcCustomCustomIntegrationWebAppCheckbox);
    connect(m_ui->webclientSettingsCoreCustomWebAppLineEdit, &QLineEdit::textChanged, this,
            &WebClientWebAppsTab::rdwcCustomCoreWebAppPathChanged);
    connect(m_ui->webclientSettingsClientCustomWebAppLineEdit, &QLineEdit::textChanged, this,
            &WebClientWebAppsTab::rdwcCustomClientWebAppPathChanged);
    connect(m_ui->webclientSettingsPortalCustomWebAppLineEdit, &QLineEdit::textChanged, this,
            &WebClientWebAppsTab::rdwcCustomPortalWebAppPathChanged);
    connect(m_ui->webclientSettingsCustomIntegrationCustomWebAppLineEdit, &QLineEdit::textChanged, this,
            &WebClientWebAppsTab::rdwcCustomCustomIntegrationWebAppPathChanged);
    // The line edit is the validator's parent and deletes it along with itself. The validator
    // limits typing only; text set by code is not held back by it.
    m_ui->webclientSettingsWebAppsIdleTimeoutLineEdit->setValidator(
        new QIntValidator(0, kMaxIdleTimeout, m_ui->webclientSettingsWebAppsIdleTimeoutLineEdit));
    connect(m_ui->webclientSettingsWebAppsIdleTimeoutLineEdit, &QLineEdit::textChanged, this,
            &WebClientWebAppsTab::rdwcWebAppIdleTimeoutChanged);
}

// With a server that does not support the web client the fill is skipped, and the widgets keep
// what they showed.
void WebClientWebAppsTab::refill()
{
    if (context()->isRDWebClientSupported())
        updateConfig();
}

// Callable from outside as well as from refill, so it checks for itself that there is a
// configuration to read and a built form to fill.
void WebClientWebAppsTab::updateConfig()
{
    const QServerConfigPtr cfg = currentConfig();
    if (!cfg || !isBuilt())
        return;
    // The quiet writes below run no change slot, so no slot would accept a field refused before
    // this fill. That is done here for the whole tab, ahead of the new values.
    host().rejectedInput().acceptWithin(this);
    quietly(m_ui->webclientSettingsCoreCustomWebAppCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->customCoreWebApp()); });
    quietly(m_ui->webclientSettingsCoreCustomWebAppLineEdit,
            [&](QLineEdit* w) { showStoredText(w, cfg->customCoreWebAppPath()); });
    quietly(m_ui->webclientSettingsClientCustomWebAppCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->customClientWebApp()); });
    quietly(m_ui->webclientSettingsClientCustomWebAppLineEdit,
            [&](QLineEdit* w) { showStoredText(w, cfg->customClientWebAppPath()); });
    quietly(m_ui->webclientSettingsPortalCustomWebAppCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->customPortalWebApp()); });
    quietly(m_ui->webclientSettingsPortalCustomWebAppLineEdit,
            [&](QLineEdit* w) { showStoredText(w, cfg->customPortalWebAppPath()); });
    quietly(m_ui->webclientSettingsCustomIntegrationCustomWebAppCheckBox,
            [&](QCheckBox* w) { w->setChecked(cfg->customCustomIntegrationWebApp()); });
    quietly(m_ui->webclientSettingsCustomIntegrationCustomWebAppLineEdit,
            [&](QLineEdit* w) { showStoredText(w, cfg->customCustomIntegrationWebAppPath()); });
    quietly(m_ui->webclientSettingsWebAppsIdleTimeoutLineEdit,
            [&](QLineEdit* w) { showStoredNumber(w, static_cast<quint32>(cfg->webAppIdleTimeout())); });
    // A ticked row whose folder is stored empty is shown as stored; the
    // check refuses it only once the administrator changed the row.
    for (const Row row : {Row::Core, Row::Client, Row::Portal, Row::CustomIntegration})
        noteStoredValue(rowWidgets(row).checkBox, rowFlag(row));
    // The quiet setChecked calls did not reach rowTicked, so the enabled state of each row is
    // brought in line here, from the flags in the configuration.
    rdwcUpdateCustomCoreWebApp();
    rdwcUpdateCustomClientWebApp();
    rdwcUpdateCustomPortalWebApp();
    rdwcUpdateCustomCustomIntegrationWebApp();
}

// The fields are emptied quietly because an ordinary text change would run the change slots, and
// those would store the empty paths in a configuration that is still current.
void WebClientWebAppsTab::sessionEnded()
{
    // Nothing of the server the console no longer talks to stays behind.
    for (QLineEdit* edit : {m_ui->webclientSettingsWebAppsIdleTimeoutLineEdit,
                            m_ui->webclientSettingsCoreCustomWebAppLineEdit,
                            m_ui->webclientSettingsClientCustomWebAppLineEdit,
                            m_ui->webclientSettingsPortalCustomWebAppLineEdit,
                            m_ui->webclientSettingsCustomIntegrationCustomWebAppLineEdit})
        quietly(edit, [](QLineEdit* w) { showStoredText(w, QString()); });
}

// Unlike the folder paths, a refused number is not stored. Typing 32000 is stored, while 32001 or
// an empty field leaves the last accepted number in the configuration.
void WebClientWebAppsTab::rdwcWebAppIdleTimeoutChanged(const QString& text)
{
    const QServerConfigPtr cfg = currentConfig();
    if (!cfg)
        return;
    // The validator lets a number above its range through on the way to
    // another one, and an emptied field is no number: both are refused, the
    // stored value stays.
    const std::optional<quint32> value = checkTypedNumber<quint32>(
        host().rejectedInput(), m_ui->webclientSettingsWebAppsIdleTimeoutLineEdit,
        m_ui->webclientSettingsWebAppsIdleTimeoutLabel, text, 0, kMaxIdleTimeout,
        tr("WebApp idle timeout must be a number from 0 to %1.").arg(kMaxIdleTimeout));
    // The cast loses nothing, since an accepted value is at most 32000.
    if (value)
        cfg->setWebAppIdleTimeout(static_cast<qint32>(*value));
    // Runs after a refusal too, because a refused field matters to the Save state as much as a
    // changed value.
    host().updateSaveEnabled();
}

// ---- the custom web-app rows ------------------------------------------------------

WebClientWebAppsTab::RowWidgets WebClientWebAppsTab::rowWidgets(Row row) const
{
    // There is no default branch, so a compiler that checks enum switches can point here when a
    // row is added. The switches in rowFlag, storeRow and storeRowPath need the same new case.
    switch (row) {
    case Row::Core:
        return {m_ui->webclientSettingsCoreCustomWebAppCheckBox, m_ui->webclientSettingsCoreCustomWebAppPathLabel,
                m_ui->webclientSettingsCoreCustomWebAppLineEdit};
    case Row::Client:
        return {m_ui->webclientSettingsClientCustomWebAppCheckBox, m_ui->webclientSettingsClientCustomWebAppPathLabel,
                m_ui->webclientSettingsClientCustomWebAppLineEdit};
    case Row::Portal:
        return {m_ui->webclientSettingsPortalCustomWebAppCheckBox, m_ui->webclientSettingsPortalCustomWebAppPathLabel,
                m_ui->webclientSettingsPortalCustomWebAppLineEdit};
    case Row::CustomIntegration:
        return {m_ui->webclientSettingsCustomIntegrationCustomWebAppCheckBox,
                m_ui->webclientSettingsCustomIntegrationCustomWebAppPathLabel,
                m_ui->webclientSettingsCustomIntegrationCustomWebAppLineEdit};
    }
    // Reached only by a value outside the enum. The result then holds null pointers, which the
    // callers use without checking.
    return {};
}

// Reads the configuration, not the check box, so an edit must be stored before this reports it.
// The caller must have made sure that a configuration exists, as updateConfig and updateRow do;
// the pointer is used unchecked.
bool WebClientWebAppsTab::rowFlag(Row row)
{
    const QServerConfigPtr cfg = currentConfig();
    switch (row) {
    case Row::Core: return cfg->customCoreWebApp();
    case Row::Client: return cfg->customClientWebApp();
    case Row::Portal: return cfg->customPortalWebApp();
    case Row::CustomIntegration: return cfg->customCustomIntegrationWebApp();
    }
    return false;
}

// Needs a current configuration, which rowTicked has checked before calling.
void WebClientWebAppsTab::storeRow(Row row, bool flag)
{
    const QServerConfigPtr cfg = currentConfig();
    switch (row) {
    case Row::Core: cfg->setCustomCoreWebApp(flag); break;
    case Row::Client: cfg->setCustomClientWebApp(flag); break;
    case Row::Portal: cfg->setCustomPortalWebApp(flag); break;
    case Row::CustomIntegration: cfg->setCustomCustomIntegrationWebApp(flag); break;
    }
}

// Stores the path exactly as typed, outer blanks included; the trimming in checkRowPath serves its
// test alone. The same precondition as for storeRow holds, met by rowPathChanged.
void WebClientWebAppsTab::storeRowPath(Row row, const QString& path)
{
    const QServerConfigPtr cfg = currentConfig();
    switch (row) {
    case Row::Core: cfg->setCustomCoreWebAppPath(path); break;
    case Row::Client: cfg->setCustomClientWebAppPath(path); break;
    case Row::Portal: cfg->setCustomPortalWebAppPath(path); break;
    case Row::CustomIntegration: cfg->setCustomCustomIntegrationWebAppPath(path); break;
    }
}

// Two configurations decide the result: the web-client one holds the row's flag, the server one
// says whether the web client is off altogether. Without the first, the widgets keep their state.
void WebClientWebAppsTab::updateRow(Row row)
{
    if (!currentConfig())
        return;
    const RowWidgets widgets = rowWidgets(row);
    const auto serverConfig = context()->serverConfig();
    // A server configuration that is not there counts as the web client being on, so the row stays
    // usable.
    if (serverConfig && serverConfig->rdwebClientDisabled()) {
        widgets.checkBox->setEnabled(false);
        widgets.pathLabel->setEnabled(false);
        widgets.pathEdit->setEnabled(false);
        return;
    }
    widgets.checkBox->setEnabled(true);
    widgets.pathLabel->setEnabled(true);
    // The label and the check box stay enabled for an unticked row; only the field follows the
    // stored flag, so the row can always be ticked again from here.
    widgets.pathEdit->setEnabled(rowFlag(row));
}

void WebClientWebAppsTab::checkRowPath(Row row)
{
    // A ticked custom web app without its folder would be stored as such; an
    // unticked row disables the field, which drops the refusal by itself.
    // A row as stored, ticked and folder alike, passes as the fill let it.
    const RowWidgets widgets = rowWidgets(row);
    // A path of blanks alone counts as no folder: three spaces trim to an empty string, so a
    // ticked row with them is lacking.
    const bool lacking = widgets.checkBox->isChecked() && widgets.pathEdit->text().trimmed().isEmpty();
    // Both widgets must still hold their stored values for the exception to apply. A change to
    // either one is enough to have an empty folder refused.
    if (lacking && !(holdsStoredValue(widgets.checkBox) && holdsStoredValue(widgets.pathEdit))) {
        host().rejectedInput().reject(widgets.pathEdit, widgets.pathLabel,
                                      tr("%1 is ticked: type its root folder on the server, or untick it.")
                                          .arg(widgets.checkBox->text().trimmed()));
        return;
    }
    // Also withdraws an earlier refusal, so typing the first visible character of a folder clears
    // the complaint about it.
    host().rejectedInput().accept(widgets.pathEdit);
}

// The order matters: updateRow reads the flag back from the configuration, so storeRow goes first,
// and the Save state is asked for last, once checkRowPath has settled the refusal. Ticking a row
// with an empty folder thus stores the flag, enables the field and then refuses that field, unless
// the row is back to what was stored.
void WebClientWebAppsTab::rowTicked(Row row, int state)
{
    if (!currentConfig())
        return;
    storeRow(row, isChecked(state));
    updateRow(row);
    checkRowPath(row);
    host().updateSaveEnabled();
}

// The path has no say in what is enabled, so updateRow is not needed. An empty path is stored even
// when checkRowPath then refuses it; the refusal is what records the problem.
void WebClientWebAppsTab::rowPathChanged(Row row, const QString& text)
{
    if (!currentConfig())
        return;
    storeRowPath(row, text);
    checkRowPath(row);
    host().updateSaveEnabled();
}

void WebClientWebAppsTab::rdwcUpdateCustomCoreWebApp()
{
    updateRow(Row::Core);
}

void WebClientWebAppsTab::rdwcUpdateCustomClientWebApp()
{
    updateRow(Row::Client);
}

void WebClientWebAppsTab::rdwcUpdateCustomPortalWebApp()
{
    updateRow(Row::Portal);
}

void WebClientWebAppsTab::rdwcUpdateCustomCustomIntegrationWebApp()
{
    updateRow(Row::CustomIntegration);
}

// The state arrives as Qt's check-state number, 0 for unticked and 2 for ticked, and is turned
// into a flag in rowTicked.
void WebClientWebAppsTab::rdwcCustomCoreWebAppCheckbox(int state)
{
    rowTicked(Row::Core, state);
}

void WebClientWebAppsTab::rdwcCustomClientWebAppCheckbox(int state)
{
    rowTicked(Row::Client, state);
}

void WebClientWebAppsTab::rdwcCustomPortalWebAppCheckbox(int state)
{
    rowTicked(Row::Portal, state);
}

void WebClientWebAppsTab::rdwcCustomCustomIntegrationWebAppCheckbox(int state)
{
    rowTicked(Row::CustomIntegration, state);
}

// The signal carries only the new text and not which field sent it, so each field has a slot of
// its own that supplies the row.
void WebClientWebAppsTab::rdwcCustomCoreWebAppPathChanged(const QString& text)
{
    rowPathChanged(Row::Core, text);
}

void WebClientWebAppsTab::rdwcCustomClientWebAppPathChanged(const QString& text)
{
    rowPathChanged(Row::Client, text);
}

void WebClientWebAppsTab::rdwcCustomPortalWebAppPathChanged(const QString& text)
{
    rowPathChanged(Row::Portal, text);
}

void WebClientWebAppsTab::rdwcCustomCustomIntegrationWebAppPathChanged(const QString& text)
{
    rowPathChanged(Row::CustomIntegration, text);
}

} // namespace veltrano::gui::webclient
