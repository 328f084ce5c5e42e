#pragma once

// Tool tips that show their text as it stands. Qt shows a tip that looks
// like markup as rich text (a link, an image, a heading); a tip that may
// hold what the server sent (a name it echoed, a stored value a reason
// quotes) goes through plainToolTip, which escapes such text and keeps its
// line breaks. Text that does not look like markup is left as it is.

#include <QString>
#include <QTextDocument>

namespace veltrano::gui {

inline QString plainToolTip(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

} // namespace veltrano::gui
