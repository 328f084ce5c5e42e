#include "columnfit.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace veltrano::gui {

int rowsInView(const QTableView* view)
{
    const int rowHeight = qMax(1, view->verticalHeader()->defaultSectionSize());
    int height = view->isVisible() ? view->viewport()->height() : 0;
    if (height <= 0) {
        const QScreen* screen = view->screen();
        height = screen ? screen->availableGeometry().height() : 1080;
    }
    return height / rowHeight + 1;
}

namespace {

// Runs `measure` while the view's column hints read the rows in view only
// (the rows it shows, or a screenful from the top while hidden). A table
// takes the limit of the rows a column hint reads from its horizontal
// header; left at its default, a hint reads a thousand rows.
template <typename Measure>
void measuringRowsInView(QTableView* view, Measure measure)
{
    QHeaderView* header = view->horizontalHeader();
    const int precision = header->resizeContentsPrecision();
    header->setResizeContentsPrecision(rowsInView(view));
    measure();
    header->setResizeContentsPrecision(precision);
}

} // namespace

void fitColumnsToContents(QTableView* view, int firstColumn, ColumnFit fit)
{
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    measuringRowsInView(view, [&] {
        const int last = model->columnCount() - 1;
        for (int column = firstColumn; column < last; ++column) {
            if (view->isColumnHidden(column))
                continue;
            view->resizeColumnToContents(column);
            if (view->columnWidth(column) > kFittedColumnMaxWidth)
                view->setColumnWidth(column, kFittedColumnMaxWidth);
        }
    });
    if (fit == ColumnFit::KeepLastInView)
        giveWayToLastColumn(view, firstColumn);
}

namespace {

// Fits the columns into the view once, when it is first shown or resized on
// the screen.
class GiveWayOnResize : public QObject
{
public:
    static constexpr const char* kName = "quorvane-give-way-on-resize";

    GiveWayOnResize(QTableView* view, int firstColumn)
        : QObject(view)
        , m_view(view)
        , m_firstColumn(firstColumn)
    {
        setObjectName(QLatin1String(kName));
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool shown = event->type() == QEvent::Show || event->type() == QEvent::Resize;
        if (watched == m_view && shown && m_view->isVisible()) {
            m_view->removeEventFilter(this);
            QTableView* view = m_view;
            const int firstColumn = m_firstColumn;
            deleteLater();
            // The view and its viewport get their sizes from the layouts
            // after they are shown.
            QTimer::singleShot(0, view, [view, firstColumn] { giveWayToLastColumn(view, firstColumn); });
        }
        return false;
    }

private:
    QTableView* m_view;
    int m_firstColumn;
};

} // namespace

void giveWayToLastColumn(QTableView* view, int firstColumn)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const int last = model->columnCount() - 1;
    if (last <= firstColumn || view->isColumnHidden(last))
        return;
    if (!view->isVisible()) {
        if (!view->findChild<QObject*>(QLatin1String(GiveWayOnResize::kName), Qt::FindDirectChildrenOnly))
            new GiveWayOnResize(view, firstColumn);
        return;
    }
    int room = view->viewport()->width() - neededColumnWidth(view, last, 0);
    QVector<int> columns;
    for (int column = 0; column < last; ++column) {
        if (view->isColumnHidden(column))
            continue;
        if (column < firstColumn)
            room -= view->columnWidth(column);
        else
            columns.append(column);
    }
    const QHeaderView* header = view->horizontalHeader();
    // The columns' width when none is wider than `level` (nor narrower than
    // its header, nor wider than it is).
    auto widthAt = [&](int column, int level) {
        const int width = view->columnWidth(column);
        return qMin(width, qMax(level, header->sectionSizeHint(column)));
    };
    auto totalAt = [&](int level) {
        int total = 0;
        for (const int column : qAsConst(columns))
            total += widthAt(column, level);
        return total;
    };
    int widest = 0;
    for (const int column : qAsConst(columns))
        widest = qMax(widest, view->columnWidth(column));
    if (totalAt(widest) <= room)
        return;
    // The highest common width at which the columns leave the room.
    int low = 0;
    int high = widest;
    while (low < high) {
        const int level = (low + high + 1) / 2;
        if (totalAt(level) <= room)
            low = level;
        else
            high = level - 1;
    }
    for (const int column : qAsConst(columns))
        view->setColumnWidth(column, widthAt(column, low));
}

