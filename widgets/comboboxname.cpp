#include "comboboxname.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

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

class ComboBoxAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ComboBoxAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return comboBoxName(box());
        case QAccessible::Value:
            return currentEntry(box());
        default:
            return QAccessibleWidget::text(t);
        }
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
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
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

    // The value is the current entry; a value a screen reader sets chooses
    // the entry of that text.
    QVariant currentValue() const override { return currentEntry(box()); }
    void setCurrentValue(const QVariant& value) override
    {
        const int index = box()->findText(value.toString());
        if (index >= 0)
            box()->setCurrentIndex(index);
    }
    QVariant maximumValue() const override { return QVariant(); }
    QVariant minimumValue() const override { return QVariant(); }
    QVariant minimumStepSize() const override { return QVariant(); }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

} // namespace

QString comboBoxName(const QComboBox* box)
{
    if (QLabel* label = namingLabel(box)) {
        const QString name = labelName(label);
        if (!name.isEmpty())
            return name;
    }
    return box->accessibleName();
}

QAccessibleInterface* comboBoxAccessible(QComboBox* box)
{
    return new ComboBoxAccessible(box);
}

} // namespace veltrano::gui
