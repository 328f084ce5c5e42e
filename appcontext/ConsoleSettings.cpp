/*
 * Picks the application name for the console's settings by the executable's file name, so renaming
 * the program switches it to the other set.
 */
#include "ConsoleSettings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace veltrano::kmqquorvane {

bool isStandaloneConsole()
{
    // Needs an existing QCoreApplication.
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return name.compare(QLatin1String("QuorvaneAdminSA.exe"), Qt::CaseInsensitive) == 0;
}

QSettings* createConsoleSettings(QSettings::Scope scope)
{
    return new QSettings(scope, QStringLiteral("Veltrano"),
                         isStandaloneConsole() ? QStringLiteral("Quorvane-SA") : QStringLiteral("Quorvane"));
}

} // namespace veltrano::kmqquorvane
