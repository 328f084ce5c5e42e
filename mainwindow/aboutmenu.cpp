// Help > About: the menu entry and the about box behind it.

#include "aboutdialog.h"
#include "mainwindow.h"

#include <QAction>
#include <QMenu>

namespace veltrano::gui {

void MainWindow::initAboutAction()
{
    // The first entry of the Help menu; it goes with the menu.
    m_aboutAction = new QAction(tr("&About"), m_helpMenu);
    m_helpMenu->addAction(m_aboutAction);
    QObject::connect(m_aboutAction, &QAction::triggered, this, &MainWindow::helpAbout);
}

void MainWindow::helpAbout()
{
    AboutDialog about(nullptr);
    about.exec();
}

} // namespace veltrano::gui
