#pragma once

// What mainwindow_comboboxesheard needs to read the window as a screen
// reader does, over the accessibility bus and nowhere else:
//
//  - AccessibilityDesktop: an X server of its own (Xvfb) and a private
//    session bus with the accessibility bus of the desktop's at-spi2-core
//    started on it, the program pointed at them (the toolkit's bridge to
//    the bus works under X only, and joins the bus it finds as it starts).
//    start() runs before the application object exists; the processes end
//    with the object, or with the program.
//  - BusReader: the reader (comboboxesheard_reader.py, python3-pyatspi: the
//    library screen readers read the bus through), one process for the
//    program, asked one command at a time; the window's thread handles its
//    events while it waits, as the bridge answers the reader there.

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class AccessibilityDesktop
{
public:
    AccessibilityDesktop() = default;
    ~AccessibilityDesktop();
    AccessibilityDesktop(const AccessibilityDesktop&) = delete;
    AccessibilityDesktop& operator=(const AccessibilityDesktop&) = delete;

    // Empty on success, else what went wrong.
    QString start();
    void stop();

private:
    QByteArray m_base;
    pid_t m_display = -1;
    pid_t m_bus = -1;
};

class BusReader
{
public:
    BusReader() = default;
    ~BusReader();
    BusReader(const BusReader&) = delete;
    BusReader& operator=(const BusReader&) = delete;

    // Starts the reader for this process; empty on success, else why not.
    QString start();
    // The reader's answer to `command` ("combos", "events"); an answer with
    // "error" when it failed or did not answer within `seconds`.
    QJsonObject ask(const QByteArray& command, int seconds = 120);

private:
    QJsonObject readLine(int seconds);
    QProcess m_process;
    QByteArray m_pending;
};
