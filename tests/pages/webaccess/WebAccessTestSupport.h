#pragma once

// Acting inside the modal dialogs the web-access page opens: run a step on
// the next dialog that comes up, fill its fields, press its buttons, and
// answer the user and group picker with typed names.

#include "PickerClicks.h"
#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QMetaObject>
#include <QTextEdit>

namespace webaccesstest {

using windowtest::onNextDialog;

template <typename T = QWidget>
T* find(QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

inline void fill(QWidget* dialog, const char* field, const QString& text)
{
    find<QLineEdit>(dialog, field)->setText(text);
}

inline void click(QWidget* dialog, const char* button)
{
    find<QAbstractButton>(dialog, button)->click();
}

// The next picker gets `names` typed and OK pressed.
inline void pickNext(const QString& names)
{
    onNextDialog([names](QDialog* picker) {
        windowtest::pickTyped(picker, names);
    });
}

} // namespace webaccesstest
