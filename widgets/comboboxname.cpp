#include "comboboxname.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLayoutItem>
#include <QLineEdit>
#include <QPair>
#include <QVector>

namespace veltrano::gui {

namespace {

// The label whose buddy `box` is: one beside it first (the usual form), then
// any of its window.
QLabel* namingLabel(const QComboBox* box)
{
    const auto names = [box](const QLabel* label) { return label->buddy() == box; };
    if (QWidget* parent = box->parentWidget()) {
        for (QLabel* label : parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (names(label))
                return label;
        }
    }
    for (QLabel* label : box->window()->findChildren<QLabel*>()) {
        if (names(label))
            return label;
    }
    return nullptr;
}

// The layout among `within` and its layouts that holds `item` (a widget's
// item or a layout) as one of its items, with its index there.
QLayout* holderOf(QLayout* within, QLayoutItem* item, const QWidget* widget, int* index)
{
    if (!within)
        return nullptr;
    for (int i = 0, n = within->count(); i < n; ++i) {
        QLayoutItem* at = within->itemAt(i);
        if (!at)
            continue;
        if (at == item || (widget && at->widget() == widget)) {
            *index = i;
            return within;
        }
        if (QLayout* inner = at->layout()) {
            if (QLayout* found = holderOf(inner, item, widget, index))
                return found;
        }
    }
    return nullptr;
}

// A label of the same window that names nothing else (no buddy), with a
// text.
QLabel* freeLabel(QLayoutItem* item)
{
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label && !label->buddy() && !label->text().trimmed().isEmpty() ? label : nullptr;
}

// The label a sighted user reads as the box's where none names it (a form
// that sets no buddy, as the toolkit's own file dialog): the field's label
// of a form layout, the label in the cell before it in a grid, the label
// before it in a row or above it in a column; where the box stands first in
// a row of its own (a box with its buttons), the label before that row.
QLabel* labelBefore(const QComboBox* box)
{
    QWidget* parent = box->parentWidget();
    QLayout* top = parent ? parent->layout() : nullptr;
    QLayoutItem* item = nullptr;
    const QWidget* widget = box;
    for (int depth = 0; depth < 3 && top; ++depth) {
        int index = -1;
        QLayout* holder = holderOf(top, item, widget, &index);
        if (!holder)
            return nullptr;
        if (auto* form = qobject_cast<QFormLayout*>(holder)) {
            if (widget)
                return qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(widget)));
            return qobject_cast<QLabel*>(form->labelForField(item->layout()));
        }
        if (auto* grid = qobject_cast<QGridLayout*>(holder)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            if (column > 0)
                return freeLabel(grid->itemAtPosition(row, column - 1));
            return row > 0 ? freeLabel(grid->itemAtPosition(row - 1, column)) : nullptr;
        }
        if (index > 0)
            return freeLabel(holder->itemAt(index - 1));
        // First in its own row: what stands before that row.
        item = holder;
        widget = nullptr;
    }
    return nullptr;
}

QString labelName(QLabel* label)
{
    // What the label reads as: its own accessible name, or its text as plain
    // text without the mnemonic's ampersand.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label);
    QString name = read ? read->text(QAccessible::Name) : label->text();
    name = name.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

QString currentEntry(const QComboBox* box)
{
    return box->isEditable() && box->lineEdit() ? box->lineEdit()->text() : box->currentText();
}

const char kListFollowsEntry[] = "quorvaneListFollowsEntry";

// The list's selection on the current entry: a reader that looks into the
// list finds the entry the box shows selected there. The box itself marks
// it only while its list pops up.
void selectCurrentEntry(QComboBox* box)
{
    QItemSelectionModel* selection = box->view() ? box->view()->selectionModel() : nullptr;
    if (!selection)
        return;
    const QModelIndex current = box->model()->index(box->currentIndex(), box->modelColumn(), box->rootModelIndex());
    if (!current.isValid())
        selection->clearSelection();
    else if (!selection->isSelected(current) || selection->selectedIndexes().size() != 1)
        selection->select(current, QItemSelectionModel::ClearAndSelect);
}

void keepListOnCurrentEntry(QComboBox* box)
{
    if (box->property(kListFollowsEntry).toBool())
        return;
    box->setProperty(kListFollowsEntry, true);
    QObject::connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), box,
                     [box](int) { selectCurrentEntry(box); });
    selectCurrentEntry(box);
}

class ComboBoxAccessible : public QAccessibleWidget
{
public:
    explicit ComboBoxAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
        keepListOnCurrentEntry(box);
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            const QString entry = currentEntry(box());
            return entry.isEmpty() ? comboBoxPurpose(box()) : entry;
        }
        case QAccessible::Value:
            return currentEntry(box());
        case QAccessible::Description: {
            // Without a label to say what the box is for, its description
            // does.
            const QString own = QAccessibleWidget::text(t);
            if (comboBoxLabel(box()) || currentEntry(box()).isEmpty())
                return own;
            const QString purpose = box()->accessibleName();
            if (purpose.isEmpty() || own == purpose)
                return own;
            return own.isEmpty() ? purpose : purpose + QLatin1Char('\n') + own;
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The label wherever it stands in the window: Qt's own relations find
    // only a label beside the box.
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto related = QAccessibleWidget::relations(match);
        if (!(match & QAccessible::Label))
            return related;
        QLabel* label = comboBoxLabel(box());
        QAccessibleInterface* read = label ? QAccessible::queryAccessibleInterface(label) : nullptr;
        if (!read)
            return related;
        for (const auto& relation : qAsConst(related)) {
            if (relation.first == read && (relation.second & QAccessible::Label))
                return related;
        }
        related.append({read, QAccessible::Label});
        return related;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        state.editable = box()->isEditable();
        return state;
    }

    // The list of entries, and the line of an editable box.
    int childCount() const override { return box()->isEditable() && box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0) {
            // A box filled with its signals held said nothing of its entry.
            selectCurrentEntry(box());
            return QAccessible::queryAccessibleInterface(box()->view());
        }
        if (index == 1 && box()->isEditable() && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0, n = childCount(); i < n; ++i) {
            if (this->child(i) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} << QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        if (name == showMenuAction() || name == pressAction()) {
            if (box()->view()->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

} // namespace

QLabel* comboBoxLabel(const QComboBox* box)
{
    QLabel* label = namingLabel(box);
    if (!label && box->accessibleName().isEmpty())
        label = labelBefore(box);
    return label && !labelName(label).isEmpty() ? label : nullptr;
}

QString comboBoxPurpose(const QComboBox* box)
{
    if (QLabel* label = comboBoxLabel(box))
        return labelName(label);
    return box->accessibleName();
}

QAccessibleInterface* comboBoxAccessible(QComboBox* box)
{
    return new ComboBoxAccessible(box);
}

} // namespace veltrano::gui
