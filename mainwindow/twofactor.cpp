// The "2FA" tab of the server page: the two-factor module's switches, time
// outs, token count and custom web app; the set-up and fill shared with the
// "2FA - Users" and "NPS" tabs.

#include "twofactorpage.h"

#include "AppContextQuorvaneAdmin.h"
#include "ui_mainwindow.h"

#include <QEvent>
#include <QIntValidator>
#include <QSignalBlocker>

#include <limits>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui {

namespace {

// An empty style sheet undoes this one: rdauSetInputValid sets either this text or an empty string
// on a label, so the label falls back to its inherited look.
const QLatin1String kInvalidLabelStyle("QLabel { color : red; }");

// The relaxed time of the "2FA" tab is stored at most this long (minutes).
constexpr quint32 kMaxRelaxedMinutes = 720;
// Upper bound of both timeouts, which are stored as qint32. 2147483647 still fits, while
// 2147483648 would turn negative in the cast and is therefore refused beforehand.
constexpr quint32 kMaxInt32 = static_cast<quint32>(std::numeric_limits<qint32>::max());
// 255, the most the quint8 token count can hold. Without this bound a typed 256 would be cast to
// 0.
constexpr quint32 kMaxTokenCount = std::numeric_limits<quint8>::max();

// A partially checked box counts as on, since only Qt::Unchecked gives false.
bool isOn(int state)
{
    return state != Qt::Unchecked;
}

// Writes a widget without running its change slot.
template <typename Widget, typename Write>
void writeQuietly(Widget* widget, Write&& write)
{
    // Blocks every signal of the widget, not just the one the page listens to, and restores the
    // earlier blocking state when the scope ends. Whatever a slot would have done must therefore
    // be done by the caller.
    const QSignalBlocker blocker(widget);
    write(widget);
}

} // namespace

// The target is written only on success, so a caller's variable keeps its initial value when the
// text is refused. A null target is allowed and makes this a pure check.
bool readFieldNumber(const QString& text, quint32 minimum, quint32 maximum, quint32* value)
{
    bool ok = false;
    const uint number = text.toUInt(&ok, 10);
    // toUInt clears ok for an empty text, for "-5" and for 4294967296, so the range test only ever
    // judges a number that was really read. With a maximum of 255, "255" passes and "256" does
    // not.
    if (!ok || number < minimum || number > maximum)
        return false;
    if (value)
        *value = number;
    return true;
}

// The filter sees the button's events without the code that enables the button knowing about it.
// The guard must be told nothing when the condition changes: it asks `blocked` anew each time the
// button becomes enabled.
EnabledGuard::EnabledGuard(QPushButton* button, std::function<bool()> blocked, QObject* parent)
    : QObject(parent)
    , m_button(button)
    , m_blocked(std::move(blocked))
{
    if (m_button)
        m_button->installEventFilter(this);
}

bool EnabledGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends EnabledChange after the state has changed, so isEnabled() already tells the new
    // state. The setEnabled(false) below causes a second such event, but the button is disabled by
    // then and the recursion ends there.
    if (watched == m_button && event->type() == QEvent::EnabledChange && m_button->isEnabled() && m_blocked())
        m_button->setEnabled(false);
    return QObject::eventFilter(watched, event);
}

