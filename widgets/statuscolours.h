#pragma once

// The colours that mark a text as refused or failed (red), as waiting or
// pending (orange) and as working or done (green), readable on the window
// they stand on and inside a group box on it. Red keeps its hue and
// is plain red wherever that reads at 4.5:1; beside a light window (where
// plain red reads at 4:1 at best) it is a darker red, beside a dark one a
// lighter red, each just dark or light enough; orange the same. Green is
// plain green on a light window and a lighter green on a dark one.

#include "contrast.h"

#include <QColor>
#include <QString>
#include <QStyledItemDelegate>

class QPalette;
class QWidget;

namespace veltrano::gui {

enum class StatusTone { Error, Warning, Good };

QColor statusColour(StatusTone tone, const QPalette& palette);

// "<widgetClass> { color : <colour>; }" for the widget's palette, e.g.
// statusStyleSheet(label, StatusTone::Error) on a black window gives
// "QLabel { color : red; }", on a white one a darker red (about #ee0000).
QString statusStyleSheet(const QWidget* widget, StatusTone tone, const char* widgetClass = "QLabel");
QString statusStyleSheet(const QPalette& palette, StatusTone tone, const char* widgetClass = "QLabel");

// The colour a style sheet sets as "color" (invalid where it sets none).
QColor styleSheetColour(const QString& styleSheet);

// True when the style sheet colours its text red (any shade of red): a
// text shown as refused or failed.
bool showsErrorColour(const QString& styleSheet);

// The same for the application's palette.
QString errorStyleSheet(const char* widgetClass = "QLabel");
QString goodStyleSheet(const char* widgetClass = "QLabel");
QString warningStyleSheet(const char* widgetClass = "QLabel");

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
