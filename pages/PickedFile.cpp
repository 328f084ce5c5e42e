/*
 * Reads a whole file into memory through a single descriptor, which a small guard closes on every
 * return. The path is opened, checked for type and size, switched back to blocking mode, then read
 * in a loop until end of file or one byte past the limit. Failures leave through one lambda that
 * empties the buffer.
 */
#include "PickedFile.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrano::gui {

namespace {

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor number twice, possibly after it was reused for
    // another file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

PickedFile::Status PickedFile::read(const QString& path, qint64 limit, QByteArray& bytes, QString* reason)
{
    bytes.clear();
    const auto fail = [&](Status status, const QString& text) {
        bytes.clear();
        if (reason)
            *reason = text;
        return status;
    };
    if (reason)
        reason->clear();
    // Keeps limit + 1 within int, the type the buffer sizes are cast to below.
    limit = qMin<qint64>(limit, INT_MAX - 1);
    if (path.isEmpty() || limit < 0)
        return fail(CannotOpen, tr("Could not open file %1!").arg(path));

    // Opened without waiting (a pipe would wait for a writer), then asked
    // what it is: the check and the reading concern the same file.
    const QByteArray native = QFile::encodeName(path);
    const FileDescriptor fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return fail(CannotOpen, tr("Could not open file %1!").arg(path));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return fail(CannotOpen, tr("Could not open file %1!").arg(path));
    if (!S_ISREG(info.st_mode))
        return fail(NotRegularFile, tr("%1 is not a regular file.").arg(path));
    if (info.st_size > limit)
        return fail(TooLarge, tr("%1 is larger than %2 bytes.").arg(path).arg(limit));
    // Non-blocking mode was needed for the open alone; if the flags cannot be read, the descriptor
    // stays as it is.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);

    // The stated size may be stale: read up to one byte beyond the limit.
    bytes.resize(int(qMin<qint64>(limit + 1, qint64(info.st_size) + 1)));
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > limit)
                break;
            // Grows only when the file outran its stated size: 101 filled bytes give 4298, capped
            // at limit + 1.
            bytes.resize(int(qMin<qint64>(limit + 1, filled * 2 + 4096)));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0) {
            // A signal interrupted the read before any data arrived, so the same read is repeated.
            if (errno == EINTR)
                continue;
            const QString error = QString::fromLocal8Bit(::strerror(errno));
            return fail(ReadFailed, tr("Could not read file %1: %2").arg(path, error));
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > limit)
        return fail(TooLarge, tr("%1 is larger than %2 bytes.").arg(path).arg(limit));
    bytes.resize(int(filled));
    return Read;
}

} // namespace veltrano::gui