void MainWindow::initAuthenticatorTab()
{
    // Must exist before anything else here runs: rdauInitUsersTab dereferences it at once, and the
    // number slots record refused input in it. The window owns it through this raw pointer until
    // rdauRelease.
    m_rdau = new TwoFactorPage;
    m_rdau->saveGuard = new EnabledGuard(
        ui->saveButton,
        [this]() {
            // Only a session with two-factor support shows the tabs (and so
            // can mend what they hold).
            const AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
            // The guard is a child of the window and outlives the page, so the null test matters
            // once rdauRelease has run. A single bit left in invalidInputs is enough to hold Save
            // off.
            return m_rdau && m_rdau->invalidInputs != 0 && ctx->isLoggedIn() && ctx->isMFASupported();
        },
        this);

    rdauInitUsersTab();

    // Connected only after the page state exists. The checkbox and text slots below all store into
    // the current config and then re-evaluate Save, so they rely on rdauUpdateConfig filling the
    // widgets quietly.
    QObject::connect(ui->serverAuthenticatorEnabledGroupBox, &QGroupBox::toggled, this,
                     &MainWindow::rdauAuthenticatorEnabled);
    QObject::connect(ui->serverAuthenticatorAutoRegistrationCheckBox, &QCheckBox::stateChanged, this,
                     &MainWindow::rdauAuthenticatorAutoRegistration);
    QObject::connect(ui->serverAuthenticatorRDGatewayEnabledCheckBox, &QCheckBox::stateChanged, this,
                     &MainWindow::rdauAuthenticatorRDGatewayEnabled);
    QObject::connect(ui->serverAuthenticatorRDLogonWebSiteEnabledCheckBox, &QCheckBox::stateChanged, this,
                     &MainWindow::rdauAuthenticatorRDLogonWebSiteEnabled);
    QObject::connect(ui->serverAuthenticatorRDWebClientConnectionEnabledCheckBox, &QCheckBox::stateChanged, this,
                     &MainWindow::rdauAuthenticatorRDWebClientConnectionEnabled);
    QObject::connect(ui->serverAuthenticatorForced2FACheckBox, &QCheckBox::stateChanged, this,
                     &MainWindow::rdauAuthenticatorForced2FA);
    QObject::connect(ui->serverAuthenticatorTimoutLineEdit, &QLineEdit::textChanged, this,
                     &MainWindow::rdauAuthenticatorTimeout);
    QObject::connect(ui->serverAuthenticatorRelaxedTimeLineEdit, &QLineEdit::textChanged, this,
                     &MainWindow::rdauAuthenticatorRelaxTime);
    QObject::connect(ui->serverAuthenticatorTimoutQRLineEdit, &QLineEdit::textChanged, this,
                     &MainWindow::rdauAuthenticatorQRTimeout);
    QObject::connect(ui->serverAuthenticatorNumberOfTokensLineEdit, &QLineEdit::textChanged, this,
                     &MainWindow::rdauAuthenticatorNumberOfTokens);

    // They only keep the text numeric; the slots check the range.
    ui->serverAuthenticatorNumberOfTokensLineEdit->setValidator(new QIntValidator(this));
    // An empty text or a lone "-" is an intermediate state to the validator and still arrives
    // through textChanged, so the slot has to refuse it itself.
    ui->serverAuthenticatorTimoutLineEdit->setValidator(new QIntValidator(this));
    ui->serverAuthenticatorRelaxedTimeLineEdit->setValidator(new QIntValidator(this));

    QObject::connect(ui->authenticatorCustomCheckBox, &QCheckBox::stateChanged, this,
                     &MainWindow::rdauCustomWebAppCheckBox);
    QObject::connect(ui->authenticatorCustomLineEdit, &QLineEdit::textChanged, this,
                     &MainWindow::rdauCustomWebAppPathChanged);

    rdauInitNPSTab();
}

void MainWindow::rdauRelease()
{
    if (!m_rdau)
        return;
    TwoFactorPage* page = m_rdau;
    // Cleared before the deletions, so that code reached while the objects go away finds no page:
    // rdauSetInputValid and rdauUpdateUserList return early, and the Save guard stops blocking.
    m_rdau = nullptr;
    delete page->userMenu;
    // The three user actions were created without a parent, so nothing but this method frees them.
    delete page->userEditAction;
    delete page->userAddAction;
    delete page->userDeleteAction;
    delete page->userModel;
    delete page->userProxyModel;
    // The NPS actions, the list model and the guard are the window's
    // children and go with it.
    delete page;
}

// Common first step of the number slots: parse, mark the field, and report whether the caller may
// store the value. On success Save is left alone, because the caller must store first and then
// call rdauReevaluateSave.
bool MainWindow::rdauReadNumberInput(const QString& p_text, quint32 p_minimum, quint32 p_maximum,
                                     int p_input, quint32* p_value)
{
    const bool valid = readFieldNumber(p_text, p_minimum, p_maximum, p_value);
    // The mark is set before Save is switched off, so any later attempt to enable the button
    // already meets the guard's condition.
    rdauSetInputValid(p_input, valid);
    // The guard acts only when the button becomes enabled. If Save is already on when a bad text
    // is typed, it has to be switched off here.
    if (!valid)
        setSaveEnabled(false);
    return valid;
}

