#pragma once

// A label whose text wraps (a caption beside a counter). A layout asks a
// wrapping label for its height at a width each time the layout has been
// invalidated, and QLabel lays its whole text out again for every answer:
// one page shown asks the same few widths several times over. This label
// keeps the heights it has answered until its text, or anything else its
// height depends on, changes.

#include "labelframing.h"

#include <QLabel>
#include <QString>
#include <QtGlobal>

class QEvent;

namespace veltrano::gui {

class WrappedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit WrappedLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    explicit WrappedLabel(const QString& text, QWidget* parent = nullptr,
                          Qt::WindowFlags flags = Qt::WindowFlags());

    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;

private:
    // What QLabel's height for a width depends on besides the font, the
    // style, the contents margins and the direction, whose changes come as
    // events.
    struct Shape {
        QString text;
        LabelFraming framing;
        int textFormat = 0;
        bool wordWrap = false;
        bool operator==(const Shape& other) const;
    };
    Shape shape() const;
    void forget() const;

    static constexpr int kKept = 8;
    mutable Shape m_shape;
    mutable int m_widths[kKept] = {};
    mutable int m_heights[kKept] = {};
    mutable int m_kept = 0;
    mutable int m_next = 0;
};

} // namespace veltrano::gui
