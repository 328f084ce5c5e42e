#include "installedfamily.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QObject>
#include <QSet>

namespace veltrano::gui {

namespace {

// The installed families in lower case, without their foundries, read once
// and again whenever the font database changes (a font added to the
// application). GUI thread only, as fonts are.
const QSet<QString>& installedFamilies()
{
    static QSet<QString> families;
    static bool known = false;
    static bool watched = false;
    if (!watched && qGuiApp) {
        watched = true;
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { known = false; });
    }
    if (!known) {
        known = true;
        families.clear();
        for (const QString& name : QFontDatabase().families()) {
            // "Family [Foundry]" where one family comes from more than one.
            const int foundry = name.indexOf(QLatin1String(" ["));
            families.insert((foundry < 0 ? name : name.left(foundry)).toLower());
        }
    }
    return families;
}

} // namespace

QString installedFamily(const QString& family, const QStringList& alikes)
{
    const QSet<QString>& installed = installedFamilies();
    if (installed.contains(family.toLower()))
        return family;
    for (const QString& alike : alikes) {
        if (installed.contains(alike.toLower()))
            return alike;
    }
    return QFontInfo(QGuiApplication::font()).family();
}

QStringList arialAlikes()
{
    return {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Albany AMT"),
            QStringLiteral("Albany")};
}

} // namespace veltrano::gui
