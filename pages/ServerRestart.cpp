#include "ServerRestart.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace veltrano::gui {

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

} // namespace veltrano::gui
