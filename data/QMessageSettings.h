#pragma once

// The logon (consent) and system (service) messages that both the RD
// Gateway's configuration and the RD Web Client's carry: the logon
// message's switch and text, the system message's switch, text and period.
// Both wire records name these fields alike, but for the logon message's
// switch; both value classes derive from this one, which holds the fields,
// gives them their accessors, compares them and converts them to and from
// the record. The message tabs the two pages share edit a configuration
// through it.

#include "QDataConversions.h"
#include "QValueField.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace veltrano::data {

class QMessageSettings {
    QV_FIELD(bool, consentEnabled, setConsentEnabled) = false;
    QV_FIELD(QString, consentMessage, setConsentMessage);
    QV_FIELD(bool, serviceMessageEnabled, setServiceMessageEnabled) = false;
    QV_FIELD(QString, serviceMessage, setServiceMessage);
    QV_FIELD(QDateTime, serviceMessageStart, setServiceMessageStart) = QDateTime::currentDateTime();
    // The wire's value as read, sent back while the time is unchanged (toWireTime).
    std::optional<std::int64_t> m_serviceMessageStartWire;
    QV_FIELD(QDateTime, serviceMessageEnd, setServiceMessageEnd) = m_serviceMessageStart.addSecs(86400);
    // The wire's value as read, sent back while the time is unchanged (toWireTime).
    std::optional<std::int64_t> m_serviceMessageEndWire;

protected:
    // Only as the part of a configuration: never made, copied or deleted on
    // its own.
    QMessageSettings() = default;
    QMessageSettings(const QMessageSettings&) = default;
    QMessageSettings& operator=(const QMessageSettings&) = default;
    ~QMessageSettings() = default;

    // Every field; times compare as points in time.
    bool sameMessages(const QMessageSettings& other) const;

    // From the record, whose field `consentSwitch` is the logon message's
    // switch.
    template <typename Record>
    void readMessages(const Record& record, bool Record::*consentSwitch)
    {
        m_consentEnabled = record.*consentSwitch;
        m_consentMessage = fromWireText(record.consentMessage);
        m_serviceMessageEnabled = record.serviceMessageEnabled;
        m_serviceMessage = fromWireText(record.serviceMessage);
        m_serviceMessageStart = fromWireTime(record.serviceMessageStart);
        m_serviceMessageStartWire = record.serviceMessageStart;
        m_serviceMessageEnd = fromWireTime(record.serviceMessageEnd);
        m_serviceMessageEndWire = record.serviceMessageEnd;
    }

    // Into the record, whose setter `setConsentSwitch` sets the logon
    // message's switch.
    template <typename Record>
    void writeMessages(Record& record, void (Record::*setConsentSwitch)(bool)) const
    {
        (record.*setConsentSwitch)(m_consentEnabled);
        record.__set_consentMessage(toWireText(m_consentMessage));
        record.__set_serviceMessageEnabled(m_serviceMessageEnabled);
        record.__set_serviceMessage(toWireText(m_serviceMessage));
        record.__set_serviceMessageStart(toWireTime(m_serviceMessageStart, m_serviceMessageStartWire));
        record.__set_serviceMessageEnd(toWireTime(m_serviceMessageEnd, m_serviceMessageEndWire));
    }
};

} // namespace veltrano::data
