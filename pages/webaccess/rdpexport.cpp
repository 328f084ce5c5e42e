#include "rdpexport.h"

#include "editorsupport.h"

#include "AppContextQuorvaneAdmin.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

namespace veltrano::gui::webaccess {

QString getFilenameNormalized(const QString& text)
{
    QString name = text;
    name.remove(QChar(0x0a));
    name.remove(QChar(0x0d));
    name.remove(QChar(0x09));
    return name;
}

QString rdpExportFileName(const QString& title, QSet<QString>& taken)
{
    QString base = getFilenameNormalized(title);
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    base.replace(QLatin1Char('\\'), QLatin1Char('_'));
    // A NUL would cut the name short where the path meets the file system.
    base.replace(QChar(0), QLatin1Char('_'));
    for (int i = 0; i < base.size() && base.at(i) == QLatin1Char('.'); ++i)
        base[i] = QLatin1Char('_');
    if (base.isEmpty())
        base = QStringLiteral("unnamed");

    QString name = fittingFileName(base, QStringLiteral(".rdp"));
    for (int n = 2; taken.contains(name.toCaseFolded()); ++n)
        name = fittingFileName(base, QStringLiteral(" (%1).rdp").arg(n));
    taken.insert(name.toCaseFolded());
    return name;
}

namespace {

const QString kExportFolderKey = QStringLiteral("webaccess/rdpExportFolder");

} // namespace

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
    settings->setValue(kExportFolderKey, QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

QString fittingFileName(const QString& base, const QString& suffix)
{
    const int room = kFileNameBytes - suffix.toUtf8().size();
    if (base.toUtf8().size() <= room)
        return base + suffix;
    // The longest start of the base that ends between two characters as the
    // reader sees them (a letter with its accents, a surrogate pair).
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, base);
    int end = 0;
    int bytes = 0;
    for (int next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        const int more = base.midRef(end, next - end).toUtf8().size();
        if (bytes + more > room)
            break;
        bytes += more;
        end = next;
    }
    return base.left(end) + suffix;
}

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
