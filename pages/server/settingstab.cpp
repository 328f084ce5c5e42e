// The "Settings" tab of the server page: the port (with the check whether a
// new one is free on the server), the component switches, what the server
// tells about itself, and the release notice, whose links open through the
// window only.
//
// Edits go into the context's current configuration in place; Save writes
// them. Every fill blocks the signals of the widgets it sets, so a fill never
// runs a setting slot and never touches Save.

#include "settingstab.h"

#include "serverfields.h"
#include "portcheckfailed.h"
#include "settingstab_tabstops.h"
#include "ui_settingstab.h"

#include "AppContextQuorvaneAdmin.h"
#include "server/QServerConfigData.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "inputchecks.h"
#include "linkfocus.h"
#include "servertext.h"
#include "storedvalue.h"

#include <QMessageBox>
#include <QList>
#include <QPalette>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>

#include <initializer_list>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui::server {

namespace {

// A port typed into the field: 1 to 65535 in digits, else 0.
quint16 readPort(const QString& text)
{
    quint64 port = 0;
    return InputCheck::readNumber(text, 1, 65535, &port) ? static_cast<quint16>(port) : 0;
}

} // namespace

SettingsTab::SettingsTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::SettingsTab>())
{
    setObjectName(QStringLiteral("m_serverSettingTab"));
}

SettingsTab::~SettingsTab() = default;

void SettingsTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_settingstab);

    // The release notice opens its links through the window only.
    ui()->updateLinkTextLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);
    ui()->updateLinkTextLabel->setWordWrap(true);
    ui()->updateLinkTextLabel->setOpenExternalLinks(false);
    markLinkOnTabFocus(ui()->updateLinkTextLabel);
    QObject::connect(ui()->updateLinkTextLabel, &QLabel::linkActivated, this, &SettingsTab::updateLinkActivated);

    QObject::connect(ui()->serverPort, &QLineEdit::textChanged, this, &SettingsTab::portChanged);
    QObject::connect(ui()->serverPortCheckPortPushButton, &QPushButton::clicked, this, &SettingsTab::checkPort);
    QObject::connect(ui()->webAccessDisabledCheckBox, &QCheckBox::stateChanged, this, &SettingsTab::webAccessCheckbox);
    QObject::connect(ui()->gatewayDisabledCheckBox, &QCheckBox::stateChanged, this, &SettingsTab::gatewayCheckbox);
    QObject::connect(ui()->rdwebclientDisabledCheckBox, &QCheckBox::stateChanged, this,
                     &SettingsTab::rdWebClientCheckbox);

    // Values that can be copied; they come from the server and are shown as
    // sent, never as markup.
    for (QLabel* label : {ui()->OSInfoTextLabel, ui()->versionInfoTextLabel, ui()->serverIDTextLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
}

void SettingsTab::refill()
{
    updateServerSettings();
}

void SettingsTab::updateServerSettings()
{
    AppContextQuorvaneAdmin* ctx = context();
    const auto cfg = ctx->serverConfig();
    if (!isBuilt() || !cfg)
        return;

    // Port field. Greyed because the server forbids the change, it says so
    // (as the certificate buttons do), also to a screen reader.
    const QString portFixed =
        ctx->isPortDisabled() ? tr("This server does not let the console change its port.") : QString();
    ui()->serverPort->setEnabled(!ctx->isPortDisabled());
    ui()->serverPortCheckPortPushButton->setVisible(!ctx->isPortDisabled());

    ui()->serverPortCheckPortPushButton->setEnabled(false);
    // It is off until there is something to check; its tip says so.
    ui()->serverPortCheckPortPushButton->setToolTip(
        ctx->isCheckPortSupported() ? tr("Checks whether a new port, typed in beside, is free on the server.")
                                    : tr("This server cannot check ports."));

    // The field shows the stored value again.
    host().rejectedInput().accept(ui()->serverPort);
    {
        const QSignalBlocker blocker(ui()->serverPort);
        showStoredNumber(ui()->serverPort, cfg->port());
    }
    // Told beside the field, and on the status line while the keyboard is
    // on the field's neighbours (the greyed field takes no focus).
    QList<QWidget*> neighbours{ui()->gatewayDisabledCheckBox};
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            neighbours.prepend(tabs->tabBar());
            break;
        }
    }
    host().rejectedInput().explainDisabled(ui()->serverPort, portFixed, neighbours, true);
    ui()->serverPortLabel->setToolTip(portFixed);

    setCheckedQuietly(ui()->gatewayDisabledCheckBox, cfg->gatewayDisabled());
    setCheckedQuietly(ui()->webAccessDisabledCheckBox, cfg->webAccessDisabled());

    // A text of megabytes by its start: a selectable label lays out all it
    // holds on every paint and size measure.
    veltrano::gui::setServerText(ui()->OSInfoTextLabel, cfg->operatingSystem());
    veltrano::gui::setServerText(ui()->versionInfoTextLabel, cfg->version());
    const bool hasServerId = !cfg->serverID().isEmpty();
    ui()->serverIDLabel->setVisible(hasServerId);
    ui()->serverIDTextLabel->setVisible(hasServerId);
    veltrano::gui::setServerText(ui()->serverIDTextLabel, cfg->serverID());

    if (cfg->rdwebClientDisabledIsSet() && ctx->isRDWebClientSupported()) {
        ui()->rdwebclientDisabledCheckBox->show();
        setCheckedQuietly(ui()->rdwebclientDisabledCheckBox, cfg->rdwebClientDisabled());
    } else {
        ui()->rdwebclientDisabledCheckBox->hide();
    }
}