// Keeps the label's colour and the field's bit in step. With timeout (2) and token count (8) both
// refused, invalidInputs is 10; mending the timeout leaves 8, so Save stays blocked until the
// count is mended too.
void MainWindow::rdauSetInputValid(int p_input, bool p_valid)
{
    if (!m_rdau)
        return;
    QLabel* label = nullptr;
    // Expects exactly one field's bit. A combined mask such as NpsInputs matches no case and
    // returns without touching a label or invalidInputs.
    switch (p_input) {
    case RdauInputRelaxedTime: label = ui->serverAuthenticatorRelaxedTimeLabel; break;
    case RdauInputTimeout: label = ui->serverAuthenticatorTimeoutLabel; break;
    case RdauInputQRTimeout: label = ui->serverAuthenticatorQRTimeoutLabel; break;
    case RdauInputTokenCount: label = ui->serverAuthenticatorNumberOfTokensLabel; break;
    case NpsInputHost: label = ui->npsHostLabel; break;
    case NpsInputPort: label = ui->npsPortLabel; break;
    case NpsInputTimeout: label = ui->npsTimeoutLabel; break;
    case NpsInputRelaxedTime: label = ui->npsRelaxedTimeLabel; break;
    default: return;
    }
    label->setStyleSheet(p_valid ? QString() : QString(kInvalidLabelStyle));
    if (p_valid)
        m_rdau->invalidInputs &= ~p_input;
    else
        m_rdau->invalidInputs |= p_input;
}

// Call it after the new value has been stored, since the answer comes from the context and not
// from the widgets.
void MainWindow::rdauReevaluateSave()
{
    // The guard keeps Save off while a refused text is left in a field.
    setSaveEnabled(AppContextQuorvaneAdmin::instance()->isAnyConfigModified());
}

