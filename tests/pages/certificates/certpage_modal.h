#pragma once

// Answers the modal windows that the certificate tab opens, in order: each
// new modal window goes to the next scripted step; once the script is used
// up, a message box is answered with its first button (OK) and any other
// dialog is cancelled. The texts of all message boxes are kept.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>

namespace certtest {

class ModalScript : public QObject
{
public:
    using Step = std::function<void(QWidget*)>;

    ModalScript()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this]() { poll(); });
        m_timer.start();
    }

    ModalScript& then(Step step)
    {
        m_steps.append(std::move(step));
        return *this;
    }

    // A step that presses one button of a message box.
    static Step press(QMessageBox::StandardButton which)
    {
        return [which](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->button(which))
                box->button(which)->click();
            else if (auto* dialog = qobject_cast<QDialog*>(widget))
                dialog->reject();
        };
    }

    QStringList messages;
    int modalCount = 0;
    bool scriptUsedUp() const { return m_steps.isEmpty(); }

private:
    void poll()
    {
        QWidget* widget = QApplication::activeModalWidget();
        if (!widget || widget->property("certtest-seen").toBool())
            return;
        widget->setProperty("certtest-seen", true);
        ++modalCount;
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box)
            messages << box->text();
        if (!m_steps.isEmpty()) {
            m_steps.takeFirst()(widget);
            return;
        }
        if (box && !box->buttons().isEmpty())
            box->buttons().first()->click();
        else if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialog->reject();
    }

    QTimer m_timer;
    QList<Step> m_steps;
};

} // namespace certtest
