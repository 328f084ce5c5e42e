#include "numberlabel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QMargins>
#include <QSize>
#include <QStyle>
#include <QObject>
#include <QString>

#include <algorithm>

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
        const QString key = app && app->styleSheet().isEmpty() ? sizeKey() : QString();
        QSize size = key.isEmpty() ? QSize() : measuredSizes().value(key);
        if (!size.isValid()) {
            const QFontMetrics metrics = m_label->fontMetrics();
            QChar widest = QLatin1Char('0');
            for (char digit = '1'; digit <= '9'; ++digit) {
                if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
                    widest = QLatin1Char(digit);
            }
            const QString text = m_label->text();
            const bool blocked = m_label->blockSignals(true);
            m_label->setText(QString(m_digits, widest));
            size = m_label->sizeHint();
            m_label->setText(text);
            m_label->blockSignals(blocked);
            QHash<QString, QSize>& sizes = measuredSizes();
            if (sizes.size() >= kMeasuredSizes)
                sizes.clear();
            if (!key.isEmpty())
                sizes.insert(key, size);
        }
        m_label->setFixedSize(size);
    }

    // What the label's size hint for a number depends on besides the number.
    QString sizeKey() const
    {
        const QStyle* style = m_label->style();
        const QMargins contents = m_label->contentsMargins();
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
            .arg(m_label->font().key(),
                 QString::number(reinterpret_cast<quintptr>(style), 16) + QLatin1String(style->metaObject()->className()),
                 QString::number(m_digits), QString::number(m_label->frameWidth()),
                 QStringLiteral("%1,%2,%3").arg(m_label->margin()).arg(m_label->indent()).arg(int(m_label->alignment())),
                 QStringLiteral("%1,%2,%3,%4")
                     .arg(contents.left())
                     .arg(contents.top())
                     .arg(contents.right())
                     .arg(contents.bottom()),
                 QString::number(int(m_label->textFormat())), QString::number(int(m_label->layoutDirection())),
                 m_label->styleSheet());
    }

    static constexpr int kMeasuredSizes = 64;

    static QHash<QString, QSize>& measuredSizes()
    {
        static QHash<QString, QSize> sizes;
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
