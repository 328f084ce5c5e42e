#pragma once

// A file the administrator picks (a certificate, a key, an icon) is read
// with a bound: only a regular file is taken (a link counts as what it
// names, so a link to a device or a pipe is refused before anything is
// read), and at most the limit plus one byte is read, so that a file larger
// than the limit, or one growing while it is read, costs no more than that.

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

namespace veltrano::gui {

class PickedFile
{
    Q_DECLARE_TR_FUNCTIONS(PickedFile)

public:
    enum Status {
        Read,           // the whole file is in the bytes
        CannotOpen,     // missing, or not to be opened for reading
        NotRegularFile, // a directory, device, pipe or socket
        TooLarge,       // more than the limit
        ReadFailed,     // an error while reading
    };

    // Reads the file at `path` into `bytes` (emptied unless Read). `reason`,
    // when given, gets a sentence for the administrator naming the file
    // (empty for Read).
    static Status read(const QString& path, qint64 limit, QByteArray& bytes, QString* reason = nullptr);
};

} // namespace veltrano::gui
