#pragma once

// A check box whose text wraps onto more lines where its place is narrower
// than the text, as a word-wrapped label does, instead of asking for the
// whole text's width (a long switch would otherwise widen its page past a
// small screen). It asks for the width of its longest word only and grows
// as high as its wrapped text needs; where the text fits it looks and acts
// as a plain check box. A click anywhere on it toggles it, and assistive
// technology reads it by its text as any check box.

#include <QCheckBox>

namespace veltrano::gui {

class WrappingCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit WrappingCheckBox(QWidget* parent = nullptr);
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // The room left of the text: the indicator and the gap after it.
    int indicatorRoom() const;
    // The text's flags and its size when laid out `width` pixels wide.
    static constexpr int kTextFlags = Qt::TextWordWrap | Qt::TextShowMnemonic;
    QSize textSize(int width) const;
};

} // namespace veltrano::gui
