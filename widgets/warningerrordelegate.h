#pragma once

// The look of the rows of the warnings tab (veltrano::data::QWarningErrorModel).

#include <QStyledItemDelegate>

namespace veltrano::gui {

// Draws a row as the type's standard message-box icon and the word-wrapped
// text on the row's background (tool-tip base when selected, midlight under
// the mouse, base otherwise). The text starts 35 pixels in, icon or not.
// A row is as high as its text wrapped at the view's width, so that a long
// finding is never cut or painted over its neighbours (the view should lay
// its rows out again on resize: QListView::Adjust).
class WarningErrorDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit WarningErrorDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace veltrano::gui
