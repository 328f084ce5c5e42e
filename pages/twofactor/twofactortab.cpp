// The "2FA" tab of the server page: the two-factor module's switches, time
// outs, token count and custom web app, and the number reading the "NPS" tab
// shares.

#include "twofactortab.h"
#include "storedtext.h"
#include "storedvalue.h"
#include "twofactorfields.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "authenticator/QAuthenticatorModels.h"
#include "inputchecks.h"
#include "twofactortab_tabstops.h"
#include "ui_twofactortab.h"

#include <QCheckBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include <limits>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui::twofactor {

namespace {

// The relaxed time of the "2FA" tab is stored at most this long (minutes).
constexpr quint32 kMaxRelaxedMinutes = 720;
constexpr quint32 kMaxTimeoutSeconds = static_cast<quint32>(std::numeric_limits<qint32>::max());
constexpr quint32 kMaxTokenCount = std::numeric_limits<quint8>::max();

} // namespace

bool readNumberInput(PageHost& host, QLineEdit* field, QLabel* label, const QString& text, quint32 minimum,
                     quint32 maximum, const QString& reason, quint32* value)
{
    // A field holding its stored value gives it back as it was noted.
    const auto number = checkTypedNumber<quint32>(host.rejectedInput(), field, label, text, minimum, maximum, reason);
    if (!number) {
        host.updateSaveEnabled();
        return false;
    }
    if (value)
        *value = *number;
    return true;
}

TwoFactorTab::TwoFactorTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::TwoFactorTab>())
{
    setObjectName(QStringLiteral("serverAuthenticatorTab"));
}

TwoFactorTab::~TwoFactorTab() = default;

void TwoFactorTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_twofactortab);

    QObject::connect(ui()->serverAuthenticatorEnabledGroupBox, &QGroupBox::toggled, this,
                     &TwoFactorTab::rdauAuthenticatorEnabled);
    QObject::connect(ui()->serverAuthenticatorAutoRegistrationCheckBox, &QCheckBox::stateChanged, this,
                     &TwoFactorTab::rdauAuthenticatorAutoRegistration);
    QObject::connect(ui()->serverAuthenticatorRDGatewayEnabledCheckBox, &QCheckBox::stateChanged, this,
                     &TwoFactorTab::rdauAuthenticatorRDGatewayEnabled);
    QObject::connect(ui()->serverAuthenticatorRDLogonWebSiteEnabledCheckBox, &QCheckBox::stateChanged, this,
                     &TwoFactorTab::rdauAuthenticatorRDLogonWebSiteEnabled);
    QObject::connect(ui()->serverAuthenticatorRDWebClientConnectionEnabledCheckBox, &QCheckBox::stateChanged, this,
                     &TwoFactorTab::rdauAuthenticatorRDWebClientConnectionEnabled);
    QObject::connect(ui()->serverAuthenticatorForced2FACheckBox, &QCheckBox::stateChanged, this,
                     &TwoFactorTab::rdauAuthenticatorForced2FA);
    QObject::connect(ui()->serverAuthenticatorTimoutLineEdit, &QLineEdit::textChanged, this,
                     &TwoFactorTab::rdauAuthenticatorTimeout);
    QObject::connect(ui()->serverAuthenticatorRelaxedTimeLineEdit, &QLineEdit::textChanged, this,
                     &TwoFactorTab::rdauAuthenticatorRelaxTime);
    QObject::connect(ui()->serverAuthenticatorTimoutQRLineEdit, &QLineEdit::textChanged, this,
                     &TwoFactorTab::rdauAuthenticatorQRTimeout);
    QObject::connect(ui()->serverAuthenticatorNumberOfTokensLineEdit, &QLineEdit::textChanged, this,
                     &TwoFactorTab::rdauAuthenticatorNumberOfTokens);

    // They only keep the text numeric; the slots check the range.
    ui()->serverAuthenticatorNumberOfTokensLineEdit->setValidator(new QIntValidator(this));
    ui()->serverAuthenticatorTimoutLineEdit->setValidator(new QIntValidator(this));
    ui()->serverAuthenticatorRelaxedTimeLineEdit->setValidator(new QIntValidator(this));

    QObject::connect(ui()->authenticatorCustomCheckBox, &QCheckBox::stateChanged, this,
                     &TwoFactorTab::rdauCustomWebAppCheckBox);
    QObject::connect(ui()->authenticatorCustomLineEdit, &QLineEdit::textChanged, this,
                     &TwoFactorTab::rdauCustomWebAppPathChanged);
}

