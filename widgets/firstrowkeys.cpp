#include "firstrowkeys.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QObject>

namespace veltrano::gui {

namespace {

class FirstArrowFilter : public QObject
{
public:
    explicit FirstArrowFilter(QAbstractItemView* view)
        : QObject(view)
    {
        setObjectName(QString::fromLatin1(kName));
    }

    static constexpr const char* kName = "firstArrowFilter";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!view || (key->key() != Qt::Key_Down && key->key() != Qt::Key_Up)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QItemSelectionModel* selection = view->selectionModel();
        QAbstractItemModel* model = view->model();
        if (!selection || !model || selection->hasSelection() || model->rowCount(view->rootIndex()) == 0
            || view->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        QModelIndex target = selection->currentIndex();
        if (!target.isValid())
            target = model->index(0, 0, view->rootIndex());
        if (!target.isValid())
            return false;
        QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
        if (view->selectionBehavior() == QAbstractItemView::SelectRows)
            how |= QItemSelectionModel::Rows;
        selection->setCurrentIndex(target, how);
        view->scrollTo(target);
        return true;
    }
};

} // namespace

void selectCurrentRowOnFirstArrow(QAbstractItemView* view)
{
    if (!view || view->findChild<QObject*>(QString::fromLatin1(FirstArrowFilter::kName), Qt::FindDirectChildrenOnly))
        return;
    view->installEventFilter(new FirstArrowFilter(view));
}

} // namespace veltrano::gui
