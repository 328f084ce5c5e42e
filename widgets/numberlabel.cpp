#include "numberlabel.h"

#include <QEvent>
#include <QFontMetrics>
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
    // frame, margin and indent as QLabel counts them.
    void apply()
    {
        const QFontMetrics metrics = m_label->fontMetrics();
        QChar widest = QLatin1Char('0');
        for (char digit = '1'; digit <= '9'; ++digit) {
            if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
                widest = QLatin1Char(digit);
        }
        const QString text = m_label->text();
        m_label->setMinimumSize(0, 0);
        m_label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const bool blocked = m_label->blockSignals(true);
        m_label->setText(QString(m_digits, widest));
        const QSize size = m_label->sizeHint();
        m_label->setText(text);
        m_label->blockSignals(blocked);
        m_label->setFixedSize(size);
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