// Fills the tab from the stored config, and decides which of the three tabs are visible. It may
// run repeatedly; each run discards refused texts by writing the stored values over them.
void MainWindow::rdauUpdateConfig()
{
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    QTabWidget* tabs = ui->m_serverTabWidget;
    // Every field is written again from the stored values below (or hidden).
    if (m_rdau)
        m_rdau->invalidInputs = 0;

    const auto config = ctx->rdauServerConfig();
    // A missing config is treated like a missing module: all three tabs are hidden, and the code
    // below can use config without further null checks.
    if (!ctx->isMFASupported() || !config) {
        tabs->setTabVisible(tabs->indexOf(ui->serverAuthenticatorTab), false);
        tabs->setTabVisible(tabs->indexOf(ui->serverAuthenticatorUserTab), false);
        tabs->setTabVisible(tabs->indexOf(ui->serverNPSTab), false);
        return;
    }
    tabs->setTabVisible(tabs->indexOf(ui->serverAuthenticatorTab), true);
    tabs->setTabVisible(tabs->indexOf(ui->serverAuthenticatorUserTab), true);

    // Not blocked: a change of state runs rdauAuthenticatorEnabled, which
    // enables or disables the users tab (and writes back the value read).
    ui->serverAuthenticatorEnabledGroupBox->setChecked(config->enabled());

    // Quiet, because the value has just come from the config; the slot would only store it back
    // and re-evaluate Save once per field.
    writeQuietly(ui->serverAuthenticatorAutoRegistrationCheckBox,
                 [&](QCheckBox* box) { box->setChecked(config->autoRegistration()); });
    writeQuietly(ui->serverAuthenticatorRDGatewayEnabledCheckBox,
                 [&](QCheckBox* box) { box->setChecked(config->enableRDGateway()); });
    writeQuietly(ui->serverAuthenticatorForced2FACheckBox,
                 [&](QCheckBox* box) { box->setChecked(config->forced2FA()); });

    writeQuietly(ui->serverAuthenticatorTimoutLineEdit, [&](QLineEdit* edit) {
        edit->setText(QString::number(static_cast<quint32>(config->authenticatorTimeout())));
    });
    // The quiet write keeps rdauAuthenticatorTimeout from running, so a label left red by an
    // earlier refused text has to be reset by hand. The other number fields need the same.
    rdauSetInputValid(RdauInputTimeout, true);
    writeQuietly(ui->serverAuthenticatorTimoutQRLineEdit, [&](QLineEdit* edit) {
        edit->setText(QString::number(static_cast<quint32>(config->qrCodeTimeout())));
    });
    rdauSetInputValid(RdauInputQRTimeout, true);
    writeQuietly(ui->serverAuthenticatorNumberOfTokensLineEdit, [&](QLineEdit* edit) {
        edit->setText(QString::number(static_cast<quint8>(config->defaultTokenGenerationSize())));
    });
    rdauSetInputValid(RdauInputTokenCount, true);

    writeQuietly(ui->authenticatorCustomLineEdit, [&](QLineEdit* edit) { edit->setText(config->customAppPath()); });
    writeQuietly(ui->authenticatorCustomCheckBox, [&](QCheckBox* box) { box->setChecked(config->customApp()); });

    // Both writes above were quiet, so the slots that normally refresh this row did not run. The
    // method reads the config, not the widgets, so their order does not matter.
    rdauUpdateCustomWebApp();

    // When the setting is not available its field is hidden and not filled; the reset of
    // invalidInputs at the top keeps a refused text in it from blocking Save.
    if (config->relaxedMFATimeAvailable()) {
        ui->serverAuthenticatorRelaxedTimeLabel->show();
        ui->serverAuthenticatorRelaxedTimeLineEdit->show();
        writeQuietly(ui->serverAuthenticatorRelaxedTimeLineEdit, [&](QLineEdit* edit) {
            edit->setText(QString::number(static_cast<quint32>(config->relaxedMFATime())));
        });
        rdauSetInputValid(RdauInputRelaxedTime, true);
    } else {
        ui->serverAuthenticatorRelaxedTimeLabel->hide();
        ui->serverAuthenticatorRelaxedTimeLineEdit->hide();
    }

    if (config->enableRDWebClientConnectionAvailable()) {
        ui->serverAuthenticatorRDWebClientConnectionEnabledCheckBox->show();
        writeQuietly(ui->serverAuthenticatorRDWebClientConnectionEnabledCheckBox,
                     [&](QCheckBox* box) { box->setChecked(config->enableRDWebClientConnection()); });
    } else {
        ui->serverAuthenticatorRDWebClientConnectionEnabledCheckBox->hide();
    }

    // Both the config and the context must offer NPS; if either does not, the tab is hidden and
    // its fields are not filled.
    if (config->npsAvailable() && ctx->isNPSSupported())
        rdauUpdateNPS();
    else
        tabs->setTabVisible(tabs->indexOf(ui->serverNPSTab), false);

    ui->serverAuthenticatorRDLogonWebSiteEnabledCheckBox->show();
    writeQuietly(ui->serverAuthenticatorRDLogonWebSiteEnabledCheckBox,
                 [&](QCheckBox* box) { box->setChecked(config->enableLogon()); });
}

// ---- switches ---------------------------------------------------------------

void MainWindow::rdauAuthenticatorEnabled(bool p_enabled)
{
    // The config is fetched again on each call and may be null; then nothing is stored, but the
    // tab state below still follows the switch. Storing comes first because rdauUpdateCustomWebApp
    // reads enabled() from the config.
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setEnabled(p_enabled);
    QTabWidget* tabs = ui->m_serverTabWidget;
    // Disabled, not hidden: the users tab stays in the bar but cannot be opened while the module
    // is off.
    tabs->setTabEnabled(tabs->indexOf(ui->serverAuthenticatorUserTab), p_enabled);
    // The custom web-app row follows the switch at once, not only at the
    // next fill.
    rdauUpdateCustomWebApp();
    rdauReevaluateSave();
}

// Pattern of the plain switches: store the state if there is a config, then re-evaluate Save. The
// order matters, as the check for changes must see the new value.
void MainWindow::rdauAuthenticatorAutoRegistration(int p_state)
{
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setAutoRegistration(isOn(p_state));
    rdauReevaluateSave();
}

void MainWindow::rdauAuthenticatorRDGatewayEnabled(int p_state)
{
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setEnableRDGateway(isOn(p_state));
    rdauReevaluateSave();
}

