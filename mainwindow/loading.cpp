// Loading every area and refilling the pages, refresh, save with its port
// check and restart question, and the stand-alone port check.

#include "mainwindow.h"

#include "AppContextQuorvaneAdmin.h"
#include "RejectedInput.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QMessageBox>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui {

namespace {

void showPortCheckFailed(int port, const QString& errorText)
{
    QMessageBox box;
    box.setText(MainWindow::tr("Port check failed for port %1, please use another port!").arg(port));
    box.setIcon(QMessageBox::Warning);
    box.setDetailedText(errorText);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

} // namespace

bool confirmServerRestart()
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setText(QCoreApplication::translate(
        "QObject", "To perform the pending action, the Quorvane server has to shut down and start again.\n"
                   "Do you want to restart the Quorvane server in order to process ?"));
    box.setIcon(QMessageBox::Warning);
    return box.exec() == QMessageBox::Ok;
}

void MainWindow::loadFullConfig()
{
    // Every area the server supports, each followed by the fillers of its
    // pages (the window's MainWindowInterface overrides), then the
    // certificate view and the warnings. The first load that fails ends the
    // session, and the pages keep what they showed. Every field is refilled,
    // so none holds rejected input afterwards.
    m_rejectedInput->clear();
    context()->loadAllAreas(true);
}

void MainWindow::rdauSetTabsVisible(bool visible)
{
    QTabWidget* tabs = ui->m_serverTabWidget;
    tabs->setTabVisible(tabs->indexOf(ui->serverAuthenticatorUserTab), visible);
    // Whether the server offers NPS is for the two-factor settings to say;
    // without two-factor support the tab goes too.
    if (!visible)
        tabs->setTabVisible(tabs->indexOf(ui->serverNPSTab), false);
}

void MainWindow::refresh()
{
    if (context()->isAnyConfigModified() || !m_rejectedInput->isEmpty()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Not all data is saved!"),
            QStringLiteral(
                "Do you want to continue reloading the config from the server and losing your local changes?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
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
            if (!ctx->checkPort(port, errorText)) {
                if (ctx->isLoggedIn()) {
                    showPortCheckFailed(port, errorText);
                } else {
                    QMessageBox box;
                    box.setText(tr("The configuration was not saved: the connection to the server was lost."));
                    box.setIcon(QMessageBox::Warning);
                    box.exec();
                }
                return;
            }
        }
        if (!confirmServerRestart())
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
    if (ctx->saveAll(errorText)) {
        loadFullConfig();
        setSaveEnabled(false);
        return;
    }

    if (!ctx->isLoggedIn()) {
        // Nothing can be reloaded; the changes stay in the window until the
        // next connection loads every area afresh.
        QMessageBox box;
        box.setWindowTitle(QStringLiteral("Error while saving config!"));
        box.setText(tr("The configuration was not saved: the connection to the server was lost."));
        box.setIcon(QMessageBox::Warning);
        box.setDetailedText(errorText);
        box.exec();
        return;
    }

    if (errorText.isEmpty())
        errorText = tr("The server did not confirm the save.");
    const QString text = tr("Following error occurred while saving the config:\n\n") + errorText
        + tr("\n\nWould you like to reload the config from the sever ?");
    const auto answer = QMessageBox::question(this, QStringLiteral("Error while saving config!"), text,
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer == QMessageBox::Yes) {
        loadFullConfig();
        setSaveEnabled(false);
    }
}

void MainWindow::checkPort()
{
    AppContextQuorvaneAdmin* ctx = context();
    const int port = ctx->serverConfig() ? ctx->serverConfig()->port() : 0;
    QString errorText;
    const bool free = ctx->checkPort(port, errorText);
    if (!ctx->isLoggedIn())
        return; // the check ended the session; the window shows it
    if (!free) {
        showPortCheckFailed(port, errorText);
        return;
    }
    QMessageBox box;
    box.setText(tr("Port check for port %1 successfull!").arg(port));
    box.setIcon(QMessageBox::Information);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

} // namespace veltrano::gui
