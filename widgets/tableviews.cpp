#include "tableviews.h"

#include "firstrowkeys.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <optional>
#include <utility>

namespace veltrano::gui {

void setUpTableView(QTableView* view, std::optional<QAbstractItemView::SelectionMode> mode, HeaderClicks clicks)
{
    if (clicks == HeaderClicks::Sort) {
        // Switching sorting on sorts by the header's indicator, which stands
        // on the first column unless told otherwise: the rows keep the
        // model's order, and no indicator shows, until something sorts them.
        view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        view->setSortingEnabled(true);
    } else {
        view->setSortingEnabled(false);
    }
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (mode)
        view->setSelectionMode(*mode);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setHighlightSections(false);
    // Tab and Shift+Tab go on to the next field, not from cell to cell (the
    // arrow keys move along the rows).
    view->setTabKeyNavigation(false);
    // The first Down with nothing selected selects the first row.
    selectCurrentRowOnFirstArrow(view);
}

void showInModelOrder(QTableView* view)
{
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Sorting by no column is the model's order (also with view sorting off,
    // where the indicator sorts nothing).
    if (QAbstractItemModel* model = view->model())
        model->sort(-1, Qt::AscendingOrder);
}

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

void TitlesOnlyHeader::dataChanged(const QModelIndex&, const QModelIndex&, const QVector<int>&) {}

QSize TitlesOnlyHeader::sizeHint() const
{
    Measured now = measured();
    if (m_sizeHint.isValid() && now == m_measured)
        return m_sizeHint;
    m_sizeHint = QHeaderView::sizeHint();
    m_measured = std::move(now);
    return m_sizeHint;
}

void TitlesOnlyHeader::setModel(QAbstractItemModel* model)
{
    for (const QMetaObject::Connection& connection : qAsConst(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    titlesChanged();
    QHeaderView::setModel(model);
    if (!model)
        return;
    auto changed = [this] { titlesChanged(); };
    m_modelConnections = {
        connect(model, &QAbstractItemModel::headerDataChanged, this, changed),
        connect(model, &QAbstractItemModel::columnsInserted, this, changed),
        connect(model, &QAbstractItemModel::columnsRemoved, this, changed),
        connect(model, &QAbstractItemModel::columnsMoved, this, changed),
        connect(model, &QAbstractItemModel::modelReset, this, changed),
        connect(model, &QAbstractItemModel::layoutChanged, this,
                [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                    // Rows sorted again keep the columns and their titles.
                    if (hint != QAbstractItemModel::VerticalSortHint)
                        titlesChanged();
                }),
    };
}

void TitlesOnlyHeader::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::LayoutDirectionChange:
        titlesChanged();
        break;
    default:
        break;
    }
    QHeaderView::changeEvent(event);
}

TitlesOnlyHeader::Measured TitlesOnlyHeader::measured() const
{
    Measured now;
    now.model = model();
    now.style = style();
    now.font = font();
    now.sections = count();
    now.sortIndicatorShown = isSortIndicatorShown();
    if (hiddenSectionCount() > 0) {
        now.hidden.resize(now.sections);
        for (int section = 0; section < now.sections; ++section)
            now.hidden[section] = isSectionHidden(section);
    }
    return now;
}

void useTitlesOnlyHeader(QTableView* view)
{
    const QHeaderView* old = view->horizontalHeader();
    if (dynamic_cast<const TitlesOnlyHeader*>(old))
        return;
    auto* header = new TitlesOnlyHeader(Qt::Horizontal, view);
    header->setObjectName(old->objectName());
    if (old->isHidden())
        header->hide();
    header->setStretchLastSection(old->stretchLastSection());
    header->setCascadingSectionResizes(old->cascadingSectionResizes());
    header->setHighlightSections(old->highlightSections());
    header->setSectionsClickable(old->sectionsClickable());
    header->setSectionsMovable(old->sectionsMovable());
    header->setSortIndicatorShown(old->isSortIndicatorShown());
    header->setSortIndicator(old->sortIndicatorSection(), old->sortIndicatorOrder());
    header->setDefaultAlignment(old->defaultAlignment());
    header->setMinimumSectionSize(old->minimumSectionSize());
    header->setDefaultSectionSize(old->defaultSectionSize());
    header->setResizeContentsPrecision(old->resizeContentsPrecision());
    header->setTextElideMode(old->textElideMode());
    header->setContextMenuPolicy(old->contextMenuPolicy());
    header->setFocusPolicy(old->focusPolicy());
    // The sections as they stand: the same sizes, modes and visibility.
    QVector<std::pair<QHeaderView::ResizeMode, int>> sections;
    QVector<bool> hidden;
    for (int section = 0; section < old->count(); ++section) {
        sections.append({old->sectionResizeMode(section), old->sectionSize(section)});
        hidden.append(old->isSectionHidden(section));
    }
    // The view takes over the header, gives it its model and selection, and
    // deletes the one it had.
    view->setHorizontalHeader(header);
    for (int section = 0; section < qMin(header->count(), int(sections.size())); ++section) {
        header->setSectionResizeMode(section, sections.at(section).first);
        if (sections.at(section).first == QHeaderView::Interactive || sections.at(section).first == QHeaderView::Fixed)
            header->resizeSection(section, sections.at(section).second);
        header->setSectionHidden(section, hidden.at(section));
    }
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


namespace {

// What a selection's ranges say of its rows.
struct SelectedRows {
    // Every range spans whole rows of the top level.
    bool wholeRows = true;
    // Their rows, in the ranges' order (with repeats where ranges overlap).
    QVector<int> rows;
};

// Reads the rows of the selection's ranges: a table that selects whole rows
// (QItemSelectionModel::Rows) keeps ranges that span every column, so each
// range's rows are selected rows. A range of single items, or of rows under
// a parent, leaves the answer to Qt (wholeRows false). `firstOnly`: stops at
// the first selected row.
SelectedRows rowsOfRanges(const QItemSelectionModel* selection, bool firstOnly)
{
    SelectedRows result;
    const QAbstractItemModel* model = selection ? selection->model() : nullptr;
    if (!model)
        return result;
    const int lastColumn = model->columnCount() - 1;
    // The ranges with what is being selected merged in, invalid ones left out.
    const QItemSelection ranges = selection->selection();
    for (const QItemSelectionRange& range : ranges) {
        if (range.parent().isValid() || range.left() != 0 || range.right() != lastColumn) {
            result.wholeRows = false;
            result.rows.clear();
            return result;
        }
        for (int row = range.top(); row <= range.bottom(); ++row) {
            result.rows.append(row);
            if (firstOnly)
                return result;
        }
    }
    return result;
}

void sortWithoutRepeats(QVector<int>& rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
}

} // namespace

QList<int> selectedRowNumbers(const QAbstractItemView* view)
{
    QList<int> rows;
    const QItemSelectionModel* selection = view->selectionModel();
    if (!selection)
        return rows;
    SelectedRows read = rowsOfRanges(selection, false);
    if (!read.wholeRows) {
        for (const QModelIndex& index : selection->selectedRows(0))
            read.rows.append(index.row());
    }
    sortWithoutRepeats(read.rows);
    rows.reserve(read.rows.size());
    for (const int row : qAsConst(read.rows))
        rows.append(row);
    return rows;
}

bool anyRowSelected(const QItemSelectionModel* selection)
{
    if (!selection)
        return false;
    const SelectedRows read = rowsOfRanges(selection, true);
    if (read.wholeRows)
        return !read.rows.isEmpty();
    return !selection->selectedRows(0).isEmpty();
}

void selectRows(QAbstractItemView* view, const QList<int>& rows, int current)
{
    QItemSelectionModel* selection = view->selectionModel();
    QAbstractItemModel* model = view->model();
    if (!selection || !model || rows.isEmpty())
        return;
    const QModelIndex root = view->rootIndex();
    const int count = model->rowCount(root);
    QVector<int> sorted;
    sorted.reserve(rows.size());
    for (const int row : rows) {
        if (row >= 0 && row < count)
            sorted.append(row);
    }
    if (sorted.isEmpty())
        return;
    const int first = sorted.first();
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // One range per run of adjacent rows; Rows widens each to whole rows.
    QItemSelection ranges;
    for (int at = 0; at < sorted.size();) {
        int end = at;
        while (end + 1 < sorted.size() && sorted.at(end + 1) == sorted.at(end) + 1)
            ++end;
        ranges.append(QItemSelectionRange(model->index(sorted.at(at), 0, root), model->index(sorted.at(end), 0, root)));
        at = end + 1;
    }
    const bool currentAmong = std::binary_search(sorted.cbegin(), sorted.cend(), current);
    // The current row first, so that nothing watching the selection sees
    // selected rows without a current one among them.
    selection->setCurrentIndex(model->index(currentAmong ? current : first, 0, root), QItemSelectionModel::NoUpdate);
    selection->select(ranges, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

namespace {

// Watches the selection of a view for enableWithSelection. A view gets a new
// selection model with every new model; the watcher follows it the next time
// it looks.
class SelectionButtons : public QObject
{
public:
    static constexpr const char* kName = "quorvane-selection-buttons";

    explicit SelectionButtons(QAbstractItemView* view)
        : QObject(view)
        , m_view(view)
    {
        setObjectName(QLatin1String(kName));
        view->installEventFilter(this);
    }

    void add(const QList<QWidget*>& buttons)
    {
        for (QWidget* button : buttons)
            m_buttons.append(button);
    }

    void update()
    {
        follow();
        const bool selected = anyRowSelected(m_selection);
        for (const QPointer<QWidget>& button : qAsConst(m_buttons)) {
            if (button)
                button->setEnabled(selected);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::Show)
            update();
        return false;
    }

private:
    void follow()
    {
        QItemSelectionModel* selection = m_view->selectionModel();
        QAbstractItemModel* model = selection ? selection->model() : nullptr;
        if (selection == m_selection && model == m_model)
            return;
        for (const QMetaObject::Connection& connection : qAsConst(m_connections))
            QObject::disconnect(connection);
        m_connections.clear();
        m_selection = selection;
        m_model = model;
        const auto again = [this] { update(); };
        if (selection) {
            m_connections << connect(selection, &QItemSelectionModel::selectionChanged, this, again)
                          << connect(selection, &QItemSelectionModel::modelChanged, this, again);
        }
        // A reset (and a new layout) may leave the selection changed without
        // a signal of the selection model.
        if (model) {
            m_connections << connect(model, &QAbstractItemModel::modelReset, this, again)
                          << connect(model, &QAbstractItemModel::layoutChanged, this, again)
                          << connect(model, &QAbstractItemModel::rowsRemoved, this, again);
        }
    }

    QAbstractItemView* m_view;
    QList<QPointer<QWidget>> m_buttons;
    QPointer<QItemSelectionModel> m_selection;
    QPointer<QAbstractItemModel> m_model;
    QList<QMetaObject::Connection> m_connections;
};

SelectionButtons* selectionButtons(const QAbstractItemView* view)
{
    // Found by its name: the class has no meta-object of its own.
    return static_cast<SelectionButtons*>(
        view->findChild<QObject*>(QLatin1String(SelectionButtons::kName), Qt::FindDirectChildrenOnly));
}

} // namespace

void enableWithSelection(QAbstractItemView* view, const QList<QWidget*>& buttons)
{
    SelectionButtons* watcher = selectionButtons(view);
    if (!watcher)
        watcher = new SelectionButtons(view);
    watcher->add(buttons);
    watcher->update();
}

void updateSelectionButtons(QAbstractItemView* view)
{
    if (SelectionButtons* watcher = selectionButtons(view))
        watcher->update();
}

SelectionClearedAfterDelete::SelectionClearedAfterDelete(QAbstractItemView* view)
    : m_view(view)
    // The window's focus, also while another window is active.
    , m_focus(view ? view->window()->focusWidget() : nullptr)
{
}

SelectionClearedAfterDelete::~SelectionClearedAfterDelete()
{
    if (!m_view)
        return;
    if (QItemSelectionModel* selection = m_view->selectionModel()) {
        selection->clearSelection();
        selection->clearCurrentIndex();
    }
    updateSelectionButtons(m_view);
    // The focus was on the list, or on a control that went off with the
    // selection (Delete itself): it stays with the list.
    const bool onList = m_focus && (m_focus == m_view || m_view->isAncestorOf(m_focus) || !m_focus->isEnabled());
    if (onList && m_view->isEnabled())
        m_view->setFocus(Qt::OtherFocusReason);
}

QModelIndexList selectedRowIndexes(const QAbstractItemView* view)
{
    const QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    if (!selection || !selection->model())
        return {};
    const SelectedRows read = rowsOfRanges(selection, false);
    if (!read.wholeRows) {
        QModelIndexList rows = selection->selectedRows(0);
        std::sort(rows.begin(), rows.end(),
                  [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        return rows;
    }
    QModelIndexList rows;
    const QAbstractItemModel* model = selection->model();
    QVector<int> numbers = read.rows;
    sortWithoutRepeats(numbers);
    rows.reserve(numbers.size());
    for (const int row : qAsConst(numbers))
        rows.append(model->index(row, 0));
    return rows;
}

QModelIndex selectedRowIndex(const QAbstractItemView* view)
{
    const QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    if (!selection)
        return {};
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), current.parent()))
        return current.sibling(current.row(), 0);
    const QModelIndexList rows = selectedRowIndexes(view);
    return rows.isEmpty() ? QModelIndex() : rows.first();
}

bool hasSelectedRow(const QAbstractItemView* view)
{
    return selectedRowIndex(view).isValid();
}

void selectRowsAgain(QTableView* view, const QList<int>& rows)
{
    if (view->selectionModel() && view->selectionModel()->hasSelection())
        return;
    selectRows(view, rows);
}

} // namespace veltrano::gui