void MainWindow::rdauAuthenticatorRDLogonWebSiteEnabled(int p_state)
{
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setEnableLogon(isOn(p_state));
    rdauReevaluateSave();
}

void MainWindow::rdauAuthenticatorRDWebClientConnectionEnabled(int p_state)
{
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setEnableRDWebClientConnection(isOn(p_state));
    rdauReevaluateSave();
}

void MainWindow::rdauAuthenticatorForced2FA(int p_state)
{
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setForced2FA(isOn(p_state));
    rdauReevaluateSave();
}

// ---- numbers ----------------------------------------------------------------
//
// A refused text turns the label red, leaves the stored value as it was and
// keeps Save off until the field holds a valid value again (or the next fill
// writes the stored value back). Values that do not fit the field's type are
// refused, never stored cut.

void MainWindow::rdauAuthenticatorRelaxTime(const QString& p_text)
{
    // Zero is accepted here, unlike in the two timeouts, whose smallest value is 1.
    quint32 minutes = 0;
    // Any number is taken; more than 12 hours is stored as 12 hours.
    if (!rdauReadNumberInput(p_text, 0, std::numeric_limits<quint32>::max(), RdauInputRelaxedTime, &minutes))
        return;
    // Cut before the cast: 1000 is stored as 720, and so is 4294967295, which would become -1 if
    // cast first. The field keeps showing the typed number until the next fill.
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setRelaxedMFATime(static_cast<qint32>(qMin(minutes, kMaxRelaxedMinutes)));
    rdauReevaluateSave();
}

void MainWindow::rdauAuthenticatorTimeout(const QString& p_text)
{
    quint32 seconds = 0;
    // "0" and an empty text are both refused: the label turns red and the stored timeout stays.
    // The upper bound makes the cast to qint32 below exact.
    if (!rdauReadNumberInput(p_text, 1, kMaxInt32, RdauInputTimeout, &seconds))
        return;
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setAuthenticatorTimeout(static_cast<qint32>(seconds));
    rdauReevaluateSave();
}

void MainWindow::rdauAuthenticatorQRTimeout(const QString& p_text)
{
    quint32 seconds = 0;
    if (!rdauReadNumberInput(p_text, 1, kMaxInt32, RdauInputQRTimeout, &seconds))
        return;
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setQrCodeTimeout(static_cast<qint32>(seconds));
    rdauReevaluateSave();
}

void MainWindow::rdauAuthenticatorNumberOfTokens(const QString& p_text)
{
    quint32 count = 0;
    if (!rdauReadNumberInput(p_text, 1, kMaxTokenCount, RdauInputTokenCount, &count))
        return;
    // The range check above limits count to 1 to 255, so the narrowing cast loses nothing.
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setDefaultTokenGenerationSize(static_cast<quint8>(count));
    rdauReevaluateSave();
}

// ---- custom web app ---------------------------------------------------------

void MainWindow::rdauCustomWebAppCheckBox(int p_state)
{
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setCustomApp(isOn(p_state));
    // Runs after setCustomApp because it takes the path field's state from the config; called
    // earlier it would apply the previous choice.
    rdauUpdateCustomWebApp();
    rdauReevaluateSave();
}

void MainWindow::rdauCustomWebAppPathChanged(const QString& p_new_value)
{
    // Stored on every change of the text, an empty one included; no bit in invalidInputs belongs
    // to this field.
    if (const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig())
        config->setCustomAppPath(p_new_value);
    rdauUpdateCustomWebApp();
    rdauReevaluateSave();
}

void MainWindow::rdauUpdateCustomWebApp()
{
    const auto config = AppContextQuorvaneAdmin::instance()->rdauServerConfig();
    if (!config)
        return;
    // The path field is editable only when the module and the custom app are both on. The other
    // branch leaves the field's own flag as it was, which is set afresh when the module is
    // switched on again.
    if (config->enabled()) {
        ui->authenticatorCustomWidget->setEnabled(true);
        ui->authenticatorCustomLineEdit->setEnabled(config->customApp());
    } else {
        ui->authenticatorCustomWidget->setEnabled(false);
    }
}

} // namespace veltrano::gui
