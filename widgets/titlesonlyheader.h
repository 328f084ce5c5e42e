#pragma once

#include <QFont>
#include <QHeaderView>
#include <QSize>
#include <QTableView>
#include <QVector>

namespace veltrano::gui {

// A header shows the model's header data, not its cells, yet QHeaderView
// drops its cached size hint at every change of cells, and the view's next
// layout (after rows came or went) measures every section's title again.
// This header does not hear of changes of cells, whatever model the view is
// given later; changes of titles and of rows reach it as before. For a table
// refreshed every few seconds whose sections are not sized to their contents
// (ResizeToContents follows the cells).
//
// Its size hint is also kept while its titles stand: QHeaderView drops it
// whenever it lays out its sections again, which a stretched last section
// makes it do after every layout change of the rows (a sort, a refill), and
// the view's next layout measures every title again. Measured again are a
// change of titles (headerDataChanged), of columns, a reset, a layout change
// that is not of rows alone, another model, and a change of the header's
// style, font, palette or direction, of its hidden sections or of its sort
// indicator's showing.
class TitlesOnlyHeader : public QHeaderView
{
public:
    using QHeaderView::QHeaderView;

    QSize sizeHint() const override;
    void setModel(QAbstractItemModel* model) override;

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QVector<int>& roles = QVector<int>()) override;
    void changeEvent(QEvent* event) override;

private:
    // What the size hint was measured with, besides the model's titles.
    struct Measured {
        const QAbstractItemModel* model = nullptr;
        const QStyle* style = nullptr;
        QFont font;
        int sections = 0;
        bool sortIndicatorShown = false;
        QVector<bool> hidden;

        bool operator==(const Measured& other) const
        {
            return model == other.model && style == other.style && font == other.font && sections == other.sections
                && sortIndicatorShown == other.sortIndicatorShown && hidden == other.hidden;
        }
    };
    Measured measured() const;
    void titlesChanged() { m_sizeHint = QSize(); }

    QVector<QMetaObject::Connection> m_modelConnections;
    mutable Measured m_measured;
    // Invalid until measured, and after a change of titles.
    mutable QSize m_sizeHint;
};

// Gives `view` a TitlesOnlyHeader as its horizontal header, set up as the
// one it replaces (the form's and setUpTableView's settings kept).
void useTitlesOnlyHeader(QTableView* view);

} // namespace veltrano::gui
