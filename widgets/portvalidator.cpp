#include "portvalidator.h"

#include <QStringList>

namespace veltrano {
namespace gui {

PortValidator::PortValidator(QObject* parent)
    : QValidator(parent)
{
}

PortValidator::~PortValidator() = default;

QValidator::State PortValidator::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return Acceptable;
    const QStringList parts = input.split(QLatin1Char(';'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part.isEmpty())
            return i == parts.size() - 1 ? Intermediate : Invalid;
        bool ok = false;
        const int port = part.toInt(&ok, 10);
        if (!ok || port < 1 || port > 65535)
            return Invalid;
    }
    return Acceptable;
}

void PortValidator::fixup(QString&) const
{
}

} // namespace gui
} // namespace veltrano