void SettingsTab::showUpdateNotice(const QString& text, Qt::TextFormat format, const QPalette& palette,
                                   const QString& quoted)
{
    QLabel* label = ui()->updateLinkTextLabel;
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->setTextFormat(format);
    label->setText(text);
    // The notice quotes the answer by its start when long: the label says
    // so, and no longer asks for the width of that start.
    veltrano::gui::noteServerText(label, quoted);
    label->show();
}

void SettingsTab::hideUpdateNotice()
{
    ui()->updateLinkTextLabel->hide();
}

void SettingsTab::sessionEnded()
{
    setTextQuietly(ui()->serverPort, QString());
    for (QLabel* label : {ui()->OSInfoTextLabel, ui()->versionInfoTextLabel, ui()->serverIDTextLabel})
        veltrano::gui::setServerText(label, QString());
    for (QCheckBox* box :
         {ui()->gatewayDisabledCheckBox, ui()->webAccessDisabledCheckBox, ui()->rdwebclientDisabledCheckBox})
        setCheckedQuietly(box, false);
}

void SettingsTab::portChanged(const QString& p_text)
{
    AppContextQuorvaneAdmin* ctx = context();
    const auto cfg = ctx->serverConfig();
    // The stored port given back passes as the fill let it (0 too).
    const QVariant stored = storedValue(ui()->serverPort);
    const quint16 port = stored.isValid() ? stored.value<quint16>() : readPort(p_text);

    // Only a valid port that differs from the loaded one can be checked.
    if (ctx->isCheckPortSupported()) {
        const auto baseline = ctx->serverConfigBaseline();
        ui()->serverPortCheckPortPushButton->setEnabled(port != 0 && (!baseline || port != baseline->port()));
    }

    if ((port == 0 && !stored.isValid()) || !cfg) {
        host().rejectedInput().reject(ui()->serverPort, ui()->serverPortLabel,
                                      tr("The server port must be a number from 1 to 65535."));
        host().updateSaveEnabled();
        return;
    }
    host().rejectedInput().accept(ui()->serverPort);
    cfg->setPort(port);
    host().updateSaveEnabled();
}

void SettingsTab::checkPort()
{
    AppContextQuorvaneAdmin* ctx = context();
    const auto cfg = ctx->serverConfig();
    // Only a port the configuration holds: never the last valid one behind
    // a field that shows something else.
    if (!cfg || host().rejectedInput().isRejected(ui()->serverPort))
        return;
    const int port = cfg->port();
    QString errorText;
    const bool free = ctx->checkPort(port, errorText);
    if (!ctx->isLoggedIn())
        return; // the check ended the session; the window shows it
    if (!free) {
        showPortCheckFailed(port, errorText);
        return;
    }
    QMessageBox box;
    box.setText(tr("Port check for port %1 successful!").arg(port));
    box.setIcon(QMessageBox::Information);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

void SettingsTab::gatewayCheckbox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setGatewayDisabled(isSet(p_state));
    host().updateSaveEnabled();
}

void SettingsTab::webAccessCheckbox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setWebAccessDisabled(isSet(p_state));
    emit webAccessSwitchChanged();
    host().updateSaveEnabled();
}

void SettingsTab::rdWebClientCheckbox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setRdwebClientDisabled(isSet(p_state));
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::server
