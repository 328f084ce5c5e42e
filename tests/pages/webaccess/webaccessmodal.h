#pragma once

// Acting inside the modal dialogs the web-access page opens: run a step on
// the next dialog that comes up, fill its fields, press its buttons, and
// answer the user and group picker with typed names.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include <functional>

namespace webaccesstest {

// Runs `step` once a modal dialog other than the one on top now is shown.
inline void onNextDialog(std::function<void(QDialog*)> step)
{
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, before, step]() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == before.data() || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(dialog);
    });
    timer->start();
}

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
        find<QTextEdit>(picker, "objectTextEdit")->setPlainText(names);
        QMetaObject::invokeMethod(picker, "save");
    });
}

} // namespace webaccesstest
