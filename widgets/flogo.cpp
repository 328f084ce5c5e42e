#include "flogo.h"

#include "installedfamily.h"
#include "tlogo.h"
#include "settledlabel.h"

#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QTextDocument>
#include <QVBoxLayout>

FLogo::FLogo(QWidget* parent)
    : QFrame(parent)
    , m_attachedLayout(nullptr)
    , m_layout(new QVBoxLayout)
    // A title with markup is a document, which lays itself out when it is
    // drawn and asks for a paint of the label from within that paint.
    , m_label(new veltrano::gui::Settled<TLogo>(this))
    , m_line(new QFrame(this))
    , m_indent(-1)
    , m_textStyleSheet(QStringLiteral(
          "background: QLinearGradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #ccccff, stop: 1 #ffffff);"))
{
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);

    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_label->setTextFormat(Qt::RichText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // One line, never wrapped: the frame is as high as one line of the title
    // (a wrapped line would be cut off), and a label that wraps has its
    // height asked anew at every width each layout of the page tries.
    m_label->setWordWrap(false);
    QFont font(veltrano::gui::installedFamily(QStringLiteral("Arial"), veltrano::gui::arialAlikes()));
    font.setPixelSize(14);
    m_label->setFont(font);
    m_layout->addWidget(m_label);

    m_line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_line->setLineWidth(4);
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    m_layout->addWidget(m_line);

    setLayout(m_layout);
    m_layout->update();
}

void FLogo::attachTo(QWidget* frame)
{
    if (!frame)
        return;
    QLayout* layout = frame->layout();
    if (!layout)
        layout = new QVBoxLayout(frame);
    m_attachedLayout = layout;
    m_frame = frame;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    fitFrame();
}

int FLogo::neededHeight() const
{
    return m_label->sizeHint().height() + m_layout->spacing() + m_line->sizeHint().height();
}

void FLogo::fitFrame()
{
    if (!m_frame)
        return;
    const int needed = neededHeight();
    if (needed > m_frame->minimumHeight())
        m_frame->setFixedHeight(needed);
}

bool FLogo::setLogo(const QString& svgPath, const QRectF& area)
{
    const bool loaded = m_label->load(svgPath);
    if (loaded)
        m_label->setArea(area);
    return loaded;
}

void FLogo::setTextFont(const QFont& font)
{
    m_textFont = font;
    m_hasTextFont = true;
    applyTextFont();
}

void FLogo::applyTextFont()
{
    if (!m_hasTextFont)
        return;
    // The title's font is given for body text of the usual 9 points (12
    // pixels on a 96 dpi screen); with a larger body font it grows in the
    // same proportion, so that the title stays apart from the text below
    // it. It never shrinks below the size given.
    constexpr qreal kUsualBodyPixels = 12;
    const qreal scale = qMax<qreal>(1, QFontInfo(font()).pixelSize() / kUsualBodyPixels);
    QFont scaled = m_textFont;
    if (m_textFont.pixelSize() > 0)
        scaled.setPixelSize(qRound(m_textFont.pixelSize() * scale));
    else if (m_textFont.pointSizeF() > 0)
        scaled.setPointSizeF(m_textFont.pointSizeF() * scale);
    m_label->setFont(scaled);
    fitFrame();
}

void FLogo::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyTextFont();
}

bool FLogo::event(QEvent* event)
{
    // When shown, the banner is polished before its label is drawn (its
    // label may have been polished before, to be measured).
    if (event->type() == QEvent::Polish)
        applyTextStyleSheet();
    return QFrame::event(event);
}

void FLogo::setText(const QString& text, int indent)
{
    m_text = text;
    m_indent = indent;
    showText();
    if (m_attachedLayout)
        m_attachedLayout->invalidate();
    fitFrame();
}

void FLogo::showText()
{
    // The title stands in the second cell of a table whose first, empty
    // cell is `indent` wide. A title without markup, on a label without a
    // style sheet, is drawn as plain text where that table puts it: the
    // table's cells are spaced by 2 pixels all round, and an empty cell is
    // at least 1 pixel wide. The same pixels and the same size, without a
    // document to parse and lay out for each page.
    constexpr int kCellSpacing = 2;
    if (m_indent >= 0 && !Qt::mightBeRichText(m_text) && m_textStyleSheet.isEmpty()) {
        if (!m_plainTitle) {
            m_marginsBeforePlainTitle = m_label->contentsMargins();
            m_plainTitle = true;
        }
        m_label->setTextFormat(Qt::PlainText);
        m_label->setContentsMargins(2 * kCellSpacing + qMax(m_indent, 1), kCellSpacing, kCellSpacing, kCellSpacing);
        m_label->setText(m_text);
        return;
    }
    leavePlainTitle();
    m_label->setTextFormat(Qt::RichText);
    m_label->setText(QStringLiteral("<table><td width=%1></td><td>%2</td></table>")
                         .arg(QString::number(m_indent), m_text));
}

void FLogo::leavePlainTitle()
{
    if (!m_plainTitle)
        return;
    m_label->setContentsMargins(m_marginsBeforePlainTitle);
    m_plainTitle = false;
}

void FLogo::setTextStyleSheet(const QString& styleSheet)
{
    // A style sheet has its own say on the label's margins: the plain
    // title's go before it comes, and with one the title is the table.
    m_textStyleSheet = styleSheet;
    m_textStyleSheetApplied = false;
    applyTextStyleSheet();
}

void FLogo::applyTextStyleSheet()
{
    if (m_textStyleSheetApplied)
        return;
    m_textStyleSheetApplied = true;
    leavePlainTitle();
    m_label->setStyleSheet(m_textStyleSheet);
    if (m_indent >= 0)
        showText();
    fitFrame();
}

QString FLogo::textStyleSheet() const
{
    return m_textStyleSheet;
}
