#pragma once

// Helpers of the resource tests: the shared page-test helpers (a step on
// the next modal dialog, widgets by object name) and a recorder of the
// message boxes that leaves every other dialog alone.

#include "PageTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QWidget>


namespace resourcetest {

using windowtest::child;
using windowtest::whenModal;

// Answers the message boxes that come up while it lives (No where offered,
// else OK) and keeps their texts; leaves every other dialog alone.
class BoxRecorder : public QObject
{
public:
    BoxRecorder()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this]() { poll(); });
        m_timer.start();
    }

    QStringList texts;

private:
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->property("resourcetest-recorded").toBool())
            return;
        box->setProperty("resourcetest-recorded", true);
        texts.append(box->text());
        QAbstractButton* button = box->button(QMessageBox::No);
        if (!button)
            button = box->button(QMessageBox::Ok);
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().first();
        if (button)
            button->click();
        else
            box->reject();
    }

    QTimer m_timer;
};

} // namespace resourcetest
