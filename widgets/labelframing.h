#pragma once

// What QLabel adds around its text when it measures it, besides its font,
// style and contents margins: its margin, indent, frame and the alignment
// that decides whether the indent counts. Labels that keep a size they
// measured (NumberLabel, WrappedLabel) measure again when it changes.

#include <QLabel>

namespace veltrano::gui {

struct LabelFraming {
    int margin = 0;
    int indent = 0;
    int frameWidth = 0;
    int alignment = 0;

    static LabelFraming of(const QLabel& label)
    {
        return LabelFraming{label.margin(), label.indent(), label.frameWidth(), int(label.alignment())};
    }
    bool operator==(const LabelFraming& other) const
    {
        return margin == other.margin && indent == other.indent && frameWidth == other.frameWidth
            && alignment == other.alignment;
    }
};

} // namespace veltrano::gui
