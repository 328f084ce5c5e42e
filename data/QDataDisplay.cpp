#include "QDataDisplay.h"

#include "KeyedHash.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTime>

#include <iterator>
#include <unordered_map>

namespace veltrano::data {

namespace {

const QString mappedIpv4Prefix = QStringLiteral("::ffff:");

// Whether a code has the form of a flag's name in any case: ASCII letters
// and '-', at most kLongestFlagCode of them. A code of any other form names
// no flag, whatever it turns into in lower case.
bool hasFlagNameForm(const QString& code)
{
    if (code.isEmpty() || code.size() > kLongestFlagCode)
        return false;
    for (const QChar c : code) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('-');
        if (!allowed)
            return false;
    }
    return true;
}

const QString unknownFlagPath = QStringLiteral(":/flags/unknown.png");

} // namespace

int textStartLength(const QString& text, int length)
{
    if (length >= text.size())
        return text.size();
    if (length <= 0)
        return 0;
    // Not between the two halves of a character.
    return text.at(length - 1).isHighSurrogate() ? length - 1 : length;
}

QString textStart(const QString& text, int length)
{
    return text.left(textStartLength(text, length));
}

QString shownInCell(const QString& text)
{
    if (text.size() <= kLongestCellText)
        return text;
    return textStart(text, kLongestCellText) + QChar(0x2026);
}

QString shownInCell(const QStringList& parts, const QString& separator)
{
    QString joined;
    for (int i = 0; i < parts.size() && joined.size() <= kLongestCellText; ++i) {
        if (i > 0)
            joined += separator;
        joined += parts.at(i).left(kLongestCellText + 1);
    }
    return shownInCell(joined);
}

QString withoutMappedIpv4Prefix(const QString& address)
{
    if (address.startsWith(mappedIpv4Prefix, Qt::CaseInsensitive))
        return address.mid(mappedIpv4Prefix.size());
    return address;
}

QString countryFlagPath(const QString& countryCode)
{
    if (hasFlagNameForm(countryCode)) {
        const QString path = QStringLiteral(":/flags/") + countryCode.toLower() + QStringLiteral(".png");
        if (QFile::exists(path))
            return path;
    }
    return unknownFlagPath;
}

QIcon countryFlagIcon(const QString& countryCode)
{
    if (countryCode.isEmpty())
        return QIcon();
    // A table asks for the flag of every shown row on every paint and every
    // size hint: each flag file becomes one icon, whose image is decoded on
    // its first paint and kept, and each code as the server sends it finds
    // that icon again without a path to build or a file to look up. Models
    // live on the GUI thread, and so do these caches. Only codes of a flag
    // name's form are kept, a copy of their few characters each, at most
    // maxCodes of them; any other code (of megabytes, say) shows the unknown
    // flag without being kept or read beyond its length. Codes a server
    // invents cannot share one bucket (a keyed hash, KeyedHash.h).
    static std::unordered_map<QString, QIcon, KeyedHash> byPath;
    static std::unordered_map<QString, QIcon, KeyedHash> byCode;
    constexpr int maxCodes = 1024;
    const auto iconAt = [](const QString& path) {
        auto icon = byPath.find(path);
        if (icon == byPath.end())
            icon = byPath.emplace(path, QIcon(path)).first;
        return icon->second;
    };
    if (!hasFlagNameForm(countryCode))
        return iconAt(unknownFlagPath);
    const auto known = byCode.find(countryCode);
    if (known != byCode.end())
        return known->second;
    const QIcon icon = iconAt(countryFlagPath(countryCode));
    if (byCode.size() >= maxCodes)
        byCode.clear();
    // A copy of its own: the code as given may share the storage of a
    // longer text.
    byCode.emplace(QString(countryCode.constData(), countryCode.size()), icon);
    return icon;
}

QString formatDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    QString text = QLocale().toString(value, QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
    switch (value.timeSpec()) {
    case Qt::LocalTime:
        break;
    case Qt::TimeZone:
        text += QLatin1Char(' ') + value.timeZoneAbbreviation();
        break;
    case Qt::UTC:
        text += QLatin1String(" GMT");
        break;
    case Qt::OffsetFromUTC: {
        const int offset = value.offsetFromUtc();
        const int minutes = qAbs(offset) / 60;
        text += QStringLiteral(" GMT%1%2%3")
                    .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                    .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                    .arg(minutes % 60, 2, 10, QLatin1Char('0'));
        break;
    }
    }
    return text;
}

QString formatDuration(qint64 seconds)
{
    constexpr qint64 secondsPerDay = 86400;
    const qint64 days = seconds / secondsPerDay;
    qint64 withinDay = seconds % secondsPerDay;
    if (withinDay < 0)
        withinDay += secondsPerDay;
    const QString clock =
        QLocale().toString(QTime(0, 0).addSecs(static_cast<int>(withinDay)), QStringLiteral("hh:mm:ss"));
    if (days == 0)
        return clock;
    return QString::number(days) + QStringLiteral(" day(s) ") + clock;
}

QVariant connectionCell(int column, int role, qint32 connectionID, const QString& userName,
                        const QString& clientAddress, const QString& clientCountryCode,
                        qint64 connectedOnSeconds, qint64 duration, qint64 idleTime)
{
    if (role == Qt::DisplayRole || role == ConnectionSortRole) {
        const bool sorting = role == ConnectionSortRole;
        switch (column) {
        case 0:
            return static_cast<uint>(connectionID);
        case 1:
            return sorting ? userName : shownInCell(userName);
        case 2:
            return sorting ? withoutMappedIpv4Prefix(clientAddress)
                           : shownInCell(withoutMappedIpv4Prefix(clientAddress));
        case 3:
            if (sorting)
                return connectedOnSeconds;
            return formatDateTime(QDateTime::fromSecsSinceEpoch(connectedOnSeconds));
        case 4:
            return sorting ? QVariant(duration) : QVariant(formatDuration(duration));
        case 5:
            return sorting ? QVariant(idleTime) : QVariant(formatDuration(idleTime));
        default:
            return QVariant();
        }
    }
    if (role == Qt::DecorationRole && column == 2 && !clientCountryCode.isEmpty())
        return countryFlagIcon(clientCountryCode);
    return QVariant();
}

QString connectionHeaderTitle(int section)
{
    static const char* const titles[] = {
        QT_TRANSLATE_NOOP("veltrano::data::ConnectionTable", "ID"),
        QT_TRANSLATE_NOOP("veltrano::data::ConnectionTable", "User Name"),
        QT_TRANSLATE_NOOP("veltrano::data::ConnectionTable", "Client IP Address"),
        QT_TRANSLATE_NOOP("veltrano::data::ConnectionTable", "Connected On"),
        QT_TRANSLATE_NOOP("veltrano::data::ConnectionTable", "Duration"),
        QT_TRANSLATE_NOOP("veltrano::data::ConnectionTable", "Idle Time"),
    };
    // Any other section is the last column's.
    const int last = static_cast<int>(std::size(titles)) - 1;
    const char* title = section >= 0 && section < last ? titles[section] : titles[last];
    return QCoreApplication::translate("veltrano::data::ConnectionTable", title);
}

} // namespace veltrano::data
