#pragma once

#include <QStringList>

namespace veltrano::gui {

// A list of user groups or addresses in a policy's summary: the names come
// from the server and from typing, so each is shown as text, never as
// markup; joined by commas.
inline QString summaryList(const QStringList& texts)
{
    QStringList escaped;
    escaped.reserve(texts.size());
    for (const QString& text : texts)
        escaped.append(text.toHtmlEscaped());
    return escaped.join(QLatin1Char(','));
}

} // namespace veltrano::gui
