// The reasons a dialog tells on its fields: a dialog keeps its own instance
// and ties each reason to its field (tool tip and accessible description)
// without turning a label red; its refusal line says the rest.

#include "RejectedInput.h"


namespace veltrano::gui {

void RejectedInput::tell(QWidget* field, const QString& reason)
{
    if (reason.isEmpty())
        accept(field);
    else
        reject(field, nullptr, reason);
}

} // namespace veltrano::gui
