#include "refusalline.h"

#include "statuscolours.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMargins>

namespace veltrano::gui {

namespace {

constexpr int kReservedLines = 2;

// The height of `lines` lines of text as the label lays them out.
int linesHeight(const QLabel* label, int lines)
{
    QStringList rows;
    for (int i = 0; i < lines; ++i)
        rows << QStringLiteral("Xg");
    const QMargins margins = label->contentsMargins();
    return label->fontMetrics()
               .boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::TextWordWrap, rows.join(QLatin1Char('\n')))
               .height()
        + 2 * label->margin() + margins.top() + margins.bottom();
}

// A label that says why input is refused: red plain text, wrapped, hidden
// while it has nothing to say, with room for `lines` lines kept.
void prepare(QLabel* label, int lines)
{
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(errorStyleSheet());
    RefusalLine::keepRoom(label);
    label->setMinimumHeight(linesHeight(label, lines));
    label->clear();
    label->hide();
}

} // namespace

RefusalLine::RefusalLine(QDialog* dialog, QAbstractButton* ok)
    : m_label(new QLabel(dialog))
    , m_ok(ok)
{
    m_label->setObjectName(QStringLiteral("refusalLabel"));
    if (auto* box = qobject_cast<QBoxLayout*>(dialog->layout()))
        box->insertWidget(qMax(0, box->count() - 1), m_label);
    else if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
        grid->addWidget(m_label, grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
    setUp();
}

RefusalLine::RefusalLine(QLabel* label, QAbstractButton* ok)
    : m_label(label)
    , m_ok(ok)
{
    setUp();
}

RefusalLine::~RefusalLine() = default;

void RefusalLine::setUp()
{
    prepare(m_label, kReservedLines);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void RefusalLine::show(const QStringList& reasons)
{
    m_reasons = reasons;
    const QString text = reasons.join(QLatin1Char('\n'));
    m_label->setText(text);
    m_label->setVisible(!reasons.isEmpty());
    growToFit(m_label->window());
    if (m_ok) {
        m_ok->setEnabled(reasons.isEmpty());
        m_ok->setToolTip(text);
    }
}

void RefusalLine::keepRoom(QLabel* label)
{
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    // An empty label asks for no height: the room of one line of reason.
    label->setMinimumHeight(qMax(label->minimumHeight(), linesHeight(label, 1)));
}

void RefusalLine::growToFit(QWidget* window)
{
    QLayout* layout = window ? window->layout() : nullptr;
    if (!layout)
        return;
    const int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(window->width())
                                                   : layout->totalMinimumSize().height();
    if (needed > window->height())
        window->resize(window->width(), needed);
}

FieldRefusals::FieldRefusals(QAbstractButton* ok, std::initializer_list<QLabel*> labels)
    : m_ok(ok)
    , m_labels(labels)
{
    // Always the height of two lines, shown or hidden, whatever the reason:
    // the fields around them never move.
    for (QLabel* label : m_labels) {
        prepare(label, kReservedLines);
        label->setMaximumHeight(label->minimumHeight());
    }
}

void FieldRefusals::show(QLabel* label, const QString& reason)
{
    label->setText(reason);
    label->setVisible(!reason.isEmpty());
    updateOk();
}

QStringList FieldRefusals::reasons() const
{
    QStringList result;
    for (const QLabel* label : m_labels) {
        if (!label->text().isEmpty())
            result << label->text();
    }
    return result;
}

bool FieldRefusals::isClear() const
{
    return reasons().isEmpty();
}

void FieldRefusals::updateOk()
{
    if (!m_ok)
        return;
    const QStringList all = reasons();
    m_ok->setEnabled(all.isEmpty());
    m_ok->setToolTip(all.join(QLatin1Char('\n')));
}

} // namespace veltrano::gui
