#include "fieldtabkeys.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QVariant>

namespace veltrano::gui {

namespace {

// Before the field sees Tab (Shift+Tab), its last (first) part is made the
// current one: the field then hands the key on to the next (previous)
// field, as it does from its last (first) part.
class TabLeaves : public QObject
{
public:
    explicit TabLeaves(QDateTimeEdit* field)
        : QObject(field)
        , m_field(field)
    {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_field || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Tab belongs to the tab widgets around the field.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        const bool backward = key->key() == Qt::Key_Backtab
            || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if ((forward || backward) && m_field->sectionCount() > 0)
            m_field->setCurrentSectionIndex(forward ? m_field->sectionCount() - 1 : 0);
        return false;
    }

private:
    QDateTimeEdit* m_field;
};

} // namespace

void tabLeavesField(QDateTimeEdit* field)
{
    if (!field || field->property("veltranoTabLeavesField").toBool())
        return;
    field->setProperty("veltranoTabLeavesField", true);
    new TabLeaves(field);
}

} // namespace veltrano::gui
