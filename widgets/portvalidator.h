#pragma once

#include <QValidator>

namespace veltrano {
namespace gui {

// Checks a ";"-separated list of TCP ports (1 to 65535). A trailing ";" is
// Intermediate: the next port is about to be typed.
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
