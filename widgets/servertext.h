#pragma once

// Texts the server sent, as labels, buttons, combo boxes, window titles and
// tool tips show them: every such text goes through these setters, so that
// a plain setText of a server's value stands out where it is read.
//
// A text of up to kLongestCellText characters shows whole (its line breaks
// kept unless it has more lines than a label shows). A longer one shows its
// start, on one line, and "…": a text of megabytes is never laid out whole
// (seconds, and a window wider than any screen). The widget then says how
// long the text is in its tool tip and accessible description, and no
// longer asks for the width of what it shows. The whole value stays where
// the record keeps it; these setters only show it.

#include <QString>
#include <QVariant>

class QAbstractButton;
class QComboBox;
class QLabel;
class QWidget;

namespace veltrano::gui {

// `text` as the window shows a server's text (see above).
QString serverText(const QString& text);
// `format` with its %1 replaced by serverText(value).
QString serverText(const QString& format, const QString& value);
// What a widget showing the start of `text` says of it: its length; empty
// for a text shown whole.
QString serverTextNote(const QString& text);
// `text` as one line of plain text shows it: control characters, line and
// paragraph breaks and the object mark as blanks.
QString shownOnOneLine(QString text);

// For a widget that shows serverText(value) within a text of its own (a
// label in rich text): notes the length of a cut value as the setters below
// do, and has the widget no longer ask for the width of its start; gives it
// back what it had for a value shown whole.
void noteServerText(QWidget* widget, const QString& value);

void setServerText(QLabel* label, const QString& text);
void setServerText(QLabel* label, const QString& format, const QString& value);
void setServerText(QAbstractButton* button, const QString& text);
void setServerText(QAbstractButton* button, const QString& format, const QString& value);

// An entry of a combo box that shows `text`; `data` keeps what the entry
// stands for (the whole text, if that is what it stands for).
void addServerItem(QComboBox* combo, const QString& text, const QVariant& data = QVariant());

// A window title of the window's own words around a server's text: `format`
// with its %1 replaced by serverText(value).
void setServerWindowTitle(QWidget* window, const QString& format, const QString& value);

// A tool tip of a server's text: its start as plain text, and its note.
QString serverToolTip(const QString& tip);

// The plain text of a message box or a result dialog that quotes a server's
// text (an error the server answered, a file name it chose): `format` with
// its %1 replaced by serverText(value), and for a cut value its note on a
// line of its own, so that the box says, also to a screen reader, that it
// shows a start. The caller shows it as plain text.
QString serverMessage(const QString& format, const QString& value);

} // namespace veltrano::gui
