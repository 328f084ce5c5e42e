#include "QDataConversions.h"

#include <limits>
#include <unordered_map>

namespace veltrano::data {

QStringList toQStringList(const std::vector<std::string>& list)
{
    QStringList result;
    result.reserve(static_cast<int>(list.size()));
    for (const std::string& entry : list)
        result.append(QString::fromStdString(entry));
    return result;
}

std::vector<std::string> toStdStringVector(const QStringList& list)
{
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(list.size()));
    for (const QString& entry : list)
        result.push_back(entry.toStdString());
    return result;
}

QString sharedWireCode(const std::string& code)
{
    constexpr std::size_t longestCode = 16;
    constexpr std::size_t mostCodes = 512;
    if (code.size() > longestCode)
        return QString::fromStdString(code);
    // Per thread, so that a conversion off the GUI thread needs no lock.
    thread_local std::unordered_map<std::string, QString> codes;
    const auto known = codes.find(code);
    if (known != codes.end())
        return known->second;
    QString text = QString::fromStdString(code);
    if (codes.size() < mostCodes)
        codes.emplace(code, text);
    return text;
}

qint64 wireTimeSeconds(std::int64_t seconds)
{
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds));
    return static_cast<qint64>(low);
}

QDateTime fromWireTime(std::int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(wireTimeSeconds(seconds));
}

std::int64_t toWireTime(const QDateTime& time)
{
    constexpr std::int64_t outOfRange = std::numeric_limits<std::uint32_t>::max();
    if (!time.isValid())
        return outOfRange;
    const qint64 seconds = time.toMSecsSinceEpoch() / 1000;
    if (seconds < 0 || seconds >= outOfRange)
        return outOfRange;
    return seconds;
}

bool equalAsPermutation(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    QStringList left = a;
    QStringList right = b;
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    return left == right;
}

} // namespace veltrano::data