void fitColumnsOnFirstFill(QTableView* view, int firstColumn, ColumnFit fit)
{
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const bool empty = model->rowCount() == 0;
    if (!empty)
        fitColumnsToContents(view, firstColumn, fit);
    // Watches the model while it is the view's: a context object whose
    // connections end with it; it remembers whether the list was empty.
    auto* guard = new QObject(view);
    guard->setProperty("empty", empty);
    const QPointer<QTableView> target(view);
    auto refit = [guard, model, target, firstColumn, fit]() {
        if (!target || target->model() != model) {
            QObject::disconnect(model, nullptr, guard, nullptr);
            guard->deleteLater();
            return;
        }
        const bool wasEmpty = guard->property("empty").toBool();
        const bool empty = model->rowCount() == 0;
        guard->setProperty("empty", empty);
        if (wasEmpty && !empty)
            fitColumnsToContents(target, firstColumn, fit);
    };
    QObject::connect(model, &QAbstractItemModel::modelReset, guard, refit);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, guard, refit);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, guard, refit);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, guard, refit);
}

int neededColumnWidth(QTableView* view, int column, int minimum)
{
    int rows = 0;
    // QTableView's own hint (protected there, public in the base class).
    measuringRowsInView(view, [&] { rows = static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column); });
    return qMax(minimum, qMax(rows, view->horizontalHeader()->sectionSizeHint(column)));
}

void widenToContents(QTableView* view, int column, int minimum)
{
    const int needed = neededColumnWidth(view, column, minimum);
    if (view->columnWidth(column) < needed)
        view->setColumnWidth(column, needed);
}

void fitNarrowColumn(QTableView* view, int column, int minimum)
{
    view->setColumnWidth(column, neededColumnWidth(view, column, minimum));
}

int widestTextInView(const QTableView* view, int column)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return 0;
    const int first = qMax(0, view->rowAt(0));
    const int end = qMin(model->rowCount(), first + rowsInView(view));
    // Measuring a text lays it out; texts of the same length are measured
    // once (a narrow column holds numbers, whose digits are of one width).
    const QFontMetrics metrics(view->font());
    QVector<int> measuredLengths;
    int widest = 0;
    for (int row = first; row < end; ++row) {
        const QString text = model->index(row, column).data(Qt::DisplayRole).toString();
        if (measuredLengths.contains(text.size()))
            continue;
        measuredLengths.append(text.size());
        widest = qMax(widest, metrics.horizontalAdvance(text));
    }
    return widest;
}

int NarrowColumnFit::widestInView(const QTableView* view)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return 0;
    if (view->font() != m_font) {
        m_font = view->font();
        m_measured.clear();
    }
    // Lengths of a column of numbers are few; texts of any length a server
    // sends are measured again rather than kept without bound.
    constexpr int kMaxKeptLengths = 32;
    if (m_measured.size() > kMaxKeptLengths)
        m_measured.clear();
    const int first = qMax(0, view->rowAt(0));
    const int end = qMin(model->rowCount(), first + rowsInView(view));
    std::optional<QFontMetrics> metrics;
    int widest = 0;
    for (int row = first; row < end; ++row) {
        const QString text = model->index(row, m_column).data(Qt::DisplayRole).toString();
        const auto known = std::find_if(m_measured.cbegin(), m_measured.cend(),
                                        [&text](const QPair<int, int>& entry) { return entry.first == text.size(); });
        int width = 0;
        if (known != m_measured.cend()) {
            width = known->second;
        } else {
            if (!metrics)
                metrics.emplace(m_font);
            width = metrics->horizontalAdvance(text);
            m_measured.append({text.size(), width});
        }
        widest = qMax(widest, width);
    }
    return widest;
}

void NarrowColumnFit::refilled(QTableView* view)
{
    const int widest = widestInView(view);
    if (widest <= m_fittedText)
        return;
    fitNarrowColumn(view, m_column, m_minimum);
    m_fittedText = widest;
}

} // namespace veltrano::gui
