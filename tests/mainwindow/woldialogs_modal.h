#pragma once

// Runs a step on the next modal dialog that opens (a dialog started by the
// code under test), e.g. to fill it and press OK.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace woltest {

inline void onNextDialog(std::function<void(QDialog*)> step)
{
    QWidget* before = QApplication::activeModalWidget();
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, before, step]() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == before)
            return;
        timer->stop();
        timer->deleteLater();
        step(dialog);
    });
    timer->start();
}

} // namespace woltest
