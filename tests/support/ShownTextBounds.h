#pragma once

// What a window shows of the server's texts, looked at whole: no label,
// button, combo entry, field, cell, title, tool tip or accessible text holds
// more than a shown start (a cell's worth), the words around it and its note,
// and the window is no larger than the room it has.

#include "QDataDisplay.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSize>
#include <QStringList>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QWidget>

namespace shownbounds {

// The start of a text a widget may show, with the words around it and its
// note.
constexpr int kLongestShown = veltrano::data::kLongestCellText + 200;
// The lines a label may hold: a report that lists several texts, each by
// its start, one to a line. A text laid in whole, with a line break in every
// few dozen characters, holds hundreds of them.
constexpr int kMostShownLines = 64;

inline QString nameOf(const QObject* object)
{
    return object->objectName().isEmpty() ? QLatin1String(object->metaObject()->className()) : object->objectName();
}

// What `top` and the widgets in it hold that is longer than a shown start
// (the first rows of each list), and whether `top` is larger than `room`.
inline QStringList overlong(QWidget* top, const QSize& room)
{
    QStringList found;
    const auto check = [&found](const QObject* widget, const char* what, const QString& text) {
        if (text.size() > kLongestShown)
            found << QStringLiteral("%1 %2 of %3 characters").arg(nameOf(widget), QLatin1String(what)).arg(text.size());
    };
    // A label's text line by line.
    const auto lines = [](const QString& text) {
        return text.split(QRegularExpression(QStringLiteral("[\n\u2028]")));
    };
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* widget : qAsConst(widgets)) {
        check(widget, "title", widget->windowTitle());
        check(widget, "tool tip", widget->toolTip());
        check(widget, "accessible name", widget->accessibleName());
        check(widget, "accessible description", widget->accessibleDescription());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A label in rich text by what it shows, line by line (the
            // markup and the lines of the console's own words around a
            // shown start are not that start).
            const bool rich = label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            const QStringList shown =
                lines(rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text());
            // A plain label lists the server's texts one to a line, each by
            // its start.
            if (!rich && shown.size() > kMostShownLines)
                found << QStringLiteral("%1 text of %2 lines").arg(nameOf(widget)).arg(shown.size());
            for (const QString& line : shown)
                check(widget, "text", line);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            check(widget, "text", button->text());
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            check(widget, "shown text", edit->displayText());
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                check(widget, "entry", combo->itemText(i));
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            const QAbstractItemModel* model = view->model();
            const int rows = model ? qMin(model->rowCount(view->rootIndex()), 20) : 0;
            for (int row = 0; row < rows; ++row) {
                for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                    const QModelIndex index = model->index(row, column, view->rootIndex());
                    check(widget, "cell", index.data().toString());
                    check(widget, "cell tool tip", index.data(Qt::ToolTipRole).toString());
                }
            }
        }
    }
    if (top->width() > room.width() || top->height() > room.height())
        found << QStringLiteral("%1 is %2 x %3 px").arg(nameOf(top)).arg(top->width()).arg(top->height());
    return found;
}

} // namespace shownbounds
