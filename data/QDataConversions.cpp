#include "QDataConversions.h"

#include <QThread>

#include <exception>
#include <system_error>
#include <limits>
#include <thread>
#include <unordered_map>
#include <vector>

namespace veltrano::data {

namespace detail {

namespace {

// Fewer records than this per thread cost more to hand over than to convert.
constexpr std::size_t kRecordsPerThread = 1024;
constexpr int kMaxThreads = 4;

// Set while this thread converts a slice: nested lists stay on it.
thread_local bool t_inSlice = false;

} // namespace

int conversionThreads(std::size_t size)
{
    if (t_inSlice)
        return 1;
    const std::size_t bySize = size / kRecordsPerThread;
    // Asked once: the answer is read from the system every time.
    static const int available = std::max(1, QThread::idealThreadCount());
    return static_cast<int>(std::min<std::size_t>({bySize, std::size_t(kMaxThreads), std::size_t(available)}));
}

void convertInSlices(std::size_t size, int threads, const std::function<void(std::size_t, std::size_t)>& convert)
{
    const std::size_t count = static_cast<std::size_t>(std::max(1, threads));
    auto bounds = [size, count](std::size_t slice) { return size * slice / count; };
    std::vector<std::exception_ptr> failures(count);
    auto run = [&](std::size_t slice) {
        const bool nested = t_inSlice;
        t_inSlice = true;
        try {
            convert(bounds(slice), bounds(slice + 1));
        } catch (...) {
            failures[slice] = std::current_exception();
        }
        t_inSlice = nested;
    };
    std::vector<std::thread> workers;
    workers.reserve(count - 1);
    std::vector<std::size_t> here{0};
    here.reserve(count);
    for (std::size_t slice = 1; slice < count; ++slice) {
        try {
            workers.emplace_back(run, slice);
        } catch (const std::system_error&) {
            // No thread to be had: this one converts the slice.
            here.push_back(slice);
        }
    }
    for (const std::size_t slice : here)
        run(slice);
    for (std::thread& worker : workers)
        worker.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace detail

QStringList toQStringList(const std::vector<std::string>& list)
{
    QStringList result;
    result.reserve(static_cast<int>(list.size()));
    for (const std::string& entry : list)
        result.append(fromWireText(entry));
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
    if (code.empty() || code.size() > longestCode)
        return fromWireText(code);
    // Per thread, so that a conversion off the GUI thread needs no lock.
    thread_local std::unordered_map<std::string, QString> codes;
    const auto known = codes.find(code);
    if (known != codes.end())
        return known->second;
    QString text = fromWireText(code);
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
    if (a == b)
        return true;
    QStringList left = a;
    QStringList right = b;
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    return left == right;
}

} // namespace veltrano::data
