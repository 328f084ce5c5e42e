#pragma once

// File names for the RDP files of exported resources.

#include "KeyedHash.h"
#include "webaccess/QResourceData.h"
#include "webaccess/QServerData.h"
#include "webaccess/QStandardSettingsData.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <unordered_map>
#include <unordered_set>

namespace veltrano::gui::webaccess {

class RdpExport {
    Q_DECLARE_TR_FUNCTIONS(RdpExport)

public:
    // Why the RDP file of `resource` is not written: a value that becomes a
    // line of the file (a field of the resource, an address of its servers,
    // a standard setting) holds a line break or another control character,
    // so that it could add lines of its own. Empty when every value is plain.
    static QString lineBreakProblem(const veltrano::data::rdwebaccess::QResourceData& resource,
                                    const veltrano::data::rdwebaccess::QTerminalServerDataPtr& terminalServer,
                                    const veltrano::data::rdwebaccess::QGatewayServerDataPtr& gatewayServer,
                                    const QList<veltrano::data::rdwebaccess::QStandardSettingsDataPtr>& settings);
};

// A resource's title as a plain file name without its ending: "/" and "\"
// become "_", control and format characters (line feeds, tabs, NUL,
// U+202E, U+200B, ...), every other character that shows as nothing
// (U+115F, U+3164, ...) and the line and paragraph separators go, leading
// dots become "_", an empty title becomes "unnamed". The title comes from
// the server and may read like a path: the name never leaves the folder it
// is written to. Only as much of the title as a file name holds is read:
// past kFileNameBytes UTF-16 units a name is longer than a file name may be
// (fittingFileName cuts it), so a title of megabytes is not read to its end.
QString getFilenameNormalized(const QString& text);

// The file names an export has taken, compared ignoring case, and for each
// title's name the next number to try. The titles that make them are the
// server's: kept apart by the keyed hash (KeyedHash.h), so that no set of
// titles a server picks lands in one bucket, and a title repeated thousands
// of times does not count its numbers up from the first each time.
class RdpFileNames
{
public:
    bool contains(const QString& name) const { return m_names.count(name.toCaseFolded()) != 0; }
    void insert(const QString& name) { m_names.insert(name.toCaseFolded()); }
    void clear()
    {
        m_names.clear();
        m_next.clear();
    }
    // The first number worth trying for names of `base` (1 for a new one).
    int nextNumber(const QString& base) const;
    void setNextNumber(const QString& base, int number);

private:
    std::unordered_set<QString, veltrano::data::KeyedHash> m_names;
    std::unordered_map<QString, int, veltrano::data::KeyedHash> m_next;
};

// The file name (with ".rdp") of one resource in an export into a chosen
// directory. The name never leaves the directory: "/" and "\" become "_",
// leading dots become "_" (no ".", ".." or hidden file), an empty title
// becomes "unnamed"; control and format characters (NUL, U+202E, U+200B and
// the rest of Unicode's Cf class) and every default-ignorable code point
// (U+115F, U+3164, variation selectors, ...) are left out, so the name reads
// as it is.
// A name already in `taken` (compared ignoring case) gets a number: "title
// (2).rdp", "title (3).rdp", ...; the result is added to `taken`. A name
// longer than a file name may be (kFileNameBytes in UTF-8) is shortened
// before its suffix (fittingFileName).
QString rdpExportFileName(const QString& title, RdpFileNames& taken);

// Writes `text` into a new file of `directory` named for `title` as
// rdpExportFileName names it. The file is created new: a name that exists
// already (a file, a link, anything) is never opened, the next numbered name
// is taken instead. True with the path in `written`; otherwise false with
// the reason in `error`, and no file left behind. The name is added to
// `taken`.
bool writeNewRdpFile(const QDir& directory, const QString& title, const QByteArray& text, RdpFileNames& taken,
                     QString* written, QString* error);

// The folder an export starts in: the folder of the last export, else the
// user's documents folder (the home folder when there is none).
QString rdpExportFolder();
// Keeps `folder` as the last export folder.
void rememberRdpExportFolder(const QString& folder);

// The longest file names the file systems take, in bytes.
inline constexpr int kFileNameBytes = 255;

// base + suffix, the base cut at a character boundary so that the whole is
// at most kFileNameBytes in UTF-8; the suffix is kept whole.
QString fittingFileName(const QString& base, const QString& suffix);

} // namespace veltrano::gui::webaccess
