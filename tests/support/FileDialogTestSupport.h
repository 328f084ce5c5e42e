#pragma once

// Answering the file dialogs the console opens (Qt's own dialog, as the
// tests run it): the path is typed into the dialog's file-name field and the
// dialog accepted, again while it stays open, so that the answer cannot miss
// whatever had the focus when the dialog came up.

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

#include "ModalGuard.h"

#include <memory>

namespace filedialogtest {

struct FileDialogAnswer {
    // What the dialog proposed when it came up: its folder and the text of
    // its file-name field.
    QString proposedDirectory;
    QString proposedName;
    // The dialog was accepted and has closed.
    bool closed = false;
    // selectedFiles() as the dialog closed.
    QStringList selected;
};

namespace detail {

// Types `path` and presses Accept; true once the dialog has closed.
inline bool typeAndAccept(QFileDialog* dialog, const QString& path)
{
    // A file picked in the list wins over the typed text: nothing is picked.
    for (auto* view : dialog->findChildren<QAbstractItemView*>()) {
        if (view->selectionModel())
            view->selectionModel()->clear();
    }
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!field)
        return false;
    {
        // Without the completion, which would pick a file for the text.
        const QSignalBlocker blocker(field);
        field->setText(path);
    }
    // QFileDialog::accept is protected; QDialog's is the same function.
    static_cast<QDialog*>(dialog)->accept();
    return !dialog->isVisible() && dialog->result() == QDialog::Accepted;
}

} // namespace detail

// Answers the next file dialog with `path` (an absolute file or folder
// path). After the call that opened the dialog, check `closed` of the
// result: the dialog is given up (rejected) after `timeoutMs`, so that a
// test never hangs on it.
inline std::shared_ptr<FileDialogAnswer> answerFileDialog(const QString& path, int timeoutMs = 10000)
{
    auto answer = std::make_shared<FileDialogAnswer>();
    auto* timer = new QTimer;
    const QDeadlineTimer deadline(timeoutMs);
    auto seen = std::make_shared<QPointer<QFileDialog>>();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, seen, path, deadline]() {
        auto finish = [timer]() {
            timer->stop();
            timer->deleteLater();
        };
        if (deadline.hasExpired()) {
            finish();
            // Whatever is modal (the dialog, or a question it asked) goes.
            for (int i = 0; i < 5; ++i) {
                auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!modal)
                    break;
                modal->reject();
            }
            return;
        }
        if (seen->isNull()) {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            *seen = dialog;
            modalguard::claim(dialog);
            answer->proposedDirectory = dialog->directory().absolutePath();
            if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                answer->proposedName = field->text();
        }
        QFileDialog* dialog = seen->data();
        if (!dialog || !dialog->isVisible()) {
            // Closed by something else: not answered.
            finish();
            return;
        }
        // Only the dialog itself is answered, not a question on top of it.
        if (QApplication::activeModalWidget() != dialog)
            return;
        if (detail::typeAndAccept(dialog, path)) {
            answer->closed = true;
            answer->selected = dialog->selectedFiles();
            finish();
        }
    });
    timer->start(5);
    return answer;
}

} // namespace filedialogtest
