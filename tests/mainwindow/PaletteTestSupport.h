#pragma once

// The palette of a dark desktop theme, as it hands one to Qt's fusion style:
// what the window's looks are tried in beside Qt's own light palette.

#include <QColor>
#include <QPalette>

namespace palettetest {

inline QPalette darkPalette()
{
    QPalette palette;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(230, 230, 230);
    const QColor off(127, 127, 127);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Light, QColor(80, 80, 80));
    palette.setColor(QPalette::Midlight, QColor(66, 66, 66));
    palette.setColor(QPalette::Mid, QColor(40, 40, 40));
    palette.setColor(QPalette::Dark, QColor(25, 25, 25));
    palette.setColor(QPalette::PlaceholderText, off);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, off);
    palette.setColor(QPalette::Disabled, QPalette::Text, off);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, off);
    return palette;
}

} // namespace palettetest
