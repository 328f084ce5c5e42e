#include "comboboxname.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QVariant>

namespace veltrano::gui {

namespace {

const char kNamedProperty[] = "veltranoNamedComboBox";

class NamedComboBoxAccessible : public QAccessibleWidget
{
public:
    explicit NamedComboBoxAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        auto* box = static_cast<QComboBox*>(widget());
        switch (t) {
        case QAccessible::Name:
            if (!box->accessibleName().isEmpty())
                return box->accessibleName();
            return box->currentText();
        case QAccessible::Value:
            return box->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = static_cast<QComboBox*>(widget())->view()->isVisible();
        return state;
    }
};

QAccessibleInterface* namedComboBoxFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QComboBox") || !object || !object->property(kNamedProperty).toBool())
        return nullptr;
    return new NamedComboBoxAccessible(static_cast<QComboBox*>(object));
}

} // namespace

void nameComboBox(QComboBox* box, const QString& name)
{
    static const bool installed = [] {
        QAccessible::installFactory(namedComboBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
    box->setProperty(kNamedProperty, true);
    box->setAccessibleName(name);
}

} // namespace veltrano::gui