void TwoFactorTab::refill()
{
    rdauUpdateConfig();
}

void TwoFactorTab::sessionEnded()
{
    // The widgets are written without their change slots: nothing of this
    // reaches a cache. Shown as an empty stored text, a field lets go of a
    // long text it kept and of its undo history, which would otherwise still
    // hold the old texts.
    const auto empty = [](QLineEdit* edit) { showStoredText(edit, QString()); };
    for (QLineEdit* edit :
         {ui()->serverAuthenticatorTimoutLineEdit, ui()->serverAuthenticatorRelaxedTimeLineEdit,
          ui()->serverAuthenticatorTimoutQRLineEdit, ui()->serverAuthenticatorNumberOfTokensLineEdit,
          ui()->authenticatorCustomLineEdit})
        writeQuietly(edit, empty);
    const auto uncheck = [](auto* box) { box->setChecked(false); };
    for (QCheckBox* box :
         std::initializer_list<QCheckBox*>{
             ui()->serverAuthenticatorAutoRegistrationCheckBox, ui()->serverAuthenticatorRDGatewayEnabledCheckBox,
             ui()->serverAuthenticatorRDLogonWebSiteEnabledCheckBox,
             ui()->serverAuthenticatorRDWebClientConnectionEnabledCheckBox, ui()->serverAuthenticatorForced2FACheckBox,
             ui()->authenticatorCustomCheckBox})
        writeQuietly(box, uncheck);
    writeQuietly(ui()->serverAuthenticatorEnabledGroupBox, uncheck);
}

