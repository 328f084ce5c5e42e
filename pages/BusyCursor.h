#pragma once

// The wait cursor while a remote call blocks the window: every call is
// synchronous, so the window takes no input until the server has answered.
// Hold one around the calls only, never around a dialog or message box.
//
//   { BusyCursor busy; ok = context()->saveAll(errorText); }

#include <QCursor>
#include <QGuiApplication>

namespace veltrano::gui {

class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }

    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace veltrano::gui
