// Connecting, the connected and the disconnected state, the connection check.

#include "mainwindow.h"

#include "AppContextQuorvaneAdmin.h"
#include "BusyCursor.h"
#include "KeyStore.h"
#include "Page.h"
#include "RejectedInput.h"
#include "SessionFailure.h"
#include "certificatetrustdialog.h"
#include "connectdialog.h"
#include "secretclipboard.h"
#include "sidebar.h"
#include "ui_mainwindow.h"
#include "serverpage.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <memory>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::kmqquorvane::ConnectResult;
using veltrano::kmqquorvane::KeyStore;

namespace veltrano::gui {

namespace {

// The messages of the connect step: no parent, no title, no icon, OK only.
void showPlainMessage(const QString& text)
{
    QMessageBox box;
    // Reasons may quote what the server sent: shown as they stand.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

// "domain\user" gives the domain and the user name; anything else (no
// backslash, or more than one) is the user name with an empty domain.
void splitAccount(const QString& account, QString& domain, QString& userName)
{
    const QStringList parts = account.split(QLatin1Char('\\'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() == 2) {
        domain = parts.at(0);
        userName = parts.at(1);
    } else {
        domain.clear();
        userName = account;
    }
}

// A failure in the administrator's words ("the server closed the
// connection") as a sentence of its own.
QString asSentence(const QString& failure)
{
    if (failure.isEmpty())
        return failure;
    QString sentence = failure;
    sentence[0] = sentence[0].toUpper();
    if (!sentence.endsWith(QLatin1Char('.')))
        sentence += QLatin1Char('.');
    return sentence;
}

// The wait for one read or write of a key-store entry, from the settings (in
// seconds); a store that never answers would otherwise hold each call for
// the bus's own time.
int keyStoreLimitMs()
{
    std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    bool ok = false;
    const int seconds = settings->value(QLatin1String(KeyStore::kLimitSetting)).toString().toInt(&ok);
    if (!ok || seconds < 1 || seconds > 600)
        return KeyStore::kDefaultLimitMs;
    return seconds * 1000;
}

} // namespace

void MainWindow::connect()
{
    // The key store of this connect: the dialog reads it once it is open,
    // each read or write of an entry bounded by the console's own limit; a
    // slow store shows the wait in the dialog and a way to stop it.
    auto store = std::make_unique<KeyStore>(QStringLiteral("quorvaneadmin"), keyStoreLimitMs());
    ConnectDialog dialog(store.get(), QStringLiteral("Quorvane"), QString(), this);
    // A connect that failed (a declined certificate, a wrong port) leaves
    // what was typed for the next try.
    if (m_keepTyped)
        dialog.restoreTyped(m_typedHost, m_typedPort, m_typedAccount, m_typedSaveHost, m_typedSaveCredentials);
    if (dialog.exec() != QDialog::Accepted || dialog.cancelled())
        return;
    const QString host = dialog.host();
    const int port = dialog.port();
    const QString account = dialog.username();
    const QString password = dialog.password();

    if (!openSession(host, port, account, password)) {
        m_keepTyped = true;
        m_typedHost = host;
        m_typedPort = port;
        m_typedAccount = account;
        m_typedSaveHost = dialog.savesHost();
        m_typedSaveCredentials = dialog.savesCredentials();
        return;
    }
    m_keepTyped = false;
    // The server took the logon: the session starts now and does not wait
    // for the key store, which is written beside it. Its outcome is told
    // once the store has done it: a refusal, or a store that stopped
    // answering in the middle, in the store's own words, with the server
    // it was for and what the store holds now (a later connect may be under
    // way by then). A store that is missing or silent was already said in
    // the dialog; one stopped as the window closes says nothing. The key
    // store gets the account as typed, not its split parts.
    const bool toldInDialog = !dialog.keyStoreReachable();
    dialog.letGoOfKeyStore();
    KeyStore* saving = store.release();
    saving->setParent(this);
    QObject::connect(saving, &KeyStore::saveEnded, this, [saving, toldInDialog](bool done) {
        const QString refusal =
            done || toldInDialog || saving->isCancelled() ? QString() : saving->refusal(false);
        saving->deleteLater();
        if (!refusal.isEmpty())
            showPlainMessage(refusal);
    });
    saving->save(dialog.keep(), account, password, host, port);
    enterSession(host);
}

bool MainWindow::waitForKeyStoreBeforeClosing()
{
    // Each connect's store writes its logon in one call, so a window that
    // closes half-way leaves the logon stored before or this one, whole;
    // the wait is for the administrator's choice to hold.
    QList<KeyStore*> busy;
    int limitMs = 0;
    for (KeyStore* store : findChildren<KeyStore*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (store->isBusy() && !store->isCancelled()) {
            busy.append(store);
            limitMs = std::max(limitMs, store->limitMs());
        }
    }
    if (busy.isEmpty())
        return false;
    if (findChild<QMessageBox*>(QStringLiteral("keyStoreQuitWait")))
        return true;
    auto* box = new QMessageBox(QMessageBox::Information, windowTitle(),
                                tr("The logon information is still being stored in the key store. The window "
                                   "closes as soon as that is done, at most %n s from now. Quit Now closes it at "
                                   "once: the key store then holds either this logon or the one stored before it.",
                                   nullptr, (limitMs + 999) / 1000),
                                QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("keyStoreQuitWait"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* quitNow = box->addButton(tr("Quit Now"), QMessageBox::RejectRole);
    quitNow->setObjectName(QStringLiteral("quitNowButton"));
    box->setEscapeButton(quitNow);

    // Closes the window once no store of it is busy any more.
    const auto closeWhenDone = [this, box] {
        for (KeyStore* store : findChildren<KeyStore*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (store->isBusy() && !store->isCancelled())
                return;
        }
        box->disconnect(this);
        box->close();
        close();
    };
    // Quit Now, Escape or the end of the wait: the stores are not waited for.
    const auto stopWaiting = [this, closeWhenDone] {
        for (KeyStore* store : findChildren<KeyStore*>(QString(), Qt::FindDirectChildrenOnly))
            store->cancel();
        QTimer::singleShot(0, this, closeWhenDone);
    };
    QObject::connect(box, &QMessageBox::finished, this, stopWaiting);
    auto* limit = new QTimer(box);
    limit->setSingleShot(true);
    limit->setTimerType(Qt::PreciseTimer);
    QObject::connect(limit, &QTimer::timeout, this, stopWaiting);
    limit->start(limitMs);
    for (KeyStore* store : busy)
        QObject::connect(store, &KeyStore::saveEnded, box, closeWhenDone, Qt::QueuedConnection);
    box->open();
    return true;
}

bool MainWindow::connectToServer(const QString& host, int port, const QString& account, const QString& password)
{
    if (!openSession(host, port, account, password))
        return false;
    enterSession(host);
    return context()->isLoggedIn();
}

bool MainWindow::openSession(const QString& host, int port, const QString& account, const QString& password)
{
    AppContextQuorvaneAdmin* ctx = context();
    QString domain;
    QString userName;
    splitAccount(account, domain, userName);

    ConnectResult result;
    {
        BusyCursor busy;
        result = ctx->connectServer(host, port);
    }
    if (result.status == ConnectResult::UntrustedCertificate || result.status == ConnectResult::ChangedCertificate) {
        // Nothing has been sent yet. Only an explicit yes trusts the
        // certificate; then the connection is made again and verified
        // against it.
        const auto certificate = result.certificate;
        if (!CertificateTrustDialog::askTrust(certificate.pem.toUtf8(), certificate.host, certificate.port,
                                              certificate.fingerprint, certificate.changed, this))
            return false;
        if (!ctx->trustServerCertificate(certificate)) {
            showPlainMessage(tr("Cannot connect to the given server!"));
            return false;
        }
        BusyCursor busy;
        result = ctx->connectServer(host, port);
    }
    if (!result) {
        // The server's refusal, or the limit that ended the connect with
        // its setting (a handshake that never ends).
        const QString reason =
            result.refusal.isEmpty() ? asSentence(veltrano::kmqquorvane::lastCallFailure()) : result.refusal;
        showPlainMessage(reason.isEmpty() ? tr("Cannot connect to the given server!")
                                          : tr("Cannot connect to the given server!") + QStringLiteral("\n\n")
                                                + reason);
        return false;
    }

    bool notOurServer = false;
    bool versionMatches = false;
    {
        BusyCursor busy;
        versionMatches = ctx->checkVersion(notOurServer);
    }
    if (!versionMatches) {
        using veltrano::kmqquorvane::CallFailure;
        // A server that sent no answer is not taken for another product:
        // the limit that ended the wait is named, or the closed connection.
        if (notOurServer && veltrano::kmqquorvane::lastCallUnanswered())
            showPlainMessage(tr("The server did not answer the version check, so it is not known whether it is a "
                                "Quorvane server.")
                             + QStringLiteral("\n\n") + asSentence(veltrano::kmqquorvane::lastCallFailure()));
        else if (notOurServer && veltrano::kmqquorvane::lastCallFailureKind() == CallFailure::Closed)
            showPlainMessage(tr("The server closed the connection before answering the version check, so it is "
                                "not known whether it is a Quorvane server."));
        else
            showPlainMessage(notOurServer ? tr("This seems not to be a Quorvane server answering!")
                                          : tr("Version mismatch between the server and the admin gui, please use "
                                               "a proper admin gui to manage the server!"));
        return false;
    }

    bool loggedOn = false;
    {
        BusyCursor busy;
        loggedOn = ctx->logon(userName, domain, password);
    }
    if (!loggedOn) {
        using veltrano::kmqquorvane::CallFailure;
        // Only the server's refusal speaks of the account.
        const QString failure = veltrano::kmqquorvane::lastCallFailure();
        const CallFailure kind = veltrano::kmqquorvane::lastCallFailureKind();
        if (kind == CallFailure::Refused)
            showPlainMessage(tr("The username and password may be wrong, or the user is not member of the local "
                                "Administrators group!"));
        else if (!failure.isEmpty())
            showPlainMessage(tr("The server did not answer the logon (%1); the username and password were not "
                                "checked.")
                                 .arg(failure));
        else
            showPlainMessage(tr("The server could not complete the logon: it answered with neither a session nor "
                                "a refusal. This does not say that the username or password is wrong; try again, "
                                "and if it fails again, look at the server's log."));
        return false;
    }
    return true;
}

void MainWindow::enterSession(const QString& host)
{
    AppContextQuorvaneAdmin* ctx = context();
    m_sessionEndCall.clear();
    m_sessionEndFailure.clear();
    loadFullConfig();
    if (!ctx->isLoggedIn()) {
        // The load ended the session; the window is disconnected already.
        // The call that failed and why (a limit with its setting).
        QString text = tr("The configuration could not be loaded from the server, the connection was closed.");
        if (!m_sessionEndFailure.isEmpty())
            text += QStringLiteral("\n\n")
                + tr("%1 failed: %2.").arg(asSentence(m_sessionEndCall).chopped(1), m_sessionEndFailure);
        showPlainMessage(text);
        return;
    }
    // A fresh load has nothing to save, whatever Save showed before.
    setSaveEnabled(false);

    ui->m_sideBar->updateActionHeightForFont(70);
    m_sideBarBastorinAction->setVisible(ctx->isBastorinSupported());
    m_sideBarGatewayAction->setEnabled(ctx->isGatewaySupported());
    m_sideBarWebAccessAction->setEnabled(ctx->isWebAccessSupported());
    m_sideBarUsersAction->setEnabled(true);
    m_sideBarWebClientAction->setEnabled(ctx->isRDWebClientSupported());
    m_sideBarWebClientAction->setVisible(ctx->isRDWebClientSupported());
    explainSideBarEntries(true);
    ui->m_sideBar->update();

    // The release check starts here when the server sent its update
    // information.
    startUpdateCheck();

    // Two servers on one host differ by their port: the title names it (an
    // IPv6 address in brackets, as it is written with a port).
    const QString server = host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2") : QStringLiteral("%1:%2");
    setWindowTitle(tr("Quorvane Manager - Connected to '%1'").arg(server.arg(host, QString::number(ctx->port()))));
    activateOverview(true);
    m_sessionLoaded = true;
    // A page built later fills itself from the cache of this session.
    for (Page* page : qAsConst(m_pages)) {
        if (page->isBuilt())
            page->sessionStarted();
    }
}

void MainWindow::disconnect()
{
    if (!confirmDiscardChanges(tr("Do you really want to disconnect and lose the changes?")))
        return;
    context()->disconnectServer();
    // The changes are dropped: the next connection loads every area afresh.
    setSaveEnabled(false);

    for (Page* page : qAsConst(m_pages))
        page->showFirstTabs();
}

void MainWindow::checkConnection()
{
    context()->ping();
}

void MainWindow::releaseLayoutAnimations()
{
    // Each layout pass of the window has QMainWindow's layout move the
    // central widget through a QPropertyAnimation of its own, zero-length
    // (the window does not animate), made a child of the central widget and
    // left to deleteLater once stopped: it goes only when control returns to
    // the event loop, so connects run one after the other without that
    // (scripted, in tests) pile them up, about 8 KB each. A stopped one has
    // done its work; the layout keeps only a guarded pointer to it.
    QWidget* const central = ui->centralWidget;
    for (auto* animation : central->findChildren<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (animation->state() == QAbstractAnimation::Stopped && animation->targetObject() == central)
            delete animation;
    }
}

void MainWindow::setConnected(bool connected)
{
    releaseLayoutAnimations();
    const bool ending = m_connected && !connected;
    m_connected = connected;
    ui->m_stackedWidget->setCurrentIndex(ServerPage);
    ui->centralWidget->setEnabled(connected);
    m_disconnectAction->setEnabled(connected);
    m_connectAction->setEnabled(!connected);
    m_refreshAction->setEnabled(connected);

    if (connected) {
        m_connectionCheckTimer->start(30000);
        m_connectionLostLabel->hide();
    } else {
        // A page not built yet has no timers.
        for (Page* page : qAsConst(m_pages)) {
            if (page->isBuilt())
                page->stopTimers();
        }
        m_connectionCheckTimer->stop();
        setWindowTitle(tr("Not connected"));
        ui->updateAvailableLabel->hide();
        ui->warningErrorLabel->hide();
        // A pending release check is cancelled here.
        m_updateChecker.cancelCurrent();
    }
    serverPage()->showConnected(connected);
    updatedLeftMenu(connected);
    if (ending) {
        const bool loaded = m_sessionLoaded;
        m_sessionLoaded = false;
        sessionEnded(loaded);
    }
}

QStringList MainWindow::closeWindowsOfTheSession()
{
    QStringList editors;
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets) {
        if (widget == this || !widget->isWindow() || qobject_cast<ConnectDialog*>(widget))
            continue;
        // An editor (a dialog, not a message) loses what was typed.
        if (widget->isVisible() && qobject_cast<QDialog*>(widget) && !qobject_cast<QMessageBox*>(widget))
            editors << widget->windowTitle();
        widget->close();
    }
    return editors;
}

void MainWindow::sessionEnded(bool loaded)
{
    // Nothing of the ended session stays open over the window or on the
    // pages, hidden or not: the next server must not show the last one's
    // values.
    const QStringList closed = closeWindowsOfTheSession();
    // A secret copied in this session leaves the clipboard with it.
    clearSecretFromClipboard();
    m_rejectedInput->clear();
    // A page not built yet shows nothing of the session.
    for (Page* page : qAsConst(m_pages)) {
        if (page->isBuilt())
            page->sessionEnded();
    }
    // A failed call that ended a working session is told in the frame, with
    // the unsaved changes it discarded; a session that failed while
    // connecting has its own message, and Disconnect needs none (it asked
    // before discarding anything).
    const QString failure = veltrano::kmqquorvane::sessionFailure();
    m_sessionEndFailure = failure;
    m_sessionEndCall = veltrano::kmqquorvane::sessionFailedCall();
    if (loaded && !failure.isEmpty())
        showConnectionLost(failure, veltrano::kmqquorvane::sessionChangesNote(), closed);
}

void MainWindow::initConnectionLostLine()
{
    auto* line = new QLabel(ui->centralWidget);
    line->setObjectName(QStringLiteral("connectionLostLabel"));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setMargin(1);
    line->setIndent(2);
    line->setAutoFillBackground(true);
    // Readable while the disconnected window is disabled around it, in a
    // light and a dark palette alike: white on a dark amber strip.
    QPalette palette = line->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, QColor(0x8a, 0x4b, 0x00));
        palette.setColor(group, QPalette::WindowText, Qt::white);
    }
    line->setPalette(palette);
    line->hide();
    // The strips' row: the update and warning strips are hidden while
    // disconnected, this line while connected.
    if (auto* grid = qobject_cast<QGridLayout*>(ui->centralWidget->layout()))
        grid->addWidget(line, 1, 0, 1, 2);
    m_connectionLostLabel = line;
}

void MainWindow::showConnectionLost(const QString& reason, const QString& changesNote, const QStringList& closed)
{
    // The call that failed and why, what an open editor held, and what
    // became of the unsaved changes.
    const QString call = veltrano::kmqquorvane::sessionFailedCall();
    QString text = call.isEmpty()
        ? tr("The connection to %1 was lost (%2).").arg(context()->hostname(), reason)
        : tr("The connection to %1 was lost during %2 (%3).").arg(context()->hostname(), call, reason);
    if (closed.size() == 1 && !closed.first().isEmpty())
        text += QLatin1Char(' ')
            + tr("The window \"%1\" that was open was closed; the changes made in it were not kept.")
                  .arg(closed.first());
    else if (!closed.isEmpty())
        text += QLatin1Char(' ')
            + tr("The windows that were open were closed; the changes made in them were not kept.");
    text += QLatin1Char(' ') + (changesNote.isEmpty() ? tr("Connect again from the Server menu.") : changesNote);
    m_connectionLostLabel->setText(text);
    m_connectionLostLabel->show();
}

void MainWindow::updatedLeftMenu(bool p_shown)
{
    AppContextQuorvaneAdmin* ctx = context();
    m_sideBarServerAction->setEnabled(p_shown);
    m_sideBarGatewayAction->setEnabled(p_shown && ctx->isGatewaySupported());
    m_sideBarWebAccessAction->setEnabled(p_shown && ctx->isWebAccessSupported());
    m_sideBarUsersAction->setEnabled(p_shown);
    const bool bastorin = p_shown && ctx->isBastorinSupported();
    m_sideBarBastorinAction->setVisible(bastorin);
    m_sideBarBastorinAction->setEnabled(bastorin);
    const bool webClient = p_shown && ctx->isRDWebClientSupported();
    m_sideBarWebClientAction->setEnabled(webClient);
    m_sideBarWebClientAction->setVisible(webClient);
    explainSideBarEntries(p_shown);
    ui->m_sideBar->updateGeometry();
}

void MainWindow::explainSideBarEntries(bool connected)
{
    // Each entry that is off says why: no session yet, or a role this
    // server does not run. An entry that is on says nothing more.
    const std::pair<QAction*, QString> entries[] = {
        {m_sideBarServerAction, tr("Server")},      {m_sideBarGatewayAction, tr("RD Gateway")},
        {m_sideBarWebAccessAction, tr("RD WebAccess")}, {m_sideBarUsersAction, tr("Users")},
        {m_sideBarBastorinAction, tr("Bastorin security")}, {m_sideBarWebClientAction, tr("RD WebClient")}};
    for (const auto& entry : entries) {
        QAction* action = entry.first;
        QString why;
        if (!action->isEnabled()) {
            why = connected ? tr("This server does not run %1.").arg(entry.second)
                            : tr("Not connected: connect to a server from the Server menu first.");
        }
        action->setToolTip(why);
        action->setProperty("accessibleDescription", why);
    }
    ui->m_sideBar->update();
}

} // namespace veltrano::gui
