/*
 * Compares the message fields of two configurations for equality.
 */
#include "QMessageSettings.h"

namespace veltrano::data {

bool QMessageSettings::sameMessages(const QMessageSettings& o) const
{
    // The wire values kept beside the two times take no part: differing there alone still compares
    // equal.
    return m_consentEnabled == o.m_consentEnabled && m_consentMessage == o.m_consentMessage
        && m_serviceMessageEnabled == o.m_serviceMessageEnabled && m_serviceMessage == o.m_serviceMessage
        && m_serviceMessageStart == o.m_serviceMessageStart && m_serviceMessageEnd == o.m_serviceMessageEnd;
}

} // namespace veltrano::data
