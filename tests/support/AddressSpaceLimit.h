#pragma once

// A limit on what a test may add to its process's address space, for the
// rows that feed crafted data (icons whose text chunks inflate to gigabytes,
// pictures that claim huge sizes) to the decoders: a regression that makes
// such data cost gigabytes fails its row at once, the allocation refused,
// instead of loading the machine for a minute.
//
// No limit is set in a build with the address sanitizer: it maps its shadow
// and allocator regions as it goes, and no such limit fits it (its build
// checks the memory in its own way).

#include <QFile>
#include <QList>
#include <QString>

#include <sys/resource.h>

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QV_LIMIT_ADDRESS_SPACE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_LIMIT_ADDRESS_SPACE 0
#endif
#endif
#ifndef QV_LIMIT_ADDRESS_SPACE
#define QV_LIMIT_ADDRESS_SPACE 1
#endif

namespace addressspace {

// The address space this process has mapped, in bytes; 0 when unknown.
inline rlim_t mappedBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
    }
    return 0;
}

// Lets this process map at most `more` bytes beyond what it has mapped now
// (the soft limit); false when the limit could not be set. In a sanitized
// build it sets nothing and returns true.
inline bool limit(rlim_t more, rlimit* before = nullptr)
{
#if QV_LIMIT_ADDRESS_SPACE
    const rlim_t mapped = mappedBytes();
    rlimit current{};
    if (mapped == 0 || getrlimit(RLIMIT_AS, &current) != 0)
        return false;
    if (before)
        *before = current;
    rlimit lowered = current;
    lowered.rlim_cur =
        current.rlim_max == RLIM_INFINITY ? mapped + more : std::min(current.rlim_max, mapped + more);
    return setrlimit(RLIMIT_AS, &lowered) == 0;
#else
    (void)more;
    (void)before;
    return true;
#endif
}

// The limit of limit() while it lives; the limit before it is set again
// when it goes.
class ScopedLimit
{
public:
    explicit ScopedLimit(rlim_t more) { m_set = limit(more, &m_before); }
    ~ScopedLimit()
    {
#if QV_LIMIT_ADDRESS_SPACE
        if (m_set)
            setrlimit(RLIMIT_AS, &m_before);
#endif
    }
    ScopedLimit(const ScopedLimit&) = delete;
    ScopedLimit& operator=(const ScopedLimit&) = delete;

    // Whether the limit holds (always so in a sanitized build, which sets
    // none).
    bool isSet() const { return m_set; }

private:
    rlimit m_before{};
    bool m_set = false;
};

// Runs `work` under the limit of limit(`more`). An allocation beyond the
// limit throws std::bad_alloc, which a test function lets through to the
// test library: it ends the whole program ("Caught unhandled exception"),
// naming no row, and the functions after it never run. Here it ends `work`
// alone. The answer is the reason for the row to fail with, empty when the
// work ran through (a check of its own that failed has failed the row
// already: see QTest::currentTestFailed()). The limit is lifted before the
// reason is written.
//
//     const QString outOfRoom = addressspace::runWithin(kRoom, [&] { ... });
//     QVERIFY2(outOfRoom.isEmpty(), qPrintable(outOfRoom));
template <typename Work>
QString runWithin(rlim_t more, Work&& work)
{
    bool set = false;
    bool refused = false;
    {
        ScopedLimit limit(more);
        set = limit.isSet();
        if (set) {
            try {
                work();
            } catch (const std::bad_alloc&) {
                // Nothing allocated here: the limit still holds.
                refused = true;
            }
        }
    }
    if (!set)
        return QStringLiteral("the limit of the address space could not be set");
    if (refused)
        return QStringLiteral("out of address space: an allocation beyond the limit of %1 MB more than was "
                              "mapped at the start was refused (std::bad_alloc)")
            .arg(qulonglong(more >> 20));
    return QString();
}

} // namespace addressspace
