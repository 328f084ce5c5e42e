#include "rdpexport.h"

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

    const QString extension = QStringLiteral(".rdp");
    QString name = base + extension;
    for (int n = 2; taken.contains(name.toCaseFolded()); ++n)
        name = QStringLiteral("%1 (%2)%3").arg(base, QString::number(n), extension);
    taken.insert(name.toCaseFolded());
    return name;
}

} // namespace veltrano::gui::webaccess
