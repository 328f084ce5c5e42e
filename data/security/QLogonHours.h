#pragma once

// Logon-hours rules: per user or group, logon always allowed, always denied
// or allowed within set hours on each weekday.

#include "QDataKit.h"
#include "QSharedWireTexts.h"

#include <QList>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

namespace veltrano::thrift::security {
class LogonHours;
} // namespace veltrano::thrift::security

namespace veltrano::data::security {

class QLogonHours;
using QLogonHoursPtr = QSharedPointer<QLogonHours>;

class QLogonHours {
public:
    enum LogonType : quint8 {
        AlwaysAllowed = 1,
        AlwaysDenied = 2,
        CustomHours = 3, // the weekday fields hold the allowed hours
    };

    enum Weekday { Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };
    static constexpr int DaysPerWeek = 7;

private:
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;
    // The user's or group's name, kept as the wire gave it until first read
    // (a load of thousands of rules converts the names a page shows).
    QV_SHARED_WIRE_TEXT_FIELD(name, setName, m_texts, 0);
    QV_FIELD(bool, disconnectAfterHours, setDisconnectAfterHours) = false;
    QV_FIELD(bool, isGroup, setIsGroup) = false;
    QV_FIELD(quint8, logonType, setLogonType) = AlwaysAllowed;

public:
    QLogonHours();
    virtual ~QLogonHours() = default;
    QLogonHours(const QLogonHours&) = default;
    QLogonHours& operator=(const QLogonHours&) = default;

    // The weekday fields, by day.
    bool dayEnabled(Weekday day) const { return m_days[day].enabled; }
    QTime dayFromTime(Weekday day) const { return m_days[day].from.time; }
    QTime dayToTime(Weekday day) const { return m_days[day].to.time; }
    void setDayEnabled(Weekday day, bool enabled) { m_days[day].enabled = enabled; }
    void setDayFromTime(Weekday day, QTime time) { m_days[day].from.set(time); }
    void setDayToTime(Weekday day, QTime time) { m_days[day].to.set(time); }

#define QV_LOGON_HOURS_DAY(day, Day)                                                    \
    bool day##Enabled() const { return dayEnabled(Day); }                               \
    QTime day##FromTime() const { return dayFromTime(Day); }                            \
    QTime day##ToTime() const { return dayToTime(Day); }                                \
    void set##Day##Enabled(bool enabled) { setDayEnabled(Day, enabled); }               \
    void set##Day##FromTime(QTime time) { setDayFromTime(Day, time); }                  \
    void set##Day##ToTime(QTime time) { setDayToTime(Day, time); }

    QV_LOGON_HOURS_DAY(monday, Monday)
    QV_LOGON_HOURS_DAY(tuesday, Tuesday)
    QV_LOGON_HOURS_DAY(wednesday, Wednesday)
    QV_LOGON_HOURS_DAY(thursday, Thursday)
    QV_LOGON_HOURS_DAY(friday, Friday)
    QV_LOGON_HOURS_DAY(saturday, Saturday)
    QV_LOGON_HOURS_DAY(sunday, Sunday)
#undef QV_LOGON_HOURS_DAY

    // Every field equal, times to the millisecond.
    bool operator==(const QLogonHours& other) const;
    bool operator!=(const QLogonHours& other) const { return !(*this == other); }

    // Times travel as seconds since midnight. A value that is no time of day
    // (negative, or a day or more) gives an invalid time; one too large to be
    // held in milliseconds gives a null time. Either way the rule keeps the
    // server's value and sends it back unchanged until the time is set anew.
    static QTime timeFromWire(qint32 seconds);
    // Whole seconds since midnight (milliseconds truncated); 0 for a null time.
    static qint32 timeToWire(const QTime& time);

    static QLogonHoursPtr fromThrift(const ::veltrano::thrift::security::LogonHours& record);
    static ::veltrano::thrift::security::LogonHours toThrift(const QLogonHoursPtr& rule);
    static QList<QLogonHoursPtr> fromThriftList(const std::vector<::veltrano::thrift::security::LogonHours>& list);
    static std::vector<::veltrano::thrift::security::LogonHours> toThriftList(const QList<QLogonHoursPtr>& list);

private:
    // A time of a weekday, and the server's value of it where the time cannot
    // hold that value.
    struct DayTime {
        QTime time;
        std::optional<qint32> unheldWireValue;

        void set(QTime value);
        void fromWire(qint32 seconds);
        qint32 toWire() const;
        bool operator==(const DayTime& other) const
        {
            return time == other.time && unheldWireValue == other.unheldWireValue;
        }
    };

    struct Day {
        bool enabled = true;
        DayTime from;
        DayTime to;
        bool operator==(const Day& other) const
        {
            return enabled == other.enabled && from == other.from && to == other.to;
        }
    };

    std::array<Day, DaysPerWeek> m_days;
    QSharedWireTexts<1> m_texts;
};

} // namespace veltrano::data::security

Q_DECLARE_METATYPE(veltrano::data::security::QLogonHoursPtr)
