/*
 * Puts an event filter on an item view that turns a plain Up or Down into a selection while
 * nothing is selected. The filter stores nothing about the view: it asks for the model and the
 * selection anew at each key, so both may be replaced later. Keys it has no use for go on to the
 * view.
 */
#include "firstrowkeys.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QObject>
#include <QVariant>

namespace veltrano::gui {

namespace {

class FirstArrowFilter : public QObject
{
public:
    explicit FirstArrowFilter(QAbstractItemView* view)
        : QObject(view)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out, so keypad arrows count too, while Shift+Down or Ctrl+Up
        // passes through.
        if (!view || (key->key() != Qt::Key_Down && key->key() != Qt::Key_Up)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QItemSelectionModel* selection = view->selectionModel();
        QAbstractItemModel* model = view->model();
        if (!selection || !model || selection->hasSelection() || model->rowCount(view->rootIndex()) == 0
            || view->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        QModelIndex target = selection->currentIndex();
        // With no current index the start is row 0, column 0 under the view's root.
        if (!target.isValid())
            target = model->index(0, 0, view->rootIndex());
        if (!target.isValid())
            return false;
        QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
        // Without this flag just one cell of the row would be selected.
        if (view->selectionBehavior() == QAbstractItemView::SelectRows)
            how |= QItemSelectionModel::Rows;
        selection->setCurrentIndex(target, how);
        view->scrollTo(target);
        // Keeps the key from the view, which would move on from the row just selected.
        return true;
    }
};

} // namespace

void selectCurrentRowOnFirstArrow(QAbstractItemView* view)
{
    // Marked on the view (an object name would add a named object to its
    // tab's form): installed once.
    static const char* const installed = "quorvaneFirstArrowFilter";
    if (!view || view->property(installed).toBool())
        return;
    view->setProperty(installed, true);
    view->installEventFilter(new FirstArrowFilter(view));
}

} // namespace veltrano::gui
