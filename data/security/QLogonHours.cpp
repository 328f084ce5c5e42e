/*
 * Converts logon-hours rules to and from Thrift, where each weekday has its own set of named
 * fields, while the rule holds the days in an array. A table of member pointers, indexed by
 * weekday, bridges the two, so both converters are plain loops. Each time of day passes through
 * DayTime, which remembers the server's number whenever QTime cannot hold it, so that an unedited
 * rule goes back as it came.
 */
#include "security/QLogonHours.h"

#include "security_types.h"

#include <limits>

namespace veltrano::data::security {

namespace wire = ::veltrano::thrift::security;

namespace {

// Being 64 bits wide, it widens the products below, so no 32-bit count of seconds can overflow
// when multiplied.
constexpr qint64 msecsPerSecond = 1000;

// The wire fields of each weekday, Monday first.
struct DayFields {
    bool wire::LogonHours::*enabled;
    int32_t wire::LogonHours::*from;
    int32_t wire::LogonHours::*to;
    // Writing goes through the generated setters because they raise the isset flags as well;
    // reading needs only the data members.
    void (wire::LogonHours::*setEnabled)(const bool);
    void (wire::LogonHours::*setFrom)(const int32_t);
    void (wire::LogonHours::*setTo)(const int32_t);
};

#define QV_DAY_FIELDS(day)                                                                      \
    DayFields                                                                                   \
    {                                                                                           \
        &wire::LogonHours::day##Enabled, &wire::LogonHours::day##FromTime,                      \
            &wire::LogonHours::day##ToTime, &wire::LogonHours::__set_##day##Enabled,            \
            &wire::LogonHours::__set_##day##FromTime, &wire::LogonHours::__set_##day##ToTime    \
    }

// Indexed by QLogonHours::Weekday, so the order here must match that enum; swapping two rows would
// exchange the hours of those days.
const DayFields dayFields[QLogonHours::DaysPerWeek] = {
    QV_DAY_FIELDS(monday),   QV_DAY_FIELDS(tuesday), QV_DAY_FIELDS(wednesday), QV_DAY_FIELDS(thursday),
    QV_DAY_FIELDS(friday),   QV_DAY_FIELDS(saturday), QV_DAY_FIELDS(sunday),
};

#undef QV_DAY_FIELDS

// QTime counts milliseconds in an int, so the limit is 2147483 seconds: 2147484 would need
// 2147484000 ms, above the maximum of 2147483647.
bool fitsInMsecs(qint32 seconds)
{
    const qint64 msecs = seconds * msecsPerSecond;
    // -1 ms is how QTime marks a null time; whole seconds never reach it.
    return msecs >= std::numeric_limits<int>::min() && msecs <= std::numeric_limits<int>::max();
}

} // namespace

// A new rule starts with 07:00 to 18:00 on all seven days, but only Monday to Friday enabled.
// fromThrift overwrites all of this.
QLogonHours::QLogonHours()
{
    // Made at compile time: a load makes a rule for each of thousands of entries.
    constexpr QTime dayStart = QTime::fromMSecsSinceStartOfDay(7 * 3600 * 1000);
    constexpr QTime dayEnd = QTime::fromMSecsSinceStartOfDay(18 * 3600 * 1000);
    for (int day = Monday; day < DaysPerWeek; ++day) {
        Day& d = m_days[static_cast<std::size_t>(day)];
        d.enabled = day <= Friday;
        d.from.time = dayStart;
        d.to.time = dayEnd;
    }
}

// Fitting in an int does not make a value a time of day: 90000 seconds (25 hours) gives an invalid
// QTime that still holds 90000000 ms, from which timeToWire gets 90000 back.
QTime QLogonHours::timeFromWire(qint32 seconds)
{
    if (!fitsInMsecs(seconds))
        return QTime();
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(seconds * msecsPerSecond));
}

qint32 QLogonHours::timeToWire(const QTime& time)
{
    // An invalid time taken from the wire still holds its milliseconds.
    return static_cast<qint32>(time.msecsSinceStartOfDay() / msecsPerSecond);
}

void QLogonHours::DayTime::set(QTime value)
{
    // Writing back the time that was read must not lose the server's number. With 3000000 from the
    // wire the time is null and the number is kept aside; setting a null time again returns here,
    // and toWire still gives 3000000. Setting 08:00 goes on, clears the number and sends 28800.
    if (value == time)
        return;
    time = value;
    unheldWireValue.reset();
}

void QLogonHours::DayTime::fromWire(qint32 seconds)
{
    // timeFromWire, with the range looked at once: a load reads fourteen
    // times for each of thousands of rules.
    if (fitsInMsecs(seconds)) {
        time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(seconds * msecsPerSecond));
        unheldWireValue.reset();
    } else {
        // The null time is what callers see; the number beside it is what toWire sends.
        time = QTime();
        unheldWireValue = seconds;
    }
}

qint32 QLogonHours::DayTime::toWire() const
{
    return unheldWireValue ? *unheldWireValue : timeToWire(time);
}

// The days compare their kept wire values as well, so two rules that both show a null time still
// differ if the server sent 3000000 for one and 4000000 for the other.
bool QLogonHours::operator==(const QLogonHours& o) const
{
    return m_lastUpdated == o.m_lastUpdated && m_texts.same(0, o.m_texts)
        && m_disconnectAfterHours == o.m_disconnectAfterHours && m_isGroup == o.m_isGroup
        && m_logonType == o.m_logonType && m_days == o.m_days;
}

QLogonHoursPtr QLogonHours::fromThrift(const wire::LogonHours& r)
{
    auto rule = QLogonHoursPtr::create();
    rule->m_lastUpdated = r.lastUpdated;
    rule->m_texts.setWire({&r.name});
    rule->m_disconnectAfterHours = r.disconnectAfterHours;
    rule->m_isGroup = r.isGroup;
    // The wire holds a signed byte. The cast keeps its bits, so a type outside LogonType, such as
    // -1 held as 255, returns unchanged through the opposite cast in toThrift.
    rule->m_logonType = static_cast<quint8>(r.logonType);
    for (std::size_t day = 0; day < rule->m_days.size(); ++day) {
        const DayFields& f = dayFields[day];
        Day& d = rule->m_days[day];
        d.enabled = r.*f.enabled;
        d.from.fromWire(r.*f.from);
        d.to.fromWire(r.*f.to);
    }
    return rule;
}

wire::LogonHours QLogonHours::toThrift(const QLogonHoursPtr& rule)
{
    wire::LogonHours r;
    r.__set_lastUpdated(rule->m_lastUpdated);
    r.__set_name(rule->m_texts.wire(0));
    r.__set_disconnectAfterHours(rule->m_disconnectAfterHours);
    r.__set_isGroup(rule->m_isGroup);
    r.__set_logonType(static_cast<int8_t>(rule->m_logonType));
    for (std::size_t day = 0; day < rule->m_days.size(); ++day) {
        const DayFields& f = dayFields[day];
        const Day& d = rule->m_days[day];
        (r.*f.setEnabled)(d.enabled);
        (r.*f.setFrom)(d.from.toWire());
        (r.*f.setTo)(d.to.toWire());
    }
    return r;
}

QList<QLogonHoursPtr> QLogonHours::fromThriftList(const std::vector<wire::LogonHours>& list)
{
    return convertFromThriftList<QLogonHours>(list);
}

std::vector<wire::LogonHours> QLogonHours::toThriftList(const QList<QLogonHoursPtr>& list)
{
    return convertToThriftList<QLogonHours>(list);
}

} // namespace veltrano::data::security
