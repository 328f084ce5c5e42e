// The warnings and errors found in the loaded configuration: the list on the
// "Warnings / Errors" tab, its go-to button and the summary line above the
// pages.

#include "mainwindow.h"

#include "AppContextQuorvaneAdmin.h"
#include "server/QWarningError.h"
#include "ui_mainwindow.h"
#include "ui_serverpage.h"
#include "warningerrordelegate.h"

#include <QPalette>
#include <QScrollBar>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui {

void MainWindow::initWarningsTab()
{
    QListView* view = serverForm()->warningErrorTabListView;
    m_warningErrorModel = new veltrano::data::QWarningErrorModel(context()->warningsErrors(), this);
    m_warningErrorDelegate = new WarningErrorDelegate(m_warningErrorModel);
    view->setModel(m_warningErrorModel);
    view->setItemDelegate(m_warningErrorDelegate);
    view->setViewMode(QListView::ListMode);
    view->setWordWrap(true);
    // Rows are as high as their wrapped text: a new width lays them out anew.
    view->setResizeMode(QListView::Adjust);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    updateWarningsErrors();
    QObject::connect(serverForm()->warningErrorTabListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     &MainWindow::selectionChangedWarningError);
    QObject::connect(serverForm()->warningErrorTabListView, &QAbstractItemView::doubleClicked, this,
                     &MainWindow::gotoSettingsPushedSpecific);
    QObject::connect(serverForm()->warningErrorTabGotoSettingPushButton, &QPushButton::clicked, this,
                     &MainWindow::gotoSettingsPushed);
    serverForm()->warningErrorTabGotoSettingPushButton->setEnabled(false);
    serverForm()->warningErrorTabListView->setTextOnEmpty(tr("No warnings or errors detected."),
                                                Qt::AlignHCenter | Qt::AlignVCenter);
}

void MainWindow::detectWarningsErrors()
{
    context()->collectWarningsErrors();
}

void MainWindow::updateWarningsErrors()
{
    QListView* view = serverForm()->warningErrorTabListView;
    const int vertical = view->verticalScrollBar()->value();
    const int horizontal = view->horizontalScrollBar()->value();
    m_warningErrorModel->setList(context()->warningsErrors());
    view->verticalScrollBar()->setValue(vertical);
    view->horizontalScrollBar()->setValue(horizontal);

    // A model reset clears the selection without a selection signal.
    serverForm()->warningErrorTabGotoSettingPushButton->setEnabled(false);
    serverForm()->warningErrorTabGotoSettingPushButton->setText(tr("switch to ..."));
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

void MainWindow::selectionChangedWarningError(const QItemSelection& p_selection, const QItemSelection&)
{
    QPushButton* button = serverForm()->warningErrorTabGotoSettingPushButton;
    if (p_selection.isEmpty() || p_selection.indexes().isEmpty()) {
        button->setEnabled(false);
        button->setText(tr("switch to ..."));
        return;
    }
    const QModelIndex first = p_selection.indexes().first();
    bool ok = false;
    int target = 0;
    if (m_warningErrorModel) {
        const QVariant value = m_warningErrorModel->data(
            m_warningErrorModel->index(first.row(), 0), veltrano::data::QWarningErrorModel::SettingsTargetRole);
        target = value.toInt(&ok);
    }
    if (!ok)
        target = 0;
    const auto route = static_cast<MainWindowRoute>(target);
    button->setText(m_routeTexts.contains(route) ? m_routeTexts.value(route) : tr("switch to ..."));
    button->setEnabled(true);
}

} // namespace veltrano::gui
