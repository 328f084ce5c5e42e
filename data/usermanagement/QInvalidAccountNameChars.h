#pragma once

// The characters that user and group names of the server's own user database
// must not contain.

#include <QChar>
#include <QString>

#include <array>

namespace veltrano::user::management {

inline constexpr std::array<QChar, 15> invalidAccountNameChars{
    QChar(u'/'), QChar(u'*'), QChar(u'@'), QChar(u':'), QChar(u'='), QChar(u'['), QChar(u']'), QChar(u'?'),
    QChar(u'|'), QChar(u'\\'), QChar(u'"'), QChar(u'<'), QChar(u'+'), QChar(u'>'), QChar(u';'),
};

// True when the name holds at least one of invalidAccountNameChars.
bool containsInvalidAccountNameChar(const QString& name);

} // namespace veltrano::user::management
