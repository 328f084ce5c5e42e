/*
 * Remembers, in a dynamic property of a field, the pair of what the field showed when filled and
 * the stored value behind it. The field counts as holding its stored value while it shows the same
 * again, and checkTyped() then accepts it whatever the problem.
 */
#include "storedvalue.h"

#include "storedtext.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QVariantList>
#include <QWidget>

namespace veltrano::gui {

namespace {

// What a fill noted on a field: what the field showed, and the stored value
// behind it.
constexpr char kStoredValue[] = "quorvane-stored-value";

// What `field` shows, as a fill notes it; invalid for a field of another
// kind.
QVariant shownBy(const QWidget* field)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    if (const auto* box = qobject_cast<const QComboBox*>(field))
        return box->currentIndex();
    if (const auto* button = qobject_cast<const QAbstractButton*>(field))
        return button->isChecked();
    if (const auto* group = qobject_cast<const QGroupBox*>(field))
        return group->isChecked();
    if (const auto* time = qobject_cast<const QDateTimeEdit*>(field))
        return time->dateTime();
    return QVariant();
}

} // namespace

void showStoredValue(QLineEdit* edit, const QString& text, const QVariant& value)
{
    // Shown first, because noteStoredValue() reads back what the field shows.
    showStoredText(edit, text);
    noteStoredValue(edit, value);
}

void noteStoredValue(QWidget* field, const QVariant& value)
{
    field->setProperty(kStoredValue, QVariantList{shownBy(field), value});
}

bool holdsStoredValue(const QWidget* field)
{
    const QVariant noted = field->property(kStoredValue);
    if (noted.isValid()) {
        const QVariantList note = noted.toList();
        // A field of an unknown kind notes an invalid state, which would equal itself on every
        // later comparison.
        return note.size() == 2 && note.at(0).isValid() && note.at(0) == shownBy(field);
    }
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    return edit && holdsStoredText(edit);
}

QVariant storedValue(const QWidget* field)
{
    // With 90000 seconds shown as "1" day, typing "2" gives an invalid value here, and typing "1"
    // again gives 90000, not 86400. A line edit with stored text but no note gives an invalid
    // value too.
    const QVariant noted = field->property(kStoredValue);
    if (!noted.isValid() || !holdsStoredValue(field))
        return QVariant();
    return noted.toList().at(1);
}

bool checkTyped(RejectedInput& rejected, QWidget* field, QLabel* label, const QString& problem)
{
    if (problem.isEmpty() || holdsStoredValue(field)) {
        rejected.accept(field);
        return true;
    }
    rejected.reject(field, label, problem);
    return false;
}

} // namespace veltrano::gui
