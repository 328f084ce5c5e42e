#pragma once

// The window's Server > Connect entry, as the connect tests press it.

#include "WindowTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace windowtest {

inline QAction* connectAction(WindowSession& session)
{
    for (QAction* menu : session.widget<QMenuBar>("m_menuBar")->actions()) {
        for (QAction* action : menu->menu()->actions()) {
            if (action->text() == QLatin1String("&Connect"))
                return action;
        }
    }
    qFatal("no Connect action");
    return nullptr;
}

} // namespace windowtest
