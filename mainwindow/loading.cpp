// Loading every area and refilling the pages, refresh, and save with its
// port check and restart question.

#include "mainwindow.h"

#include "AppContextQuorvaneAdmin.h"
#include "BusyCursor.h"
#include "RejectedInput.h"
#include "ServerRestart.h"
#include "SessionFailure.h"
#include "serverpage.h"
#include "servertext.h"
#include "settlebeforepaint.h"
#include "ui_mainwindow.h"

#include <QMessageBox>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui {

void MainWindow::loadFullConfig()
{
    // Every area the server supports, each followed by the fillers of its
    // pages (the window's MainWindowInterface overrides), then the
    // certificate view and the warnings. The first load that fails ends the
    // session, and the pages keep what they showed. Every field is refilled,
    // so none holds rejected input afterwards.
    m_rejectedInput->clear();
    BusyCursor busy;
    context()->loadAllAreas(true);
    // What the fill changed is laid out once before the window paints it.
    settleLayoutsBeforeNextPaint(this);
}

void MainWindow::refresh()
{
    if (!confirmDiscardChanges(QStringLiteral(
            "Do you want to continue reloading the config from the server and losing your local changes?")))
        return;
    loadFullConfig();
    setSaveEnabled(false);
}

void MainWindow::save()
{
    AppContextQuorvaneAdmin* ctx = context();
    if (!m_rejectedInput->isEmpty())
        return;
    if (ctx->isServerRestartRequired()) {
        if (ctx->isPortCheckRequired()) {
            const int port = ctx->serverConfig()->port();
            QString errorText;
            bool free = false;
            {
                BusyCursor busy;
                free = ctx->checkPort(port, errorText);
            }
            if (!free) {
                if (ctx->isLoggedIn()) {
                    server::showPortCheckFailed(port, errorText);
                } else {
                    QMessageBox box;
                    box.setText(tr("The configuration was not saved: the connection to the server was lost."));
                    box.setIcon(QMessageBox::Warning);
                    box.exec();
                }
                return;
            }
        }
        if (!confirmServerRestart(ctx->serverRestartReasons()))
            return;
    }
    // A page's save preparation (the ACME request check) may stop the save.
    if (!pagesPrepareSave())
        return;
    if (!ctx->isAnyConfigModified())
        return;
    saveModifiedAreas();
}

void MainWindow::saveModifiedAreas()
{
    AppContextQuorvaneAdmin* ctx = context();
    QString errorText;
    bool saved = false;
    {
        BusyCursor busy;
        saved = ctx->saveAll(errorText);
    }
    if (saved) {
        loadFullConfig();
        setSaveEnabled(false);
        return;
    }

    if (!ctx->isLoggedIn()) {
        // The save ended the session, and the session end has emptied the
        // window; what became of each area's changes (saved, not known or
        // discarded) is told here and on the lost-connection line. The next
        // connection loads every area afresh.
        const QString note = veltrano::kmqquorvane::sessionChangesNote();
        QMessageBox box;
        box.setTextFormat(Qt::PlainText);
        box.setWindowTitle(QStringLiteral("Error while saving config!"));
        box.setText(note.isEmpty() ? tr("The configuration was not saved: the connection to the server was lost.")
                                   : tr("The connection to the server was lost while saving.") + QStringLiteral("\n\n")
                                         + note);
        box.setIcon(QMessageBox::Warning);
        box.setDetailedText(serverMessage(QStringLiteral("%1"), errorText));
        box.exec();
        return;
    }

    if (errorText.isEmpty())
        errorText = tr("The server did not confirm the save.");
    // The server's reason is shown by its start, as plain text.
    const QString text = serverMessage(tr("Following error occurred while saving the config:\n\n")
                                           + QStringLiteral("%1")
                                           + tr("\n\nWould you like to reload the config from the server?"),
                                       errorText);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Error while saving config!"), text,
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    if (box.exec() == QMessageBox::Yes) {
        loadFullConfig();
        setSaveEnabled(false);
    }
}

} // namespace veltrano::gui
