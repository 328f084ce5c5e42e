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
    for (const QString& part : parts) {
        bool ok = false;
        const int port = part.toInt(&ok, 10);
        if (!ok || port < 1 || port > 65535)
            return Intermediate;
    }
    return Acceptable;
}

void PortValidator::fixup(QString&) const
{
}

} // namespace gui
} // namespace veltrano
