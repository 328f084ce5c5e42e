#pragma once

// The users tab opens the rename dialog from no button, menu entry or key:
// the tests run it on the selected row as a caller inside the console would.

#include "qvumuserstab.h"

class UsersTabRename {
public:
    static void start(veltrano::gui::usermanagement::QvumUsersTab* tab) { tab->qvumStartRenameUser(); }
};
