#include "connectdialog.h"

#include "certificaterendering.h"
#include "inputchecks.h"
#include "refusalline.h"
#include "statuscolours.h"
#include "ui_connectdialog.h"
#include "dialogflags.h"

#include <QDebug>
#include <QEventLoop>
#include <QMessageBox>
#include <QSignalBlocker>

#include <qt5keychain/keychain.h>

#include <memory>

namespace veltrano {
namespace gui {

namespace {

// Runs a key-store job to its end in a local event loop.
void runJob(QKeychain::Job* job)
{
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
}

// On Linux the key store is the desktop's Secret Service. When it cannot be
// reached (no session bus, no service on it) qtkeychain reports a general
// error instead of "no back end", so both mean that nothing can be stored.
// A missing entry or a refused access is a different matter.
bool isBackendMissing(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::OtherError;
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

ConnectDialog::ConnectDialog(QString keychainService, QString applicationName, QString presetHost,
                             QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::ConnectDialog>())
    , m_keychainService(std::move(keychainService))
    , m_applicationName(std::move(applicationName))
    , m_presetHost(std::move(presetHost))
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    setWindowTitle(tr("Connect to %1").arg(m_applicationName));
    m_ui->m_bannerLabel->setPixmap(
        renderSvgToPixmap(QStringLiteral(":/icons/veltrano-vertical.svg"), this, 60, 142));
    m_ui->m_port->setInputMask(QStringLiteral("00000"));
    m_ui->m_errorLabel->hide();
    m_ui->m_errorLabel->setStyleSheet(statusStyleSheet(m_ui->m_errorLabel, StatusTone::Error));
    m_passwordNote = std::make_unique<RefusalLine>(m_ui->m_passwordNote);

    QString username;
    QString password;
    QString host;
    QString port;
    if (loadLogonInformation(username, password, host, port)) {
        m_ui->m_userName->setText(username);
        m_ui->m_host->setText(m_presetHost.isEmpty() ? host : m_presetHost);
        m_ui->m_port->setText(port);
        if (!password.isEmpty()) {
            m_storedHost = host.trimmed();
            m_storedPort = this->port();
            m_storedPassword = password;
        }
        // A preset host other than the stored one gets no stored password.
        followServerFields();
    } else {
        m_ui->m_host->setText(m_presetHost.isEmpty() ? QStringLiteral("localhost") : m_presetHost);
        m_ui->m_port->setText(QStringLiteral("443"));
        m_ui->m_userName->clear();
        m_ui->m_password->clear();
    }
    if (!m_presetHost.isEmpty())
        m_ui->m_host->setEnabled(false);

    connect(m_ui->m_connectButton, &QPushButton::clicked, this, &ConnectDialog::save);
    // Connect needs a host, a user name and a password; an empty port stays
    // allowed. The stored password follows host and port first.
    if (!m_storedPassword.isEmpty()) {
        connect(m_ui->m_host, &QLineEdit::textChanged, this, &ConnectDialog::followServerFields);
        connect(m_ui->m_port, &QLineEdit::textChanged, this, &ConnectDialog::followServerFields);
    }
    connect(m_ui->m_host, &QLineEdit::textChanged, this, &ConnectDialog::updateConnectButton);
    connect(m_ui->m_port, &QLineEdit::textChanged, this, &ConnectDialog::updateConnectButton);
    connect(m_ui->m_userName, &QLineEdit::textChanged, this, &ConnectDialog::updateConnectButton);
    connect(m_ui->m_password, &QLineEdit::textChanged, this, &ConnectDialog::updateConnectButton);
    updateConnectButton();
    connect(m_ui->m_saveHost, &QCheckBox::stateChanged, this, &ConnectDialog::saveHostStateChanged);
    connect(m_ui->m_saveCred, &QCheckBox::stateChanged, this, &ConnectDialog::saveCredentialsStateChanged);

    m_ui->m_errorLabel->setText(tr("No qt5keychain backend available to save logon information!"));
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

bool ConnectDialog::loadLogonInformation(QString& username, QString& password, QString& host, QString& port)
{
    QString saveText;
    if (!readValue(QStringLiteral("save"), saveText))
        return false;

    bool ok = false;
    int mode = saveText.toInt(&ok, 10);
    if (!ok)
        mode = 0;

    m_storedMode = mode;
    if (mode == 1) {
        setCheckedQuietly(m_ui->m_saveCred, true);
        setCheckedQuietly(m_ui->m_saveHost, false);
        if (!readValue(QStringLiteral("username"), username))
            return false;
        if (!readValue(QStringLiteral("password"), password))
            return false;
    } else if (mode == 2) {
        setCheckedQuietly(m_ui->m_saveCred, false);
        setCheckedQuietly(m_ui->m_saveHost, true);
    } else {
        setCheckedQuietly(m_ui->m_saveCred, false);
        setCheckedQuietly(m_ui->m_saveHost, false);
        username.clear();
        password.clear();
        return false;
    }

    if (!readValue(QStringLiteral("host"), host))
        return false;
    return readValue(QStringLiteral("port"), port);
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
    if (m_presetHost.isEmpty())
        m_ui->m_host->setText(host);
    m_ui->m_port->setText(port > 0 ? QString::number(port) : QString());
    m_ui->m_userName->setText(username);
    // The choice made for that connect, not what the store held before it.
    setCheckedQuietly(m_ui->m_saveHost, saveHost);
    setCheckedQuietly(m_ui->m_saveCred, saveCredentials && !saveHost && m_ui->m_saveCred->isEnabled());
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
    setCheckedQuietly(m_ui->m_saveCred, false);
    m_ui->m_saveCred->setEnabled(false);
    m_ui->m_errorLabel->show();
}

bool ConnectDialog::readValue(const QString& name, QString& value)
{
    QKeychain::ReadPasswordJob job(m_keychainService);
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(m_keychainService + name);
    runJob(&job);
    value = job.textData();
    if (job.error() != QKeychain::NoError) {
        if (isBackendMissing(job.error()))
            keyStoreUnavailable();
        qDebug().noquote() << "QKeychain::ReadPasswordJob: Error was: " + job.errorString();
        return false;
    }
    return true;
}

bool ConnectDialog::writeValue(const QString& name, const QString& value)
{
    QKeychain::WritePasswordJob job(m_keychainService);
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(m_keychainService + name);
    job.setTextData(value);
    runJob(&job);
    if (job.error() != QKeychain::NoError) {
        if (isBackendMissing(job.error()))
            keyStoreUnavailable();
        m_keyStoreError = job.errorString();
        qDebug().noquote() << "QKeychain::WritePasswordJob: Error was: " + job.errorString();
        return false;
    }
    return true;
}

bool ConnectDialog::deleteValue(const QString& name)
{
    QKeychain::DeletePasswordJob job(m_keychainService);
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(m_keychainService + name);
    runJob(&job);
    // An entry that is not there is as good as deleted.
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) {
        m_keyStoreError = job.errorString();
        qDebug().noquote() << "QKeychain::deleteValue: Error was: " + job.errorString();
        return false;
    }
    return true;
}

bool ConnectDialog::saveLogonInformation(const QString& username, const QString& password, const QString& host,
                                         int port)
{
    if (m_ui->m_saveHost->isChecked()) {
        if (!writeValue(QStringLiteral("save"), QStringLiteral("2")))
            return false;
        deleteValue(QStringLiteral("username"));
        deleteValue(QStringLiteral("password"));
        if (!writeValue(QStringLiteral("host"), host))
            return false;
        return writeValue(QStringLiteral("port"), QString::number(port));
    }
    if (m_ui->m_saveCred->isChecked()) {
        if (!writeValue(QStringLiteral("save"), QStringLiteral("1")))
            return false;
        if (!writeValue(QStringLiteral("username"), username))
            return false;
        if (!writeValue(QStringLiteral("password"), password))
            return false;
        if (!writeValue(QStringLiteral("host"), host))
            return false;
        return writeValue(QStringLiteral("port"), QString::number(port));
    }
    if (!writeValue(QStringLiteral("save"), QStringLiteral("0")))
        return false;
    deleteValue(QStringLiteral("username"));
    deleteValue(QStringLiteral("password"));
    deleteValue(QStringLiteral("host"));
    deleteValue(QStringLiteral("port"));
    return true;
}

bool ConnectDialog::forgetUnwantedEntries()
{
    // Keeping the password out of the store (storing nothing, or only host
    // and port) is the administrator's explicit choice: it holds at once,
    // whether or not the connect then works. Host and port are written only
    // after a logon that worked.
    if (m_ui->m_saveCred->isChecked())
        return true;
    m_keyStoreError.clear();
    if (!m_ui->m_saveHost->isChecked()) {
        bool done = writeValue(QStringLiteral("save"), QStringLiteral("0"));
        for (const char* name : {"username", "password", "host", "port"})
            done = deleteValue(QLatin1String(name)) && done;
        return done;
    }
    if (m_storedMode != 1)
        return true;
    bool done = writeValue(QStringLiteral("save"), QStringLiteral("2"));
    done = deleteValue(QStringLiteral("username")) && done;
    done = deleteValue(QStringLiteral("password")) && done;
    return done;
}

QString ConnectDialog::keyStoreRefusal(bool removing) const
{
    return removing ? tr("The key store did not remove the stored logon information (%1). The stored password "
                         "may still be there, and be filled in the next time this dialog opens.")
                          .arg(m_keyStoreError)
                    : tr("The key store did not store the logon information (%1), so it will not be filled in "
                         "the next time.")
                          .arg(m_keyStoreError);
}

bool ConnectDialog::keyStoreReachable() const
{
    return m_ui->m_saveCred->isEnabled();
}

void ConnectDialog::save()
{
    // The key store is written only after a successful logon (the window
    // calls saveLogonInformation then): a mistyped password or host never
    // replaces logon data that works. A choice to store nothing deletes at
    // once.
    if (!m_ui->m_connectButton->isEnabled())
        return;
    // What stays stored against the administrator's choice is said; a key
    // store that is not there at all holds nothing to remove.
    if (!forgetUnwantedEntries() && m_storedMode > 0) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), keyStoreRefusal(true), QMessageBox::Ok, this);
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
    m_passwordNote->show(notes);
    m_ui->m_connectButton->setEnabled(portReason.isEmpty() && !host().isEmpty() && !username().isEmpty()
                                      && !password().isEmpty());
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
