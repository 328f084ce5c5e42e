#include "ServerRestart.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace veltrano::gui {

bool confirmServerRestart(const QStringList& changes)
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    // A restart cuts every user off: Enter alone never starts it.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    QString text = QCoreApplication::translate(
        "QObject", "To perform the pending action, the Quorvane server has to shut down and start again.\n"
                   "Do you want to restart the Quorvane server in order to process ?");
    if (!changes.isEmpty())
        text += QStringLiteral("\n\n")
            + QCoreApplication::translate("QObject", "The restart is needed for:") + QLatin1Char('\n')
            + changes.join(QLatin1Char('\n'));
    // The changes quote values of the configuration as they stand.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(QMessageBox::Warning);
    return box.exec() == QMessageBox::Ok;
}

} // namespace veltrano::gui
