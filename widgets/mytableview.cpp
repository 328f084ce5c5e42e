#include "mytableview.h"

#include "listmenu.h"
#include "rowactions.h"
#include "tableviews.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>

namespace veltrano {
namespace gui {

MyTableView::MyTableView(QWidget* parent)
    : QTableView(parent)
{
    setUpTableView(this);
    openMenusFromKeyboard(this);
}

void MyTableView::setSelectionModel(QItemSelectionModel* selectionModel)
{
    QTableView::setSelectionModel(selectionModel);
    if (selectionModel) {
        connect(selectionModel, &QItemSelectionModel::selectionChanged, this,
                &MyTableView::currentFollowsSelection, Qt::UniqueConnection);
    }
}

void MyTableView::currentFollowsSelection()
{
    QItemSelectionModel* selection = selectionModel();
    if (!selection || selection->currentIndex().isValid() || !selection->hasSelection())
        return;
    QModelIndex first;
    for (const QModelIndex& index : selection->selectedIndexes()) {
        if (!first.isValid() || index.row() < first.row()
            || (index.row() == first.row() && index.column() < first.column()))
            first = index;
    }
    if (first.isValid())
        selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
}

void MyTableView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    QTableView::mousePressEvent(event);
    if (!index.isValid()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
    }
}

void MyTableView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab) {
        event->ignore();
        return;
    }
    // Enter on the current row does what a double-click on it does (open its
    // editor) where the table offers that; elsewhere it goes on as usual (to
    // a dialog's default button).
    // A current row that a Ctrl+click left unselected is not opened: the
    // selected row is, as Edit would.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    QModelIndex target = currentIndex();
    if (target.isValid() && selectionModel() && !selectionModel()->isSelected(target))
        target = selectedRowIndex(this);
    if (enter && modifiers == Qt::NoModifier && state() != EditingState && target.isValid()
        && isSignalConnected(QMetaMethod::fromSignal(&QAbstractItemView::doubleClicked))) {
        event->accept();
        emit doubleClicked(target);
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace gui
} // namespace veltrano
