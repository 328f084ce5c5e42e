#pragma once

// The server's own accounts of its user database, which cannot be deleted.

#include <QtGlobal>

namespace veltrano::gui::usermanagement {

// Ids 0 to 999 (taken as unsigned, so no negative id) belong to the
// server's own accounts.
inline bool isProtectedAccount(qint32 id)
{
    return static_cast<quint32>(id) <= 999u;
}

} // namespace veltrano::gui::usermanagement
