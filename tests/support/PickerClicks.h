#pragma once

// A user picker filled as the administrator fills it: the names typed, Check
// Name pressed, then OK (which checks them once more) where the check left
// it on. A picker the check closed (the session ended) or left with OK off
// stays as it is; the caller closes a picker still open.

#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QTextEdit>

namespace windowtest {

inline void pickTyped(QDialog* picker, const QString& typed)
{
    picker->findChild<QTextEdit*>(QStringLiteral("objectTextEdit"))->setPlainText(typed);
    picker->findChild<QPushButton*>(QStringLiteral("checkName"))->click();
    auto* ok = picker->findChild<QPushButton*>(QStringLiteral("oKButton"));
    if (picker->isVisible() && ok->isEnabled())
        ok->click();
}

} // namespace windowtest
