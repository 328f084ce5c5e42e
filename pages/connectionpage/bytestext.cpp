/*
 * Formats a byte count with integer shifts alone, so every unit rounds down.
 */
#include "bytestext.h"

namespace veltrano::gui {

QString getBytesInText(quint64 p_size)
{
    const quint64 kib = p_size >> 10;
    if (kib <= 1024)
        return QString::number(kib) + QStringLiteral(" KB");
    // Below 1025 MiB the count stays in MB.
    if (kib <= 1049599)
        return QString::number(kib >> 10) + QStringLiteral(" MB");
    // The remainder is at most 1023, which caps this at 99; 1075 MiB leaves 51, giving "1.04 GB".
    const quint64 hundredths = (((kib >> 10) & 1023) * 100) >> 10;
    return QString::number(kib >> 20) + QLatin1Char('.') + QStringLiteral("%1").arg(hundredths, 2, 10, QLatin1Char('0'))
        + QStringLiteral(" GB");
}

} // namespace veltrano::gui
