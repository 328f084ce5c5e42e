#include "QDataConversions.h"
#include "WorkerPool.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <QThread>

#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <map>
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

// Longer texts are kept by no table: what it holds stays small whatever a
// reply carries.
constexpr std::size_t kLongestTextKept = 1024;

// The texts a list conversion has converted, by their UTF-8 bytes: a fixed
// table of slots chosen by a hash of the bytes, a text replacing the one in
// its slot. Its size is fixed whatever the list holds, and a list of texts
// that never repeat costs a hash and a comparison per text.

class RepeatedTextScope::Texts {
public:
    QString text(const std::string& wire)
    {
        Slot& slot = m_slots[slotOf(wire)];
        if (slot.filled && slot.key == wire)
            return slot.text;
        slot.key.assign(wire);
        slot.text = fromWireText(wire);
        slot.filled = true;
        return slot.text;
    }

    // A list of such texts (the groups of an access control, repeated by
    // many records), the one QStringList shared by the records that repeat
    // it. Lists too long for a table are made entry by entry.
    QStringList list(const std::vector<std::string>& wire)
    {
        std::size_t bytes = 0;
        std::uint64_t h = wire.size();
        for (const std::string& entry : wire) {
            bytes += entry.size();
            h = h * 0x9e3779b97f4a7c15ULL + slotOf(entry) + 1;
        }
        if (wire.size() > kLongestListKept || bytes > kListBytesKept)
            return makeList(wire);
        ListSlot& slot = m_lists[static_cast<std::size_t>((h ^ (h >> 29)) % kListSlots)];
        if (slot.filled && slot.key == wire)
            return slot.list;
        slot.list = makeList(wire);
        slot.key = wire;
        slot.filled = true;
        return slot.list;
    }

    // Lets go of every text and list it holds: the table is used again by
    // the next list conversion on this thread. Short keys keep their
    // storage.
    void clear()
    {
        for (Slot& slot : m_slots) {
            if (!slot.filled)
                continue;
            slot.filled = false;
            slot.text = QString();
            slot.key.clear();
            if (slot.key.capacity() > kKeyCapacityKept)
                std::string().swap(slot.key);
        }
        for (ListSlot& slot : m_lists) {
            if (!slot.filled)
                continue;
            slot.filled = false;
            slot.list = QStringList();
            std::vector<std::string>().swap(slot.key);
        }
    }

private:
    static constexpr std::size_t kSlots = 256;
    static constexpr std::size_t kKeyCapacityKept = 64;
    static constexpr std::size_t kListSlots = 64;
    static constexpr std::size_t kLongestListKept = 16;
    static constexpr std::size_t kListBytesKept = 1024;

    QStringList makeList(const std::vector<std::string>& wire)
    {
        QStringList made;
        made.reserve(static_cast<int>(wire.size()));
        for (const std::string& entry : wire)
            made.append(entry.empty() || entry.size() > kLongestTextKept ? fromWireText(entry) : text(entry));
        return made;
    }

    // The slot of a text: from its length and its first and last eight
    // bytes, which tell apart the names and paths a list repeats at a small
    // part of the cost of a hash of every byte (texts alike there share a
    // slot, and take turns in it).
    static std::size_t slotOf(const std::string& wire)
    {
        const std::size_t size = wire.size();
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        if (size >= sizeof head) {
            std::memcpy(&head, wire.data(), sizeof head);
            std::memcpy(&tail, wire.data() + size - sizeof tail, sizeof tail);
        } else {
            std::memcpy(&head, wire.data(), size);
        }
        std::uint64_t h = (head ^ (tail * 0x9e3779b97f4a7c15ULL) ^ size) * 0xff51afd7ed558ccdULL;
        h ^= h >> 29;
        return static_cast<std::size_t>(h >> 32) % kSlots;
    }
    struct Slot {
        bool filled = false;
        std::string key;
        QString text;
    };
    std::array<Slot, kSlots> m_slots;
    struct ListSlot {
        bool filled = false;
        std::vector<std::string> key;
        QStringList list;
    };
    std::array<ListSlot, kListSlots> m_lists;
};

