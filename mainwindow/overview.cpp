// The overview tab of the server page and the "copied" feedback of copy
// buttons.

#include "mainwindow.h"

#include "AppContextQuorvaneAdmin.h"
#include "ui_mainwindow.h"
#include "ui_serverpage.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui {

namespace {

QString componentTitle(const QString& prefix, bool disabled)
{
    return prefix + (disabled ? MainWindow::tr("Disabled") : MainWindow::tr("Enabled"));
}

// One link and nothing else; the label opens it in the desktop's browser.
void setLink(QLabel* label, const QString& address, const QString& text)
{
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setOpenExternalLinks(true);
}

} // namespace

void MainWindow::updateOverview()
{
    AppContextQuorvaneAdmin* ctx = context();
    const auto info = ctx->getInfo();
    if (!info) {
        // The call failed and ended the session: nothing is known about the
        // components, so the boxes keep what they showed.
        return;
    }

    serverForm()->gatewayGroupBox->setTitle(componentTitle(tr("RD Gateway - "), info->gatewayDisabled()));
    serverForm()->webaccessGroupBox->setTitle(componentTitle(tr("RD WebAccess - "), info->webAccessDisabled()));
    setLink(serverForm()->waLinkLabel, ctx->webAccessUrl(), tr("Start RD WebAccess webapp"));
    setLink(serverForm()->qrLinkLabel, ctx->pindleUrl(), tr("Start Pindle webapp"));

    serverForm()->bastorinGroupBox->setVisible(ctx->isBastorinSupported());
    if (ctx->isRDWebClientSupported()) {
        serverForm()->rdWebClientGroupBox->show();
        serverForm()->rdWebClientGroupBox->setTitle(componentTitle(tr("RD WebClient - "), info->rdWebClientDisabled()));
    } else {
        serverForm()->rdWebClientGroupBox->hide();
    }
}

void MainWindow::initOverview()
{
    // The web-app links stand apart from the web-feed address at the right
    // of their box, however long the address is.
    if (auto* grid = qobject_cast<QGridLayout*>(serverForm()->webaccessGroupBox->layout())) {
        grid->setColumnStretch(1, 1);
        grid->setHorizontalSpacing(24);
    }
    for (QLabel* link : {serverForm()->waLinkLabel, serverForm()->qrLinkLabel})
        link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void MainWindow::clearOverview()
{
    serverForm()->gatewayGroupBox->setTitle(tr("RD Gateway"));
    serverForm()->webaccessGroupBox->setTitle(tr("RD WebAccess"));
    serverForm()->rdWebClientGroupBox->setTitle(tr("RD WebClient"));
    serverForm()->waLinkLabel->clear();
    serverForm()->qrLinkLabel->clear();
}

void MainWindow::flashCopied(QPushButton* p_pushButton)
{
    if (!p_pushButton)
        return;
    p_pushButton->setText(tr("Copied!"));
    QTimer::singleShot(2000, Qt::CoarseTimer, p_pushButton, [p_pushButton]() { p_pushButton->setText(tr("Copy")); });
}

} // namespace veltrano::gui
