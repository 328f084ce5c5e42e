#pragma once

// Column widths of the area pages' tables: fitted to their contents on the
// first fill, kept across refills, and a narrow number column kept fitting.

#include <QFont>
#include <QPair>
#include <QTableView>
#include <QVector>

namespace veltrano::gui {

// Left alone, every column but the stretched last one stays at the header's
// default width, and names, addresses and dates show as "EXAMPLE\D..." while
// the last column takes the rest. fitColumnsOnFirstFill sizes the columns
// from `firstColumn` up to the one before the last to their contents when
// the view's model first has rows, and again whenever it gets rows after it
// was empty (the next server's session after a disconnect), measuring the
// first screenful of rows; refills of a list that was not emptied (the
// monitoring ticks among them) keep the widths, and so what the
// administrator dragged.

// Widest a fitted column gets, in device-independent pixels.
constexpr int kFittedColumnMaxWidth = 320;

// The rows a fit measures: those the view shows, or, while it is hidden,
// as many as the screen's height holds. Measuring every row of a long list
// (a delegate size hint, a flag, a text layout each) would cost the first
// fill far more than the rows anyone sees first.
int rowsInView(const QTableView* view);

// How wide fitted columns may get together: as wide as their contents
// (each up to kFittedColumnMaxWidth), or, for a table whose last column
// tells what matters most (a status), no wider than leaves the last column
// what it needs in the view (giveWayToLastColumn).
enum class ColumnFit { ToContents, KeepLastInView };

void fitColumnsToContents(QTableView* view, int firstColumn, ColumnFit fit = ColumnFit::ToContents);

// Call after the view got its model (the one it keeps).
void fitColumnsOnFirstFill(QTableView* view, int firstColumn = 1, ColumnFit fit = ColumnFit::ToContents);

// When the columns from `firstColumn` up to the one before the last leave
// the last column less than its header and the texts in view need, the
// widest of them give way, down to one common width (never below what its
// header needs), so that the last column shows without a horizontal scroll
// bar. A hidden view is treated once it is shown and laid out.
void giveWayToLastColumn(QTableView* view, int firstColumn);

// The width `column` needs for its header and the texts of the rows in view
// (rowsInView: those shown, or a screenful from the top while hidden), at
// least `minimum` pixels. A refill on every tick measures no more than that.
int neededColumnWidth(QTableView* view, int column, int minimum);

// Widens `column` to what it needs; a column already wide enough (dragged
// wider by the administrator) keeps its width.
void widenToContents(QTableView* view, int column, int minimum);

// Sets `column` to exactly what it needs: a narrow number column (an order,
// an id) that is never cut and never wider than its texts.
void fitNarrowColumn(QTableView* view, int column, int minimum);

// The widest display text of `column` among the rows in view (rowsInView,
// from the first row shown), in pixels of the view's font; 0 without rows.
// Reads each row's text only: a cheap test of whether a refill brought a
// value wider than the column was fitted to.
int widestTextInView(const QTableView* view, int column);

// A narrow column (fitNarrowColumn) kept fitting across refills: fitted on
// the first refill and again only when a text wider than any fitted before
// comes into view (widestTextInView). A refill that brings nothing wider
// measures no cell and keeps the width, also one the administrator dragged.
// The width of a text length it measured is kept while the view's font
// stays (a narrow column holds numbers, whose digits are of one width), so
// that a refill lays out only the texts of a length not seen before.
class NarrowColumnFit {
public:
    NarrowColumnFit(int column, int minimum)
        : m_column(column)
        , m_minimum(minimum)
    {
    }

    // After each refill of the view's model.
    void refilled(QTableView* view);
    // The next refill fits the column afresh (a new session's list).
    void reset()
    {
        m_fittedText = -1;
        m_measured.clear();
    }
    void setMinimum(int minimum) { m_minimum = minimum; }

private:
    // The widest of the texts in view, as widestTextInView measures it.
    int widestInView(const QTableView* view);

    int m_column;
    int m_minimum;
    // The widest text the column was fitted to; -1 before the first fit.
    int m_fittedText = -1;
    // The font the widths below are of, and the width of each text length
    // measured in it (a few: the lengths of a column's numbers).
    QFont m_font;
    QVector<QPair<int, int>> m_measured;
};

} // namespace veltrano::gui
