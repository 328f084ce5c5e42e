#include "closeifsessionended.h"

#include "AppContextQuorvaneAdmin.h"

#include <QDialog>
#include <QWidget>

namespace veltrano::gui {

void closeIfSessionEnded(QDialog* dialog)
{
    // A call that ended the session closes the picker and the dialogs it
    // opened over it: nothing of the session stays open.
    if (veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->isLoggedIn())
        return;
    for (QWidget* widget = dialog; widget; widget = widget->parentWidget()) {
        auto* open = qobject_cast<QDialog*>(widget);
        if (!open)
            break;
        open->reject();
    }
}

} // namespace veltrano::gui
