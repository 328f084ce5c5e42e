#pragma once

// The window's Server > Connect entry, as the connect tests press it.

#include "WindowTestSupport.h"

#include <QAction>

namespace windowtest {

inline QAction* connectAction(WindowSession& session)
{
    return menuEntry(session.window(), "connectAction");
}

} // namespace windowtest
