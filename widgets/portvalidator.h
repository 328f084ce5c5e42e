#pragma once

#include <QValidator>

namespace veltrano {
namespace gui {

// Checks a ";"-separated list of TCP ports (1 to 65535, digits only, no
// blanks: InputCheck::portListProblem). Anything else is
// Intermediate, never Invalid: a keystroke is never swallowed (a refused
// comma in "3389,3390" would leave port 33893), and the form that holds the
// field refuses the list with its reason instead.
class PortValidator : public QValidator
{
public:
    explicit PortValidator(QObject* parent = nullptr);
    ~PortValidator() override;

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

} // namespace gui
} // namespace veltrano
