#pragma once

#include "QDataDisplay.h"

#include <QStringList>

namespace veltrano::gui {

// A list of user groups or addresses in a policy's summary: the names come
// from the server and from typing, so each is shown as text, never as
// markup; joined by commas, and past what a cell shows by their start only
// (a list of megabytes is never laid out whole).
inline QString summaryList(const QStringList& texts)
{
    return veltrano::data::shownInCell(texts, QStringLiteral(",")).toHtmlEscaped();
}

} // namespace veltrano::gui
