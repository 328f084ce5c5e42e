// The warnings and errors found in the loaded configuration: the summary line
// above the pages. The list is the server page's "Warnings / Errors" tab.

#include "mainwindow.h"

#include "AppContextQuorvaneAdmin.h"
#include "ui_mainwindow.h"

#include <QPalette>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui {

void MainWindow::detectWarningsErrors()
{
    context()->collectWarningsErrors();
}

void MainWindow::updateWarningsErrors()
{
    AreaPages::updateWarningsErrors();
    updateWarningsErrorsSummary();
}

void MainWindow::updateWarningsErrorsSummary()
{
    int warnings = 0;
    int errors = 0;
    context()->countWarningsErrors(warnings, errors);
    QLabel* label = ui->warningErrorLabel;
    if (warnings == 0 && errors == 0) {
        label->hide();
        return;
    }

    const QColor background = errors > 0 ? QColor(255, 0, 0) : QColor(255, 55, 0);
    QPalette palette;
    const QBrush fill(background, Qt::SolidPattern);
    const QBrush white(Qt::white, Qt::SolidPattern);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, QPalette::Window, fill);
        palette.setBrush(group, QPalette::WindowText, white);
    }
    palette.setBrush(QPalette::Inactive, QPalette::Base, fill);
    palette.setBrush(QPalette::Disabled, QPalette::Base, fill);
    label->setPalette(palette);
    label->setAutoFillBackground(true);

    QString text;
    if (errors == 0)
        text = tr("%1 warning(s) detected.").arg(warnings);
    else if (warnings > 0)
        text = tr("%1 warning(s) and %2 error(s) detected.").arg(warnings).arg(errors);
    else
        text = tr("%1 error(s) detected.").arg(errors);
    label->setText(text);
    label->show();
}

} // namespace veltrano::gui
