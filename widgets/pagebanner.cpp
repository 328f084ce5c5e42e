#include "pagebanner.h"

#include "logolabel.h"

#include <QVBoxLayout>

PageBanner::PageBanner(QWidget* parent)
    : QFrame(parent)
    , m_attachedLayout(nullptr)
    , m_layout(new QVBoxLayout)
    , m_label(new LogoLabel(this))
    , m_line(new QFrame(this))
    , m_indent(-1)
{
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);

    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_label->setTextFormat(Qt::RichText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(true);
    QFont font(QStringLiteral("Arial"));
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

    m_label->setStyleSheet(QStringLiteral(
        "background: QLinearGradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #ccccff, stop: 1 #ffffff);"));
}

void PageBanner::attachTo(QWidget* frame)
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

int PageBanner::neededHeight() const
{
    // The title is one line: measured at a width that does not wrap it.
    constexpr int kWideEnough = 4000;
    return m_label->heightForWidth(kWideEnough) + m_layout->spacing() + m_line->sizeHint().height();
}

void PageBanner::fitFrame()
{
    if (!m_frame)
        return;
    const int needed = neededHeight();
    if (needed > m_frame->minimumHeight())
        m_frame->setFixedHeight(needed);
}

bool PageBanner::setLogo(const QString& svgPath, const QRectF& area)
{
    const bool loaded = m_label->load(svgPath);
    if (loaded)
        m_label->setArea(area);
    return loaded;
}

void PageBanner::setTextFont(const QFont& font)
{
    m_label->setFont(font);
    fitFrame();
}

void PageBanner::setText(const QString& text, int indent)
{
    m_text = text;
    m_indent = indent;
    m_label->setText(QStringLiteral("<table><td width=%1></td><td>%2</td></table>")
                         .arg(QString::number(indent), text));
    if (m_attachedLayout)
        m_attachedLayout->invalidate();
    fitFrame();
}

void PageBanner::setTextStyleSheet(const QString& styleSheet)
{
    m_label->setStyleSheet(styleSheet);
    fitFrame();
}

QString PageBanner::textStyleSheet() const
{
    return m_label->styleSheet();
}
