#include "refusalline.h"

#include "plaintooltip.h"
#include "statuscolours.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMargins>
#include <QStackedWidget>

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

bool insideStack(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QStackedWidget*>(p))
            return true;
    }
    return false;
}

// How many pixels the most squeezed label or field of a window lacks of
// the height it needs at its width.
int largestShortfall(const QWidget* window)
{
    int shortfall = 0;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(window))
            continue;
        // The editor inside a spin box or combo box goes with its box.
        if (qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<const QComboBox*>(w->parentWidget()))
            continue;
        // A window not shown yet has not laid out the pages of its tab
        // widgets: their sizes say nothing.
        if (!window->isVisible() && insideStack(w, window))
            continue;
        int needed = 0;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->minimumSizeHint().height();
        else if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractButton*>(w)
                 || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
            needed = w->minimumSizeHint().height();
        else
            continue;
        shortfall = qMax(shortfall, needed - w->height());
    }
    return shortfall;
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
    // On screen the window is fitted again only when the text changed (the
    // checks run on every keystroke); before it is shown, always.
    const bool changed = text != m_label->text() || m_label->isVisible() == reasons.isEmpty();
    m_label->setText(text);
    m_label->setVisible(!reasons.isEmpty());
    if (changed || !m_label->window()->isVisible())
        growToFit(m_label->window());
    if (m_ok) {
        m_ok->setEnabled(reasons.isEmpty());
        m_ok->setToolTip(plainToolTip(text));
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
    // Step by step, by what the most squeezed label or field lacks, up to
    // the height the layout would like at this width: a tab widget's
    // wish covers every tab, more than the open one needs.
    const int most = layout->hasHeightForWidth() ? layout->totalHeightForWidth(window->width())
                                                 : layout->totalMinimumSize().height();
    layout->activate();
    for (int round = 0; round < 8 && window->height() < most; ++round) {
        layout->setGeometry(QRect(QPoint(0, 0), window->size()));
        const int lacking = largestShortfall(window);
        if (lacking <= 0)
            break;
        window->resize(window->width(), qMin(most, window->height() + lacking));
    }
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
    m_ok->setToolTip(plainToolTip(all.join(QLatin1Char('\n'))));
}

} // namespace veltrano::gui
