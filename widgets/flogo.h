#pragma once

#include <QFont>
#include <QFrame>
#include <QMargins>
#include <QPointer>
#include <QRectF>

class QLayout;
class QVBoxLayout;
class TLogo;

// Page banner: a logo label with a rich-text title above a sunken line.
// The frame it is attached to grows to the height the title needs in its
// font (never below the frame's own height), so that no letter is cut.
class FLogo : public QFrame
{
    Q_OBJECT
public:
    explicit FLogo(QWidget* parent = nullptr);

    // Fills the frame: uses its layout, or gives it a vertical one.
    void attachTo(QWidget* frame);
    bool setLogo(const QString& svgPath, const QRectF& area);
    // The title's font for body text of the usual size; a larger font of
    // the banner (the application's) makes it larger in proportion.
    void setTextFont(const QFont& font);
    // The text is rich text; indent is the width in pixels of an empty
    // cell before it.
    void setText(const QString& text, int indent);
    void setTextStyleSheet(const QString& styleSheet);

    QString text() const { return m_text; }
    int indent() const { return m_indent; }
    QString textStyleSheet() const;
    TLogo* label() const { return m_label; }
    // The height the banner needs for its title and line.
    int neededHeight() const;

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyTextFont();
    void showText();
    void leavePlainTitle();
    void fitFrame();
    void applyTextStyleSheet();

    QPointer<QWidget> m_frame;
    QLayout* m_attachedLayout;
    QVBoxLayout* m_layout;
    TLogo* m_label;
    QFrame* m_line;
    QString m_text;
    int m_indent;
    QFont m_textFont;
    bool m_hasTextFont = false;
    // The title's style sheet: a gradient until one is set. It is given to
    // the label when set, or else when the banner is polished: a banner
    // whose sheet is set before (a page's, which has none) never makes a
    // style for a sheet it then drops.
    QString m_textStyleSheet;
    bool m_textStyleSheetApplied = false;
    // Whether the title is drawn as plain text, with margins of its own in
    // place of the label's.
    bool m_plainTitle = false;
    QMargins m_marginsBeforePlainTitle;
};
