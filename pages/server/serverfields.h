#pragma once

// Small helpers the server page's tabs share for their fields: a fill writes
// a field without running its change slot, and a field keeps the stored
// text whole whatever its form's limit for typing.

#include "storedtext.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>
#include <Qt>

namespace veltrano::gui::server {

// A check state counts as on when it is not Unchecked.
inline bool isSet(int state)
{
    return state != Qt::Unchecked;
}

inline void setCheckedQuietly(QAbstractButton* box, bool checked)
{
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

inline void setTextQuietly(QLineEdit* field, const QString& text)
{
    const QSignalBlocker blocker(field);
    showStoredText(field, text);
}

} // namespace veltrano::gui::server