void TwoFactorTab::rdauUpdateConfig()
{
    AppContextQuorvaneAdmin* ctx = context();
    // Every field is written again from the stored values below (or hidden).
    host().rejectedInput().acceptWithin(this);

    const auto config = ctx->rdauServerConfig();
    if (!ctx->isMFASupported() || !config) {
        setTabShown(false);
        return;
    }
    setTabShown(true);
    // The tab's fields wait until it is built; the users tab follows the
    // module's switch at once.
    if (!isBuilt()) {
        emit authenticatorEnabledChanged(config->enabled());
        return;
    }

    // Not blocked: a change of state runs rdauAuthenticatorEnabled, which
    // enables or disables the users tab (and writes back the value read).
    ui()->serverAuthenticatorEnabledGroupBox->setChecked(config->enabled());
    // The box may already show the value (the session end unchecks it
    // quietly), and then no slot runs: the users tab follows the value read,
    // whatever the box showed before.
    emit authenticatorEnabledChanged(config->enabled());

    writeQuietly(ui()->serverAuthenticatorAutoRegistrationCheckBox,
                 [&](QCheckBox* box) { box->setChecked(config->autoRegistration()); });
    writeQuietly(ui()->serverAuthenticatorRDGatewayEnabledCheckBox,
                 [&](QCheckBox* box) { box->setChecked(config->enableRDGateway()); });
    writeQuietly(ui()->serverAuthenticatorForced2FACheckBox,
                 [&](QCheckBox* box) { box->setChecked(config->forced2FA()); });

    // A stored number the checks would refuse (0, or one beyond the range)
    // is shown as it is and given back as stored.
    writeQuietly(ui()->serverAuthenticatorTimoutLineEdit, [&](QLineEdit* edit) {
        showStoredNumber(edit, static_cast<quint32>(config->authenticatorTimeout()));
    });
    writeQuietly(ui()->serverAuthenticatorTimoutQRLineEdit, [&](QLineEdit* edit) {
        showStoredNumber(edit, static_cast<quint32>(config->qrCodeTimeout()));
    });
    writeQuietly(ui()->serverAuthenticatorNumberOfTokensLineEdit, [&](QLineEdit* edit) {
        showStoredNumber(edit, static_cast<quint8>(config->defaultTokenGenerationSize()));
    });

    writeQuietly(ui()->authenticatorCustomLineEdit, [&](QLineEdit* edit) { showStoredText(edit, config->customAppPath()); });
    writeQuietly(ui()->authenticatorCustomCheckBox, [&](QCheckBox* box) { box->setChecked(config->customApp()); });

    rdauUpdateCustomWebApp();

    if (config->relaxedMFATimeAvailable()) {
        ui()->serverAuthenticatorRelaxedTimeLabel->show();
        ui()->serverAuthenticatorRelaxedTimeLineEdit->show();
        writeQuietly(ui()->serverAuthenticatorRelaxedTimeLineEdit, [&](QLineEdit* edit) {
            showStoredNumber(edit, static_cast<quint32>(config->relaxedMFATime()));
        });
    } else {
        ui()->serverAuthenticatorRelaxedTimeLabel->hide();
        ui()->serverAuthenticatorRelaxedTimeLineEdit->hide();
    }

    if (config->enableRDWebClientConnectionAvailable()) {
        ui()->serverAuthenticatorRDWebClientConnectionEnabledCheckBox->show();
        writeQuietly(ui()->serverAuthenticatorRDWebClientConnectionEnabledCheckBox,
                     [&](QCheckBox* box) { box->setChecked(config->enableRDWebClientConnection()); });
    } else {
        ui()->serverAuthenticatorRDWebClientConnectionEnabledCheckBox->hide();
    }

    ui()->serverAuthenticatorRDLogonWebSiteEnabledCheckBox->show();
    writeQuietly(ui()->serverAuthenticatorRDLogonWebSiteEnabledCheckBox,
                 [&](QCheckBox* box) { box->setChecked(config->enableLogon()); });
}

// ---- switches ---------------------------------------------------------------

void TwoFactorTab::rdauAuthenticatorEnabled(bool p_enabled)
{
    if (const auto config = context()->rdauServerConfig())
        config->setEnabled(p_enabled);
    emit authenticatorEnabledChanged(p_enabled);
    // The custom web-app row follows the switch at once, not only at the
    // next fill.
    rdauUpdateCustomWebApp();
    host().updateSaveEnabled();
}

void TwoFactorTab::rdauAuthenticatorAutoRegistration(int p_state)
{
    if (const auto config = context()->rdauServerConfig())
        config->setAutoRegistration(isOn(p_state));
    host().updateSaveEnabled();
}

void TwoFactorTab::rdauAuthenticatorRDGatewayEnabled(int p_state)
{
    if (const auto config = context()->rdauServerConfig())
        config->setEnableRDGateway(isOn(p_state));
    host().updateSaveEnabled();
}

void TwoFactorTab::rdauAuthenticatorRDLogonWebSiteEnabled(int p_state)
{
    if (const auto config = context()->rdauServerConfig())
        config->setEnableLogon(isOn(p_state));
    host().updateSaveEnabled();
}

void TwoFactorTab::rdauAuthenticatorRDWebClientConnectionEnabled(int p_state)
{
    if (const auto config = context()->rdauServerConfig())
        config->setEnableRDWebClientConnection(isOn(p_state));
    host().updateSaveEnabled();
}

void TwoFactorTab::rdauAuthenticatorForced2FA(int p_state)
{
    if (const auto config = context()->rdauServerConfig())
        config->setForced2FA(isOn(p_state));
    host().updateSaveEnabled();
}

