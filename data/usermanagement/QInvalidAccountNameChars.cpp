/*
 * Checks a name against the table of forbidden characters, stopping at the first hit; an empty
 * name passes.
 */
#include "usermanagement/QInvalidAccountNameChars.h"

namespace veltrano::user::management {

bool containsInvalidAccountNameChar(const QString& name)
{
    for (const QChar c : invalidAccountNameChars) {
        if (name.contains(c, Qt::CaseSensitive))
            return true;
    }
    return false;
}

} // namespace veltrano::user::management
