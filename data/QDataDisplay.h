#pragma once

// Texts and icons that several models show the same way.

#include <QDateTime>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace veltrano::data {

// The longest text a list cell shows of a server's text: more than the
// widest cell holds, so that a cell elides it as it would the whole text,
// while a text of megabytes is never laid out whole for a cell (on every
// paint and size measure of its row).
constexpr int kLongestCellText = 1000;

// The first `length` characters of `text` (all of a shorter one), one fewer
// where the cut would fall between the two halves of a character beyond the
// first plane.
QString textStart(const QString& text, int length);
// How many characters textStart(text, length) keeps, without a copy.
int textStartLength(const QString& text, int length);

// `text` as a cell shows it: whole up to kLongestCellText characters, else
// its start and "…". Models give it under the display role; the text itself
// stays as stored.
QString shownInCell(const QString& text);

// `parts` joined by `separator` as a cell shows it (shownInCell), without
// joining more of them than the cell shows.
QString shownInCell(const QStringList& parts, const QString& separator);

// Drops a leading IPv4-mapped IPv6 prefix "::ffff:" (any case), so that
// "::ffff:192.0.2.7" shows as "192.0.2.7"; other addresses stay as they are.
QString withoutMappedIpv4Prefix(const QString& address);

// Resource path of the flag of a country code: ":/flags/" + lower-case code +
// ".png" (also for the pseudo codes "loopback", "private", "unknown"). A code
// that names no flag image gives the path of the "unknown" flag, and so does
// one longer than kLongestFlagCode or with a character other than an ASCII
// letter or '-' (read no further than its length or that character).
QString countryFlagPath(const QString& countryCode);

// The flag as an icon; a null icon for an empty code. One icon per flag,
// made once and kept (its image decoded once); GUI thread only. What it
// keeps of the codes it is asked for is bounded by their number and by
// kLongestFlagCode: a code that cannot name a flag is not kept.
QIcon countryFlagIcon(const QString& countryCode);

// A point in time as the window shows it: in the default locale, which the
// entry point makes the language of the window's texts (never the desktop's
// locale, which QDateTime::toString follows), in the form of Qt::TextDate:
// "Mon Dec 14 10:05:00 2026", with " GMT" (and an offset "+0100") for a time
// kept in UTC or at an offset, the zone's abbreviation for one kept in a
// zone. Empty for an invalid value.
QString formatDateTime(const QDateTime& value);

// A duration in seconds as "hh:mm:ss", from one day on preceded by the day
// count and " day(s) " ("1 day(s) 01:01:01"). Not translated.
QString formatDuration(qint64 seconds);

// One cell of the connection tables of the RD Gateway and the RD Web Client,
// whose six columns are ID, user name, client address, connected on,
// duration and idle time. Display role: the ID as unsigned number, the
// address without an IPv4-mapped prefix, the start (seconds since 1970) as
// local time through formatDateTime, the durations through formatDuration.
// Decoration role: the client country's flag in the address column when a
// country code is known. ConnectionSortRole: what the tables sort by, the
// shown ID, name and address, the start and the durations as seconds, so
// that no date is built while sorting and dates and durations sort by time.
// Otherwise an invalid QVariant.
constexpr int ConnectionSortRole = Qt::UserRole + 2;
// The longest country code a flag is named by, with room to spare: a longer
// code shows the unknown flag, whatever follows its start.
constexpr int kLongestFlagCode = 16;
QVariant connectionCell(int column, int role, qint32 connectionID, const QString& userName,
                        const QString& clientAddress, const QString& clientCountryCode,
                        qint64 connectedOnSeconds, qint64 duration, qint64 idleTime);
// The title of a column of those tables (translated).
QString connectionHeaderTitle(int section);

} // namespace veltrano::data
