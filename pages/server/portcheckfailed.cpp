/*
 * Builds a warning box that names the port, offers the server's reason as details and returns once
 * the user has closed it.
 */
#include "portcheckfailed.h"

#include "servertext.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace veltrano::gui::server {

void showPortCheckFailed(int port, const QString& errorText)
{
    QMessageBox box;
    // Translated with the server page's texts.
    box.setText(QCoreApplication::translate("veltrano::gui::server::ServerPage",
                                            "Port check failed for port %1, please use another port!")
                    .arg(port));
    box.setIcon(QMessageBox::Warning);
    // The template is a bare %1, so it adds no words around the error text.
    box.setDetailedText(serverMessage(QStringLiteral("%1"), errorText));
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

} // namespace veltrano::gui::server