// ---- numbers ----------------------------------------------------------------
//
// A refused text turns the label red, leaves the stored value as it was and
// keeps Save off until the field holds a valid value again (or the next fill
// writes the stored value back). Values that do not fit the field's type are
// refused, never stored cut.

void TwoFactorTab::rdauAuthenticatorRelaxTime(const QString& p_text)
{
    quint32 minutes = 0;
    // At most 12 hours: a longer time is refused rather than stored as 12
    // hours behind a field that shows another number.
    if (!readNumberInput(host(), ui()->serverAuthenticatorRelaxedTimeLineEdit, ui()->serverAuthenticatorRelaxedTimeLabel,
                             p_text, 0, kMaxRelaxedMinutes,
                             tr("The relaxed 2FA time must be a number of minutes from 0 to %1 (12 hours).")
                                 .arg(kMaxRelaxedMinutes),
                             &minutes))
        return;
    if (const auto config = context()->rdauServerConfig())
        config->setRelaxedMFATime(static_cast<qint32>(minutes));
    host().updateSaveEnabled();
}

void TwoFactorTab::rdauAuthenticatorTimeout(const QString& p_text)
{
    quint32 seconds = 0;
    if (!readNumberInput(host(), ui()->serverAuthenticatorTimoutLineEdit, ui()->serverAuthenticatorTimeoutLabel, p_text, 1,
                             kMaxTimeoutSeconds,
                             tr("The authenticator timeout must be a number of seconds from 1 to %1.").arg(kMaxTimeoutSeconds),
                             &seconds))
        return;
    if (const auto config = context()->rdauServerConfig())
        config->setAuthenticatorTimeout(static_cast<qint32>(seconds));
    host().updateSaveEnabled();
}

void TwoFactorTab::rdauAuthenticatorQRTimeout(const QString& p_text)
{
    quint32 seconds = 0;
    if (!readNumberInput(host(), 
            ui()->serverAuthenticatorTimoutQRLineEdit, ui()->serverAuthenticatorQRTimeoutLabel, p_text, 1, kMaxTimeoutSeconds,
            tr("The QR registration code timeout must be a number of seconds from 1 to %1.").arg(kMaxTimeoutSeconds), &seconds))
        return;
    if (const auto config = context()->rdauServerConfig())
        config->setQrCodeTimeout(static_cast<qint32>(seconds));
    host().updateSaveEnabled();
}

void TwoFactorTab::rdauAuthenticatorNumberOfTokens(const QString& p_text)
{
    quint32 count = 0;
    if (!readNumberInput(host(), ui()->serverAuthenticatorNumberOfTokensLineEdit,
                             ui()->serverAuthenticatorNumberOfTokensLabel, p_text, 1, kMaxTokenCount,
                             tr("The number of tokens must be a number from 1 to %1.").arg(kMaxTokenCount), &count))
        return;
    if (const auto config = context()->rdauServerConfig())
        config->setDefaultTokenGenerationSize(static_cast<quint8>(count));
    host().updateSaveEnabled();
}

// ---- custom web app ---------------------------------------------------------

void TwoFactorTab::rdauCustomWebAppCheckBox(int p_state)
{
    if (const auto config = context()->rdauServerConfig())
        config->setCustomApp(isOn(p_state));
    rdauUpdateCustomWebApp();
    host().updateSaveEnabled();
}

void TwoFactorTab::rdauCustomWebAppPathChanged(const QString& p_new_value)
{
    if (const auto config = context()->rdauServerConfig())
        config->setCustomAppPath(p_new_value);
    rdauUpdateCustomWebApp();
    host().updateSaveEnabled();
}

void TwoFactorTab::rdauUpdateCustomWebApp()
{
    const auto config = context()->rdauServerConfig();
    if (!config)
        return;
    if (config->enabled()) {
        ui()->authenticatorCustomWidget->setEnabled(true);
        ui()->authenticatorCustomLineEdit->setEnabled(config->customApp());
    } else {
        ui()->authenticatorCustomWidget->setEnabled(false);
    }
}

} // namespace veltrano::gui::twofactor
