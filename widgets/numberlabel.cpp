#include "numberlabel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMetaObject>
#include <QMargins>
#include <QSize>
#include <QStyle>
#include <QObject>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace veltrano::gui {

namespace {

// Keeps the label's size for its room in digits; the label's child.
class NumberLabelSize : public QObject {
public:
    NumberLabelSize(QLabel* label, int digits)
        : QObject(label)
        , m_label(label)
        , m_digits(std::max(1, digits))
    {
        label->installEventFilter(this);
        apply();
    }

    void makeRoom(int digits)
    {
        if (digits <= m_digits)
            return;
        m_digits = digits;
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            apply();
        return false;
    }

private:
    // The label's size hint for the widest number of its digits, with its
    // frame, margin and indent as QLabel counts them. Labels alike (the
    // counters of a tab) take the size the first of them was measured at.
    void apply()
    {
        m_label->setMinimumSize(0, 0);
        m_label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // A style sheet of the application may set any label apart.
        const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        const bool shared = app && app->styleSheet().isEmpty();
        Measure measure = measureOf();
        const auto& measured = measuredSizes();
        const auto found = std::find_if(measured.begin(), measured.end(),
                                        [&measure](const Measure& other) { return other.sameAs(measure); });
        if (shared && found != measured.end()) {
            m_label->setFixedSize(found->size);
            return;
        }
        const QFontMetrics metrics = m_label->fontMetrics();
        QChar widest = QLatin1Char('0');
        for (char digit = '1'; digit <= '9'; ++digit) {
            if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
                widest = QLatin1Char(digit);
        }
        const QString text = m_label->text();
        const bool blocked = m_label->blockSignals(true);
        m_label->setText(QString(m_digits, widest));
        measure.size = m_label->sizeHint();
        m_label->setText(text);
        m_label->blockSignals(blocked);
        m_label->setFixedSize(measure.size);
        if (shared) {
            auto& sizes = measuredSizes();
            if (sizes.size() >= kMeasuredSizes)
                sizes.clear();
            sizes.push_back(std::move(measure));
        }
    }

    // What the label's size hint for a number depends on besides the
    // number, and the size it was measured at.
    struct Measure {
        QFont font;
        const QStyle* style;
        const QMetaObject* styleClass;
        int digits;
        int frame;
        int margin;
        int indent;
        int alignment;
        int format;
        int direction;
        QMargins contents;
        QString styleSheet;
        QSize size;

        bool sameAs(const Measure& other) const
        {
            return style == other.style && styleClass == other.styleClass && digits == other.digits
                && frame == other.frame && margin == other.margin && indent == other.indent
                && alignment == other.alignment && format == other.format && direction == other.direction
                && contents == other.contents && styleSheet == other.styleSheet && font == other.font;
        }
    };

    Measure measureOf() const
    {
        const QStyle* style = m_label->style();
        return Measure{m_label->font(),
                       style,
                       style->metaObject(),
                       m_digits,
                       m_label->frameWidth(),
                       m_label->margin(),
                       m_label->indent(),
                       int(m_label->alignment()),
                       int(m_label->textFormat()),
                       int(m_label->layoutDirection()),
                       m_label->contentsMargins(),
                       m_label->styleSheet(),
                       QSize()};
    }

    static constexpr std::size_t kMeasuredSizes = 64;

    static std::vector<Measure>& measuredSizes()
    {
        static std::vector<Measure> sizes;
        return sizes;
    }

    QLabel* m_label;
    int m_digits;
};

NumberLabelSize* sizeOf(QLabel* label)
{
    for (QObject* child : label->children()) {
        if (auto* size = dynamic_cast<NumberLabelSize*>(child))
            return size;
    }
    return nullptr;
}

} // namespace

QSize NumberLabel::sizeHint() const
{
    if (minimumSize() == maximumSize())
        return minimumSize();
    return QLabel::sizeHint();
}

QSize NumberLabel::minimumSizeHint() const
{
    if (minimumSize() == maximumSize())
        return minimumSize();
    return QLabel::minimumSizeHint();
}

void keepNumberLabelSize(QLabel* label, int digits)
{
    if (NumberLabelSize* size = sizeOf(label))
        size->makeRoom(digits);
    else
        new NumberLabelSize(label, digits);
}

void setLabelNumber(QLabel* label, qulonglong value)
{
    const QString text = QString::number(value);
    if (NumberLabelSize* size = sizeOf(label))
        size->makeRoom(text.size());
    label->setText(text);
}

} // namespace veltrano::gui
