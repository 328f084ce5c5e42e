/*
 * Turns titles that come from a server into file names and creates exported files under them. A
 * title is first reduced to a base name, then numbered and cut to the length a file name may have.
 * RdpFileNames carries the used names and the next numbers from call to call, so one export has to
 * pass the same object throughout. One path only works out a name; the other also creates the file
 * and lets the disk decide whether the name is free. The rest keeps the starting folder and finds
 * values that would add lines to an RDP file.
 */
#include "rdpexport.h"

#include "editorsupport.h"

#include "AppContextQuorvaneAdmin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <utility>
#include <unistd.h>

namespace veltrano::gui::webaccess {

namespace {

// Unicode's Default_Ignorable_Code_Point set (DerivedCoreProperties):
// characters a renderer shows as nothing, such as the Hangul fillers U+115F
// and U+3164, variation selectors and tags. Ranges, first and last.
constexpr std::pair<uint, uint> kDefaultIgnorable[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},   {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

// Relies on the ranges being sorted and not overlapping: the first range that starts above c ends
// the search. U+0041 stops at the first entry, U+200C is found in 200B to 200F.
bool isDefaultIgnorable(uint c)
{
    for (const auto& [first, last] : kDefaultIgnorable) {
        if (c < first)
            return false;
        if (c <= last)
            return true;
    }
    return false;
}

// The n-th name for a base: "base.rdp", then "base (2).rdp", ...
QString numberedRdpName(const QString& base, int n)
{
    // The number is part of the suffix, so cutting a long base never cuts the number off.
    return n < 2 ? fittingFileName(base, QStringLiteral(".rdp"))
                 : fittingFileName(base, QStringLiteral(" (%1).rdp").arg(n));
}

// How many numbered names a title may take before its export gives up.
constexpr int kMaxNumberedNames = 1000;

} // namespace

QString getFilenameNormalized(const QString& title)
{
    QString base;
    const int size = title.size();
    // The limit counts the UTF-16 units kept so far. Each takes at least one byte in UTF-8, so a
    // base of 256 units is already too long and fittingFileName cuts it.
    for (int i = 0; i < size && base.size() <= kFileNameBytes; ++i) {
        uint c = title.at(i).unicode();
        // A pair is joined before the tests below, because characters above U+FFFF, such as the
        // tags from U+E0000, are only recognised as whole code points.
        if (QChar::isHighSurrogate(c) && i + 1 < size && title.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(title.at(i), title.at(i + 1));
            ++i;
        }
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format
            || category == QChar::Separator_Line || category == QChar::Separator_Paragraph || isDefaultIgnorable(c))
            continue;
        if (c == '/' || c == '\\')
            base += QLatin1Char('_');
        else
            base += QString::fromUcs4(&c, 1);
    }
    // Runs after the filter, since dropping an invisible first character can bring a dot to the
    // front. "..a.b" becomes "__a.b"; later dots stay.
    for (int i = 0; i < base.size() && base.at(i) == QLatin1Char('.'); ++i)
        base[i] = QLatin1Char('_');
    if (base.isEmpty())
        base = QStringLiteral("unnamed");
    return base;
}

int RdpFileNames::nextNumber(const QString& base) const
{
    const auto it = m_next.find(base.toCaseFolded());
    return it == m_next.end() ? 1 : it->second;
}

void RdpFileNames::setNextNumber(const QString& base, int number)
{
    m_next[base.toCaseFolded()] = number;
}

// Works from `taken` alone and does not look at the disk. With an empty `taken`, "Mail" gives
// "Mail.rdp" and stores 2 as the next number; "mail" then gives "mail (2).rdp".
QString rdpExportFileName(const QString& title, RdpFileNames& taken)
{
    const QString base = getFilenameNormalized(title);
    int n = taken.nextNumber(base);
    QString name = numberedRdpName(base, n);
    // The next number alone is not enough: a title that itself reads "Mail (2)" may have taken
    // that name already.
    while (taken.contains(name))
        name = numberedRdpName(base, ++n);
    taken.insert(name);
    taken.setNextNumber(base, n + 1);
    return name;
}

bool writeNewRdpFile(const QDir& directory, const QString& title, const QByteArray& text, RdpFileNames& taken,
                     QString* written, QString* error)
{
    const QString base = getFilenameNormalized(title);
    // The names of the base below nextNumber are taken: a title repeated
    // starts where the last one ended.
    for (int n = taken.nextNumber(base); n <= kMaxNumberedNames; ++n) {
        const QString name = numberedRdpName(base, n);
        if (taken.contains(name)) {
            taken.setNextNumber(base, n + 1);
            continue;
        }
        const QString path = directory.filePath(name);
        // A new file only: never one that exists, never through a link.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // O_EXCL makes the test and the creation one step, so a file that appears in between also
        // ends up here. Other errors, such as a missing folder, would meet the next number too and
        // end the export of this title.
        if (fd < 0 && errno == EEXIST) {
            taken.insert(name);
            taken.setNextNumber(base, n + 1);
            continue;
        }
        if (fd < 0) {
            *error = RdpExport::tr("The file %1 could not be created: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
            return false;
        }
        // Recorded before the write, so the name counts as taken even when writing fails.
        taken.insert(name);
        taken.setNextNumber(base, n + 1);
        QFile file;
        // The QFile takes over the descriptor and closes it. flush() is part of the test because a
        // full disk may only show when Qt's buffer is written out.
        const bool done = file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)
            && file.write(text) == text.size() && file.flush();
        // Read before close(), which resets the error text.
        const QString reason = file.errorString();
        file.close();
        // Removing by path is right here because O_EXCL made sure this call created the file.
        if (!done) {
            // Nothing half written stays behind.
            QFile::remove(path);
            *error = RdpExport::tr("The file %1 could not be written: %2").arg(path, reason);
            return false;
        }
        *written = path;
        return true;
    }
    *error = RdpExport::tr("No free file name for \"%1\" in %2.").arg(base, directory.path());
    return false;
}

namespace {

const QString kExportFolderKey = QStringLiteral("webaccess/rdpExportFolder");

} // namespace

// The stored folder is checked on each call, as it may have been deleted or unmounted since the
// last export.
QString rdpExportFolder()
{
    QScopedPointer<QSettings> settings(
        veltrano::kmqquorvane::AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    const QString last = settings->value(kExportFolderKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void rememberRdpExportFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    QScopedPointer<QSettings> settings(
        veltrano::kmqquorvane::AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    // Stored as an absolute path, so that it means the same folder when the program later runs
    // from another working directory.
    settings->setValue(kExportFolderKey, QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

QString fittingFileName(const QString& base, const QString& suffix)
{
    // Counted in bytes, not characters: ".rdp" leaves 251 for the base, " (2).rdp" leaves 247.
    const int room = kFileNameBytes - suffix.toUtf8().size();
    if (base.toUtf8().size() <= room)
        return base + suffix;
    // The longest start of the base that ends between two characters as the
    // reader sees them (a letter with its accents, a surrogate pair).
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, base);
    int end = 0;
    int bytes = 0;
    // `end` is the last boundary that fits and `bytes` the size up to it. With 300 letters of two
    // bytes each and ".rdp", 125 letters (250 bytes) are kept.
    for (int next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        const int more = base.midRef(end, next - end).toUtf8().size();
        if (bytes + more > room)
            break;
        bytes += more;
        end = next;
    }
    return base.left(end) + suffix;
}

// Collects each value with the label the administrator knows it by, then reports the first bad one
// in that order.
QString RdpExport::lineBreakProblem(const veltrano::data::rdwebaccess::QResourceData& resource,
                                    const veltrano::data::rdwebaccess::QTerminalServerDataPtr& terminalServer,
                                    const veltrano::data::rdwebaccess::QGatewayServerDataPtr& gatewayServer,
                                    const QList<veltrano::data::rdwebaccess::QStandardSettingsDataPtr>& settings)
{
    QList<QPair<QString, QString>> values{
        {tr("Title"), resource.title()},
        {tr("Folder"), resource.folder()},
        {tr("Remote program"), resource.remoteApplicationProgram()},
        {tr("Command line"), resource.remoteApplicationCmdLine()},
        {tr("Working directory"), resource.shellWorkingDirectory()},
        {tr("Custom settings"), resource.customSettings()},
        {tr("Drives"), resource.drivestoredirect()},
        {tr("Devices"), resource.devicestoredirect()},
        {tr("Cameras"), resource.camerasToRedirect()},
    };
    if (terminalServer) {
        values.append({tr("Remote Desktop Server"), terminalServer->hostname()});
        values.append({tr("Remote Desktop Server (alternate address)"), terminalServer->alternateHostname()});
    }
    if (gatewayServer)
        values.append({tr("RD Gateway Server"), gatewayServer->hostname()});
    for (const auto& setting : settings) {
        if (!setting)
            continue;
        values.append({tr("Standard setting"), setting->name()});
        // The name goes into the message through simplified(), so that a line break in it does not
        // break up the message.
        values.append({tr("Standard setting \"%1\"").arg(setting->name().simplified()), setting->stringdata()});
    }
    for (const auto& value : values) {
        if (rdwebaccess::holdsControlCharacters(value.second))
            return tr("%1 holds a line break or another control character; correct it before the export.")
                .arg(value.first);
    }
    return QString();
}

} // namespace veltrano::gui::webaccess
