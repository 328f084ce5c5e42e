/*
 * Turns the reason InputCheck::portListProblem gives for a list into a validator state; no reason
 * means Acceptable.
 */
#include "portvalidator.h"

#include "inputchecks.h"

namespace veltrano {
namespace gui {

PortValidator::PortValidator(QObject* parent)
    : QValidator(parent)
{
}

PortValidator::~PortValidator() = default;

QValidator::State PortValidator::validate(QString& input, int&) const
{
    // An empty field passes without asking portListProblem.
    if (input.isEmpty())
        return Acceptable;
    return InputCheck::portListProblem(input).isEmpty() ? Acceptable : Intermediate;
}

void PortValidator::fixup(QString&) const
{
}

} // namespace gui
} // namespace veltrano
