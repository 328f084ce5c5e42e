#include "connectdialog.h"

#include "certificaterendering.h"
#include "inputchecks.h"
#include "refusalline.h"
#include "statuscolours.h"
#include "ui_connectdialog.h"
#include "dialogflags.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QLabel>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include <qt5keychain/keychain.h>

#include <algorithm>
#include <memory>

namespace veltrano {
namespace gui {

namespace {

// A wait on the key store shows itself once it lasts this long; a store
// that answers at once shows nothing.
constexpr int kShowWaitAfterMs = 250;
// A call to the session bus that gets no reply ends with an error after
// about 25 s.
constexpr qint64 kBusGivesUpAfterMs = 20000;

// What an entry holds, in the administrator's words.
QString entryInWords(const QString& name)
{
    if (name == QLatin1String("save"))
        return ConnectDialog::tr("the choice of what to store");
    if (name == QLatin1String("username"))
        return ConnectDialog::tr("the user name");
    if (name == QLatin1String("password"))
        return ConnectDialog::tr("the password");
    if (name == QLatin1String("host"))
        return ConnectDialog::tr("the host");
    return ConnectDialog::tr("the port");
}

QString entriesInWords(const QStringList& names)
{
    QStringList words;
    for (const QString& name : names)
        words << entryInWords(name);
    return words.join(QStringLiteral(", "));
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
                             QWidget* parent, Qt::WindowFlags flags, int keyStoreLimitMs)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::ConnectDialog>())
    , m_keychainService(std::move(keychainService))
    , m_applicationName(std::move(applicationName))
    , m_presetHost(std::move(presetHost))
    , m_keyStoreLimitMs(std::max(1, keyStoreLimitMs))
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
    m_waitLabel->setText(tr("Waiting for the key store to answer (at most %n s) ...", nullptr,
                            (m_keyStoreLimitMs + 999) / 1000));
    auto* stopButton = new QPushButton(tr("Stop Waiting"), m_waitRow);
    stopButton->setObjectName(QStringLiteral("m_stopWaitingButton"));
    stopButton->setAccessibleDescription(
        tr("Goes on without the key store: nothing is read from it or stored in it for this connect."));
    waitLayout->addWidget(m_waitLabel, 1);
    waitLayout->addWidget(stopButton);
    m_ui->verticalLayout->insertWidget(m_ui->verticalLayout->indexOf(m_ui->m_passwordNote) + 1, m_waitRow);
    m_waitRow->hide();
    connect(stopButton, &QPushButton::clicked, this, [this] {
        m_waitStopped = true;
        if (m_waitLoop)
            m_waitLoop->quit();
    });

    // What the fields hold while a slow store is read, and when it holds
    // nothing.
    m_ui->m_host->setText(m_presetHost.isEmpty() ? QStringLiteral("localhost") : m_presetHost);
    m_ui->m_port->setText(QStringLiteral("443"));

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
    setCheckedQuietly(m_ui->m_saveHost, saveHost && m_ui->m_saveHost->isEnabled());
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
    // Said in the dialog's line only while the dialog is open.
    m_toldInDialog = m_toldInDialog || result() != QDialog::Accepted;
    setCheckedQuietly(m_ui->m_saveCred, false);
    m_ui->m_saveCred->setEnabled(false);
    m_ui->m_errorLabel->show();
    // The greyed box says why, where a screen reader reads it.
    m_ui->m_saveCred->setAccessibleDescription(m_ui->m_errorLabel->text());
    m_ui->m_saveCred->setToolTip(m_ui->m_errorLabel->text());
}

bool ConnectDialog::runJob(QKeychain::Job* job)
{
    // A store that let its time pass is not asked again, nor is anything
    // asked once the connect was cancelled.
    if (!m_keyStoreSilence.isEmpty() || m_cancelled) {
        m_keyStoreError = m_keyStoreSilence;
        delete job;
        return false;
    }
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool ended = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QString text;
    // The job's results are taken as it ends: a job left behind ends later,
    // with this wait gone, and deletes itself.
    const QMetaObject::Connection done =
        connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* finished) {
            ended = true;
            error = finished->error();
            errorText = finished->errorString();
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
                text = read->textData();
            loop.quit();
        });
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer showWait;
    showWait.setSingleShot(true);
    connect(&showWait, &QTimer::timeout, this, [this] { showWaiting(true); });
    m_waitStopped = false;
    m_waitLoop = &loop;
    QElapsedTimer clock;
    clock.start();
    job->start();
    if (!ended) {
        limit.start(m_keyStoreLimitMs);
        showWait.start(kShowWaitAfterMs);
        loop.exec();
    }
    m_waitLoop = nullptr;
    disconnect(done);
    showWaiting(false);
    // The bus gives up on a call after its own time and the store reports a
    // general error then: that is a store that did not answer, not one
    // that is missing.
    const qint64 waited = clock.elapsed();
    if (ended && error == QKeychain::OtherError && waited >= kBusGivesUpAfterMs) {
        m_keyStoreSilence = tr("the key store did not answer within %n s", nullptr, int(waited / 1000));
        m_keyStoreError = m_keyStoreSilence;
        qDebug().noquote() << "QKeychain: no answer:" << errorText;
        keyStoreSilent(m_keyStoreSilence);
        return false;
    }
    if (!ended) {
        if (m_cancelled)
            m_keyStoreSilence = tr("the connect was cancelled while the key store was asked");
        else if (m_waitStopped)
            m_keyStoreSilence = tr("the wait for the key store was stopped");
        else
            m_keyStoreSilence = tr("the key store did not answer within %n s", nullptr, (m_keyStoreLimitMs + 999) / 1000);
        m_keyStoreError = m_keyStoreSilence;
        qDebug().noquote() << "QKeychain: no answer:" << m_keyStoreSilence;
        if (!m_cancelled)
            keyStoreSilent(m_keyStoreSilence);
        return false;
    }
    m_jobError = error;
    m_jobErrorText = errorText;
    m_jobText = text;
    return true;
}

