#include "connectdialog.h"

#include "certificaterendering.h"
#include "inputchecks.h"
#include "refusalline.h"
#include "statuscolours.h"
#include "ui_connectdialog.h"
#include "dialogflags.h"

#include <QAccessible>
#include <QMessageBox>
#include <QPushButton>
#include <QLabel>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QSignalBlocker>

#include <memory>

namespace veltrano {
namespace gui {

namespace {

// A line that appeared or changed is read out by a screen reader, as a
// message box would be.
void announce(QWidget* line)
{
    QAccessibleEvent alert(line, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

// A host name as the connection uses it, for comparing: ASCII letters in
// lower case (host names ignore their case), every other character exactly as
// typed. Unicode case folding is no test of the same server: it takes a
// look-alike such as the Kelvin sign (U+212A) for "k", while the connection
// goes to the name as typed.
QString hostComparisonKey(const QString& host)
{
    QString key = host;
    for (QChar& c : key) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return key;
}

void setCheckedQuietly(QCheckBox* box, bool checked)
{
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

} // namespace

ConnectDialog::ConnectDialog(KeyStore* store, QString applicationName, QString presetHost, QWidget* parent,
                             Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::ConnectDialog>())
    , m_applicationName(std::move(applicationName))
    , m_presetHost(std::move(presetHost))
    , m_store(store)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    setWindowTitle(tr("Connect to %1").arg(m_applicationName));
    m_ui->m_bannerLabel->setPixmap(
        renderSvgToPixmap(QStringLiteral(":/icons/veltrano-vertical.svg"), this, 60, 142));
    m_ui->m_port->setInputMask(QStringLiteral("00000"));
    m_ui->m_errorLabel->hide();
    m_ui->m_errorLabel->setStyleSheet(statusStyleSheet(m_ui->m_errorLabel, StatusTone::Error));
    m_ui->m_errorLabel->setText(tr("No qt5keychain backend available to save logon information!"));
    m_passwordNote = std::make_unique<RefusalLine>(m_ui->m_passwordNote);

    // The wait on the key store: what the dialog waits for, and a way to
    // stop waiting. Cancel stays live beside it.
    m_waitRow = new QWidget(this);
    m_waitRow->setObjectName(QStringLiteral("m_keyStoreWait"));
    auto* waitLayout = new QHBoxLayout(m_waitRow);
    waitLayout->setContentsMargins(0, 0, 0, 0);
    m_waitLabel = new QLabel(m_waitRow);
    m_waitLabel->setObjectName(QStringLiteral("m_keyStoreWaitLabel"));
    m_waitLabel->setTextFormat(Qt::PlainText);
    m_waitLabel->setWordWrap(true);
    m_waitLabel->setText(tr("Waiting for the key store to answer (at most %n s for each entry) ...", nullptr,
                            (m_store->limitMs() + 999) / 1000));
    auto* stopButton = new QPushButton(tr("Stop Waiting"), m_waitRow);
    stopButton->setObjectName(QStringLiteral("m_stopWaitingButton"));
    stopButton->setAccessibleDescription(
        tr("Goes on without the key store: nothing is read from it or stored in it for this connect."));
    waitLayout->addWidget(m_waitLabel, 1);
    waitLayout->addWidget(stopButton);
    m_ui->verticalLayout->insertWidget(m_ui->verticalLayout->indexOf(m_ui->m_passwordNote) + 1, m_waitRow);
    m_waitRow->hide();
    connect(stopButton, &QPushButton::clicked, m_store, &KeyStore::stopWaiting);

    connect(m_store, &KeyStore::waitChanged, this, &ConnectDialog::showWaiting);
    connect(m_store, &KeyStore::unavailable, this, &ConnectDialog::keyStoreUnavailable);
    connect(m_store, &KeyStore::silent, this, &ConnectDialog::keyStoreSilent);
    connect(m_store, &KeyStore::readEnded, this, &ConnectDialog::logonRead);
    connect(m_store, &KeyStore::forgetEnded, this, &ConnectDialog::forgetEnded);

    // What the fields hold until the store was read, and when it holds
    // nothing.
    m_ui->m_host->setText(m_presetHost.isEmpty() ? QStringLiteral("localhost") : m_presetHost);
    m_ui->m_port->setText(QStringLiteral("443"));
    if (!m_presetHost.isEmpty())
        m_ui->m_host->setEnabled(false);

    connect(m_ui->m_connectButton, &QPushButton::clicked, this, &ConnectDialog::save);
    // Connect needs a host, a user name and a password; an empty port stays
    // allowed. The stored password follows host and port first.
    connect(m_ui->m_host, &QLineEdit::textChanged, this, &ConnectDialog::followServerFields);
    connect(m_ui->m_port, &QLineEdit::textChanged, this, &ConnectDialog::followServerFields);
    connect(m_ui->m_host, &QLineEdit::textChanged, this, &ConnectDialog::updateConnectButton);
    connect(m_ui->m_port, &QLineEdit::textChanged, this, &ConnectDialog::updateConnectButton);
    connect(m_ui->m_userName, &QLineEdit::textChanged, this, &ConnectDialog::updateConnectButton);
    connect(m_ui->m_password, &QLineEdit::textChanged, this, &ConnectDialog::updateConnectButton);
    updateConnectButton();
    connect(m_ui->m_saveHost, &QCheckBox::stateChanged, this, &ConnectDialog::saveHostStateChanged);
    connect(m_ui->m_saveCred, &QCheckBox::stateChanged, this, &ConnectDialog::saveCredentialsStateChanged);

    // Room for the key store's line where it shows.
    RefusalLine::growToFit(this);
    focusFirstEmptyField();
}

void ConnectDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The store is read once the dialog is open: a slow one shows its wait
    // in the dialog the administrator sees, with Cancel and Stop Waiting.
    if (m_readStarted || event->spontaneous())
        return;
    m_readStarted = true;
    setAsking(true);
    m_store->read();
}

void ConnectDialog::logonRead(const KeyStore::Logon& logon)
{
    if (m_cancelled)
        return;
    m_storedMode = logon.mode;
    if (logon.earlierForm)
        m_earlierFormNote = tr("The logon stored by an earlier version of the console is not filled in: it was "
                               "kept in parts that a save cut short may have mixed. Once this logon works it is "
                               "stored again as chosen below.");
    if (logon.modeRead) {
        setCheckedQuietly(m_ui->m_saveCred, logon.mode == 1);
        setCheckedQuietly(m_ui->m_saveHost, logon.mode == 2);
    }
    if (logon.complete) {
        m_ui->m_userName->setText(logon.username);
        m_ui->m_host->setText(m_presetHost.isEmpty() ? logon.host : m_presetHost);
        m_ui->m_port->setText(logon.port);
        m_ui->m_password->clear();
        if (!logon.password.isEmpty()) {
            m_storedHost = logon.host.trimmed();
            m_storedPort = port();
            m_storedPassword = logon.password;
        }
        // A preset host other than the stored one gets no stored password.
        followServerFields();
    }
    setAsking(false);
    // What was typed for the connect before this one stands over what the
    // store holds.
    applyTyped();
    // Room for the key store's line where it shows.
    RefusalLine::growToFit(this);
    focusFirstEmptyField();
}

void ConnectDialog::focusFirstEmptyField()
{
    // Typing goes where something is missing: never over an account that is
    // there while the password is still to be typed.
    if (!username().isEmpty() && password().isEmpty())
        m_ui->m_password->setFocus(Qt::OtherFocusReason);
    else
        m_ui->m_userName->setFocus(Qt::OtherFocusReason);
}

ConnectDialog::~ConnectDialog() = default;

QString ConnectDialog::host() const
{
    return m_ui->m_host->text().trimmed();
}

int ConnectDialog::port() const
{
    bool ok = false;
    const int value = m_ui->m_port->text().toInt(&ok, 10);
    return ok ? value : 0;
}

QString ConnectDialog::username() const
{
    return m_ui->m_userName->text().trimmed();
}

QString ConnectDialog::password() const
{
    return m_ui->m_password->text();
}

bool ConnectDialog::savesHost() const
{
    return m_ui->m_saveHost->isChecked();
}

bool ConnectDialog::savesCredentials() const
{
    return m_ui->m_saveCred->isChecked();
}

bool ConnectDialog::namesStoredServer() const
{
    // Host names do not depend on the case of their ASCII letters; "0443" is
    // port 443.
    return !m_storedPassword.isEmpty() && hostComparisonKey(host()) == hostComparisonKey(m_storedHost)
           && port() == m_storedPort;
}

void ConnectDialog::restoreTyped(const QString& host, int port, const QString& username, bool saveHost,
                                 bool saveCredentials)
{
    m_typed = std::make_unique<Typed>(Typed{host, port, username, saveHost, saveCredentials});
    applyTyped();
}

void ConnectDialog::applyTyped()
{
    if (!m_typed)
        return;
    if (m_presetHost.isEmpty())
        m_ui->m_host->setText(m_typed->host);
    m_ui->m_port->setText(m_typed->port > 0 ? QString::number(m_typed->port) : QString());
    m_ui->m_userName->setText(m_typed->username);
    // The choice made for that connect, not what the store held before it.
    setCheckedQuietly(m_ui->m_saveHost, m_typed->saveHost && m_ui->m_saveHost->isEnabled());
    setCheckedQuietly(m_ui->m_saveCred,
                      m_typed->saveCredentials && !m_typed->saveHost && m_ui->m_saveCred->isEnabled());
    followServerFields();
    updateConnectButton();
    m_ui->m_userName->deselect();
    focusFirstEmptyField();
}

void ConnectDialog::followServerFields()
{
    if (m_storedPassword.isEmpty())
        return;
    if (namesStoredServer()) {
        if (m_ui->m_password->text().isEmpty())
            m_ui->m_password->setText(m_storedPassword);
    } else if (m_ui->m_password->text() == m_storedPassword) {
        // What the administrator typed for another server stays; only the
        // stored password must not go there.
        m_passwordNoteText = tr("The stored password belongs to %1, port %2, and was taken out: enter the "
                                "password for this server.")
                                 .arg(m_storedHost, QString::number(m_storedPort));
        m_ui->m_password->clear();
        updateConnectButton();
    }
}

void ConnectDialog::keyStoreUnavailable()
{
    // Said in the dialog's line only while the dialog is open.
    m_toldInDialog = m_toldInDialog || result() != QDialog::Accepted;
    setCheckedQuietly(m_ui->m_saveCred, false);
    m_ui->m_saveCred->setEnabled(false);
    // The greyed box says why, where a screen reader reads it.
    m_ui->m_saveCred->setAccessibleDescription(m_ui->m_errorLabel->text());
    m_ui->m_saveCred->setToolTip(m_ui->m_errorLabel->text());
    tellKeyStoreLine();
}

void ConnectDialog::tellKeyStoreLine()
{
    const bool wasShown = !m_ui->m_errorLabel->isHidden();
    m_ui->m_errorLabel->show();
    RefusalLine::growToFit(this);
    // Read out once as it appears or changes, not only when the
    // administrator happens to reach it.
    if (isVisible() && (!wasShown || m_ui->m_errorLabel->text() != m_announcedLine))
        announce(m_ui->m_errorLabel);
    m_announcedLine = m_ui->m_errorLabel->text();
}

void ConnectDialog::setAsking(bool asking)
{
    m_asking = asking;
    // While the store is asked nothing can be typed or connected; Cancel
    // and Stop Waiting stay.
    m_ui->frame->setEnabled(!asking);
    m_ui->m_portFrame_2->setEnabled(!asking);
    updateConnectButton();
}

void ConnectDialog::showWaiting(bool waiting)
{
    if (waiting != m_waitRow->isHidden() || m_cancelled)
        return;
    if (waiting) {
        m_waitRow->show();
        RefusalLine::growToFit(this);
        m_waitRow->findChild<QPushButton*>()->setFocus(Qt::OtherFocusReason);
        announce(m_waitLabel);
    } else {
        const bool hadFocus = m_waitRow->isAncestorOf(focusWidget());
        m_waitRow->hide();
        if (hadFocus)
            focusFirstEmptyField();
    }
}

void ConnectDialog::keyStoreSilent(const QString& reason)
{
    m_toldInDialog = m_toldInDialog || result() != QDialog::Accepted;
    // Nothing more is read from or stored in it in this connect: the
    // credentials box says why, as the line under the fields does.
    setCheckedQuietly(m_ui->m_saveCred, false);
    setCheckedQuietly(m_ui->m_saveHost, false);
    m_ui->m_saveCred->setEnabled(false);
    m_ui->m_saveHost->setEnabled(false);
    m_ui->m_errorLabel->setText(
        tr("Logon information is neither read from nor stored in the key store for this connect: %1.").arg(reason));
    for (QCheckBox* box : {m_ui->m_saveCred, m_ui->m_saveHost}) {
        box->setAccessibleDescription(m_ui->m_errorLabel->text());
        box->setToolTip(m_ui->m_errorLabel->text());
    }
    tellKeyStoreLine();
}

void ConnectDialog::reject()
{
    // A Cancel is final: a wait on the key store that runs ends, and
    // nothing that follows it accepts the dialog.
    m_cancelled = true;
    if (!m_letGo)
        m_store->cancel();
    QDialog::reject();
}

ConnectDialog::KeyStore::Keep ConnectDialog::keep() const
{
    if (m_ui->m_saveHost->isChecked())
        return KeyStore::Keep::HostAndPort;
    return m_ui->m_saveCred->isChecked() ? KeyStore::Keep::Credentials : KeyStore::Keep::Nothing;
}

void ConnectDialog::letGoOfKeyStore()
{
    // From here on the store's news is the window's: the dialog neither
    // shows a wait nor changes its line for it.
    m_store->disconnect(this);
    m_waitRow->findChild<QPushButton*>()->disconnect(m_store);
    m_letGo = true;
}

bool ConnectDialog::keyStoreReachable() const
{
    return !m_toldInDialog;
}

void ConnectDialog::save()
{
    // The key store is written only after a successful logon (the window
    // calls saveLogonInformation then): a mistyped password or host never
    // replaces logon data that works. A choice to store nothing, or nothing
    // but host and port, takes out at once what it does not keep.
    if (!m_ui->m_connectButton->isEnabled() || m_cancelled || m_asking)
        return;
    if (!m_store->forgets(keep())) {
        accept();
        return;
    }
    setAsking(true);
    m_store->forget(keep());
}

void ConnectDialog::forgetEnded(bool done)
{
    // A Cancel while the store was asked ended the connect.
    if (m_cancelled)
        return;
    setAsking(false);
    // What stays stored against the administrator's choice is said; a key
    // store that is not there at all holds nothing to remove.
    if (!done && m_storedMode > 0) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), m_store->refusal(true), QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    accept();
}

void ConnectDialog::updateConnectButton()
{
    // The note on the emptied password stands until there is one again.
    if (!password().isEmpty())
        m_passwordNoteText.clear();
    // An empty port is allowed (the connection then names its own reason);
    // a number outside the ports is refused in the field.
    const QString portText = m_ui->m_port->text();
    const QString portReason = portText.isEmpty() || InputCheck::readNumber(portText, 1, 65535)
                                   ? QString()
                                   : tr("\"%1\" is not a port from 1 to 65535.").arg(portText);
    if (portReason != m_ui->m_port->accessibleDescription()) {
        m_ui->m_port->setAccessibleDescription(portReason);
        m_ui->m_port->setToolTip(portReason);
        m_ui->m_portLabel->setToolTip(portReason);
        m_ui->m_portLabel->setStyleSheet(portReason.isEmpty() ? QString()
                                                              : statusStyleSheet(m_ui->m_portLabel, StatusTone::Error));
    }
    QStringList notes;
    if (!portReason.isEmpty())
        notes << portReason;
    if (!m_passwordNoteText.isEmpty())
        notes << m_passwordNoteText;
    if (!m_earlierFormNote.isEmpty() && password().isEmpty())
        notes << m_earlierFormNote;
    m_passwordNote->show(notes);
    // Connect says what it still waits for, as its tool tip and to a
    // screen reader.
    QStringList missing;
    if (host().isEmpty())
        missing << tr("the host");
    if (username().isEmpty())
        missing << tr("the user name");
    if (password().isEmpty())
        missing << tr("the password");
    QStringList why;
    if (missing.size() == 1)
        why << tr("Enter %1 to connect.").arg(missing.first());
    else if (!missing.isEmpty())
        why << tr("Enter %1 and %2 to connect.")
                   .arg(QStringList(missing.mid(0, missing.size() - 1)).join(QStringLiteral(", ")), missing.last());
    if (!portReason.isEmpty())
        why << portReason;
    m_ui->m_connectButton->setEnabled(why.isEmpty() && !m_asking);
    m_ui->m_connectButton->setToolTip(why.join(QLatin1Char('\n')));
    m_ui->m_connectButton->setAccessibleDescription(why.join(QLatin1Char('\n')));
}

void ConnectDialog::saveHostStateChanged(int)
{
    if (m_ui->m_saveHost->isChecked())
        setCheckedQuietly(m_ui->m_saveCred, false);
}

void ConnectDialog::saveCredentialsStateChanged(int)
{
    if (m_ui->m_saveCred->isChecked())
        setCheckedQuietly(m_ui->m_saveHost, false);
}

} // namespace gui
} // namespace veltrano