namespace {

// The scope of the list conversion running on this thread.
thread_local RepeatedTextScope* t_repeatedTextScope = nullptr;

// Tables of scopes that have ended on this thread, emptied, for the next
// scopes: a table is some 15 KB, and a list conversion in slices opens a
// scope per slice and list, on threads whose allocator would pay for such a
// block anew each time. A few are kept (as deep as conversions nest).
constexpr std::size_t kSpareTables = 4;
thread_local std::vector<std::unique_ptr<RepeatedTextScope::Texts>> t_spareTexts;

// Lists shorter than this repeat too little to pay for the table.
constexpr std::size_t kRecordsForRepeatedTexts = 8;

} // namespace

RepeatedTextScope::RepeatedTextScope(std::size_t records)
{
    if (records < kRecordsForRepeatedTexts)
        return;
    m_open = true;
    m_enclosing = t_repeatedTextScope;
    t_repeatedTextScope = this;
}

RepeatedTextScope::~RepeatedTextScope()
{
    if (!m_open)
        return;
    t_repeatedTextScope = m_enclosing;
    if (m_texts) {
        m_texts->clear();
        if (t_spareTexts.size() < kSpareTables)
            t_spareTexts.push_back(std::move(m_texts));
    }
}

RepeatedTextScope::Texts* RepeatedTextScope::current()
{
    RepeatedTextScope* scope = t_repeatedTextScope;
    if (!scope)
        return nullptr;
    if (scope->m_texts)
        return scope->m_texts.get();
    return scope->takeTexts();
}

RepeatedTextScope::Texts* RepeatedTextScope::takeTexts()
{
    // Taken at the first text asked for: a list whose records ask for none
    // (the monitoring's) does not pay for the table.
    if (!t_spareTexts.empty()) {
        m_texts = std::move(t_spareTexts.back());
        t_spareTexts.pop_back();
    } else {
        m_texts = std::make_unique<Texts>();
    }
    return m_texts.get();
}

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
    // A slice's failure is kept here and thrown on the calling thread: the
    // pool's own report would turn it into an exception of another type.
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
    std::vector<QFuture<void>> slices;
    slices.reserve(count - 1);
    for (std::size_t slice = 1; slice < count; ++slice)
        slices.push_back(QtConcurrent::run(&workerPool(), run, slice));
    run(0);
    // A slice the pool has not begun yet runs here.
    for (QFuture<void>& slice : slices)
        slice.waitForFinished();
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

RepeatedText repeatedWireText(const std::string& text)
{
    if (text.empty() || text.size() > detail::kLongestTextKept)
        return RepeatedText(fromWireText(text));
    detail::RepeatedTextScope::Texts* texts = detail::RepeatedTextScope::current();
    return RepeatedText(texts ? texts->text(text) : fromWireText(text));
}

QStringList toRepeatedQStringList(const std::vector<std::string>& list)
{
    if (list.empty())
        return QStringList();
    if (detail::RepeatedTextScope::Texts* texts = detail::RepeatedTextScope::current())
        return texts->list(list);
    QStringList result;
    result.reserve(static_cast<int>(list.size()));
    for (const std::string& entry : list)
        result.append(repeatedWireText(entry));
    return result;
}

std::vector<std::string> toStdStringVector(const QStringList& list)
{
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(list.size()));
    for (const QString& entry : list)
        result.push_back(toWireText(entry));
    return result;
}

QString sharedWireCode(const std::string& code)
{
    constexpr std::size_t longestCode = 16;
    constexpr std::size_t mostCodes = 512;
    if (code.empty() || code.size() > longestCode)
        return fromWireText(code);
    // Per thread, so that a conversion off the GUI thread needs no lock; in
    // order, so that no codes a server chooses make a lookup cost more than
    // its few comparisons (a table hashed by the standard, unseeded hash
    // could be filled with codes of one bucket).
    thread_local std::map<std::string, QString, std::less<>> codes;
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

std::int64_t toWireTime(const QDateTime& time, const std::optional<std::int64_t>& stored)
{
    if (stored && time == fromWireTime(*stored))
        return *stored;
    return toWireTime(time);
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