void ConnectDialog::showWaiting(bool waiting)
{
    if (waiting != m_waitRow->isHidden())
        return;
    // While the store is asked nothing can be typed or connected; Cancel
    // and Stop Waiting stay.
    m_ui->frame->setEnabled(!waiting);
    m_ui->m_portFrame_2->setEnabled(!waiting);
    if (waiting) {
        m_ui->m_connectButton->setEnabled(false);
        m_waitRow->show();
        RefusalLine::growToFit(this);
        m_waitRow->findChild<QPushButton*>()->setFocus(Qt::OtherFocusReason);
        // A dialog still being made shows itself with the wait: the
        // administrator sees at once what takes the time.
        if (!isVisible() && !m_cancelled)
            show();
    } else {
        const bool hadFocus = m_waitRow->isAncestorOf(focusWidget());
        m_waitRow->hide();
        updateConnectButton();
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
    m_ui->m_errorLabel->show();
    for (QCheckBox* box : {m_ui->m_saveCred, m_ui->m_saveHost}) {
        box->setAccessibleDescription(m_ui->m_errorLabel->text());
        box->setToolTip(m_ui->m_errorLabel->text());
    }
    RefusalLine::growToFit(this);
}

void ConnectDialog::reject()
{
    // A Cancel is final: a wait on the key store that runs ends, and
    // nothing that follows it accepts the dialog.
    m_cancelled = true;
    if (m_waitLoop)
        m_waitLoop->quit();
    QDialog::reject();
}

bool ConnectDialog::readValue(const QString& name, QString& value)
{
    auto* job = new QKeychain::ReadPasswordJob(m_keychainService);
    job->setKey(m_keychainService + name);
    if (!runJob(job))
        return false;
    value = m_jobText;
    if (m_jobError != QKeychain::NoError) {
        if (isBackendMissing(m_jobError))
            keyStoreUnavailable();
        qDebug().noquote() << "QKeychain::ReadPasswordJob: Error was: " + m_jobErrorText;
        return false;
    }
    return true;
}

bool ConnectDialog::writeValue(const QString& name, const QString& value)
{
    auto* job = new QKeychain::WritePasswordJob(m_keychainService);
    job->setKey(m_keychainService + name);
    job->setTextData(value);
    if (!runJob(job))
        return false;
    if (m_jobError != QKeychain::NoError) {
        if (isBackendMissing(m_jobError))
            keyStoreUnavailable();
        m_keyStoreError = m_jobErrorText;
        qDebug().noquote() << "QKeychain::WritePasswordJob: Error was: " + m_jobErrorText;
        return false;
    }
    return true;
}

bool ConnectDialog::deleteValue(const QString& name, bool mustExist)
{
    auto* job = new QKeychain::DeletePasswordJob(m_keychainService);
    job->setKey(m_keychainService + name);
    if (!runJob(job))
        return false;
    // An entry that is not there is as good as deleted, unless it was just
    // written: a locked store answers so for the entries it keeps locked.
    if (m_jobError != QKeychain::NoError && (mustExist || m_jobError != QKeychain::EntryNotFound)) {
        m_keyStoreError = m_jobErrorText;
        qDebug().noquote() << "QKeychain::deleteValue: Error was: " + m_jobErrorText;
        return false;
    }
    return true;
}

bool ConnectDialog::saveLogonInformation(const QString& username, const QString& password, const QString& host,
                                         int port)
{
    m_keyStoreError.clear();
    m_partialSaveNote.clear();
    // The entries in the order they are written; those the choice does not
    // store are removed.
    QList<QPair<QString, QString>> writes;
    QStringList removals;
    if (m_ui->m_saveHost->isChecked()) {
        writes = {{QStringLiteral("save"), QStringLiteral("2")},
                  {QStringLiteral("host"), host},
                  {QStringLiteral("port"), QString::number(port)}};
        removals = QStringList{QStringLiteral("username"), QStringLiteral("password")};
    } else if (m_ui->m_saveCred->isChecked()) {
        writes = {{QStringLiteral("save"), QStringLiteral("1")},
                  {QStringLiteral("username"), username},
                  {QStringLiteral("password"), password},
                  {QStringLiteral("host"), host},
                  {QStringLiteral("port"), QString::number(port)}};
    } else {
        writes = {{QStringLiteral("save"), QStringLiteral("0")}};
        removals = QStringList{QStringLiteral("username"), QStringLiteral("password"), QStringLiteral("host"),
                               QStringLiteral("port")};
    }
    QStringList written;
    for (const auto& entry : qAsConst(writes)) {
        if (!writeValue(entry.first, entry.second)) {
            m_partialSaveNote = undoPartialSave(written);
            return false;
        }
        written << entry.first;
    }
    for (const QString& name : qAsConst(removals))
        deleteValue(name);
    return true;
}

QString ConnectDialog::undoPartialSave(const QStringList& written)
{
    if (written.isEmpty())
        return QString();
    // Half a logon is worse than none: what this save wrote goes again, so
    // that no entry of it is filled in beside an older one.
    const QString error = m_keyStoreError;
    QStringList stays;
    for (const QString& name : written) {
        if (name == QLatin1String("save") ? !writeValue(name, QStringLiteral("0")) : !deleteValue(name, true))
            stays << name;
    }
    m_keyStoreError = error;
    if (stays.isEmpty())
        return tr("What this connect stored before the refusal (%1) was taken out again, so nothing will be "
                  "filled in the next time.")
            .arg(entriesInWords(written));
    return tr("Of what this connect stored before the refusal, %1 could not be taken out again and stays in the "
              "key store.")
        .arg(entriesInWords(stays));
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
    if (removing)
        return tr("The key store did not remove the stored logon information (%1). The stored password may still "
                  "be there, and be filled in the next time this dialog opens.")
            .arg(m_keyStoreError);
    if (m_partialSaveNote.isEmpty())
        return tr("The key store did not store the logon information (%1), so it will not be filled in the next "
                  "time.")
            .arg(m_keyStoreError);
    return tr("The key store did not store all of the logon information (%1).").arg(m_keyStoreError)
        + QLatin1Char(' ') + m_partialSaveNote;
}

bool ConnectDialog::keyStoreReachable() const
{
    return !m_toldInDialog;
}

void ConnectDialog::save()
{
    // The key store is written only after a successful logon (the window
    // calls saveLogonInformation then): a mistyped password or host never
    // replaces logon data that works. A choice to store nothing deletes at
    // once.
    if (!m_ui->m_connectButton->isEnabled() || m_cancelled || m_waitLoop)
        return;
    // What stays stored against the administrator's choice is said; a key
    // store that is not there at all holds nothing to remove. A Cancel
    // while the store was asked ends the connect here.
    const bool forgotten = forgetUnwantedEntries();
    if (m_cancelled)
        return;
    if (!forgotten && m_storedMode > 0) {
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
    m_ui->m_connectButton->setEnabled(why.isEmpty());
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
