#pragma once

// The colours that mark a text as refused or failed (red) and as working or
// done (green). Plain red and green read on a light window; beside a dark
// one (a dark desktop palette) they are lightened so that the text keeps
// its contrast. The style sheets name plain "red" and "green" on a light
// window, as the labels always had.

#include <QColor>
#include <QString>
#include <QStyledItemDelegate>

class QPalette;
class QWidget;

namespace veltrano::gui {

enum class StatusTone { Error, Good };

// True when the palette's window is dark.
bool isDarkPalette(const QPalette& palette);

QColor statusColour(StatusTone tone, const QPalette& palette);

// "<widgetClass> { color : <colour>; }" for the widget's palette, e.g.
// statusStyleSheet(label, StatusTone::Error) on a light window gives
// "QLabel { color : red; }".
QString statusStyleSheet(const QWidget* widget, StatusTone tone, const char* widgetClass = "QLabel");
QString statusStyleSheet(const QPalette& palette, StatusTone tone, const char* widgetClass = "QLabel");

// The contrast ratio of two colours (1 to 21), as accessibility guidelines
// measure it: text wants at least 4.5.
qreal contrastRatio(const QColor& a, const QColor& b);

// The same for the application's palette.
QString errorStyleSheet(const char* widgetClass = "QLabel");
QString goodStyleSheet(const char* widgetClass = "QLabel");

// Rows a model paints itself (a white row, a red one with black text) as a
// dark window shows them: beside a light window as the model gives them;
// beside a dark one a white or grey ground gives way to the list's own, and
// a coloured one turns into a dark shade of its hue under light text.
class ReadableRowsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace veltrano::gui
