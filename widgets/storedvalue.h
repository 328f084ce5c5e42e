#pragma once

// A field filled from the server holds the stored value whole, whatever its
// checks: the checks are for what is typed. A field that holds the stored
// value it was last shown (untouched, given back by Undo or Redo, chosen or
// typed again as it was) passes its check as the fill let it pass: no
// refusal, and the value that goes back is the stored one itself, also
// where the field cannot show it as it is (seconds shown in days, a number
// beyond the field's range, a type the combo box has no entry for).
//
// A fill notes what a field shows and the stored value behind it:
//
//   showStoredValue(edit, QString::number(seconds / 86400), seconds);
//   noteStoredValue(comboBox, config.type());
//
// and the field's check asks the field:
//
//   if (!checkTyped(host().rejectedInput(), edit, label, problem)) { host().updateSaveEnabled(); return; }
//   if (const auto value = checkTypedNumber<qint32>(rejected, edit, label, text, 1, 65535, reason)) store(*value);
//
// A line edit filled with showStoredText alone (storedtext.h) holds its
// stored value while it holds the stored text.

#include "RejectedInput.h"

#include <QLineEdit>
#include <QString>
#include <QVariant>

#include <optional>

class QLabel;
class QWidget;

namespace veltrano::gui {

// Shows the stored `value` in `edit`, written as `text` (showStoredText):
// while the field holds that text, storedValue gives `value`.
void showStoredValue(QLineEdit* edit, const QString& text, const QVariant& value);

// Shows a stored number in `edit` as it is, whatever the field's range.
template <typename T>
void showStoredNumber(QLineEdit* edit, T number)
{
    showStoredValue(edit, QString::number(number), QVariant::fromValue(number));
}

// Notes what `field` shows now as the stored `value`: a line edit's text, a
// combo box's entry, the state of a check box or a checkable group box, the
// value of a date or time edit.
void noteStoredValue(QWidget* field, const QVariant& value);

// Whether `field` holds the stored value it was last shown: what was noted
// for it, or a line edit's stored text (storedtext.h).
bool holdsStoredValue(const QWidget* field);

// The stored value noted for `field` while the field holds it; invalid when
// it holds another, or none was noted.
QVariant storedValue(const QWidget* field);

// The check of what `field` holds: a `problem` (empty: none) refuses it
// (RejectedInput::reject) unless the field holds its stored value; else the
// field is accepted. True when what the field holds is to be stored.
bool checkTyped(RejectedInput& rejected, QWidget* field, QLabel* label, const QString& problem);

// A number typed into `field`, read as RejectedInput::checkNumber reads it
// and made a `T` by `convert`; a field holding its stored value gives that
// value as noted, whatever the range.
template <typename T, typename Convert>
std::optional<T> checkTypedNumber(RejectedInput& rejected, QLineEdit* field, QLabel* label, const QString& text,
                                  quint64 minimum, quint64 maximum, const QString& reason, Convert convert)
{
    const QVariant stored = storedValue(field);
    if (stored.isValid()) {
        rejected.accept(field);
        return stored.value<T>();
    }
    const std::optional<quint64> number = rejected.checkNumber(field, label, text, minimum, maximum, reason);
    if (!number)
        return std::nullopt;
    return convert(*number);
}

template <typename T>
std::optional<T> checkTypedNumber(RejectedInput& rejected, QLineEdit* field, QLabel* label, const QString& text,
                                  quint64 minimum, quint64 maximum, const QString& reason)
{
    return checkTypedNumber<T>(rejected, field, label, text, minimum, maximum, reason,
                               [](quint64 number) { return static_cast<T>(number); });
}

} // namespace veltrano::gui
