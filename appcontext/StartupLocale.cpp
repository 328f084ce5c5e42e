#include "StartupLocale.h"

#include "ApplicationContextBaseLogBoost.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTextCodec>
#include <QTranslator>
#include <QtDebug>

#include <clocale>
#include <langinfo.h>
#include <locale>
#include <stdexcept>

namespace veltrano::kmqquorvane {

namespace {

struct Category {
    int id;
    const char* name;
};

const Category kCategories[] = {
    {LC_CTYPE, "LC_CTYPE"},       {LC_NUMERIC, "LC_NUMERIC"},   {LC_TIME, "LC_TIME"},
    {LC_COLLATE, "LC_COLLATE"},   {LC_MONETARY, "LC_MONETARY"}, {LC_MESSAGES, "LC_MESSAGES"},
#ifdef LC_IDENTIFICATION
    {LC_PAPER, "LC_PAPER"},       {LC_NAME, "LC_NAME"},         {LC_ADDRESS, "LC_ADDRESS"},
    {LC_TELEPHONE, "LC_TELEPHONE"}, {LC_MEASUREMENT, "LC_MEASUREMENT"}, {LC_IDENTIFICATION, "LC_IDENTIFICATION"},
#endif
};

// The UTF-8 flavour of the C locale, under the names C libraries give it;
// the plain C locale where there is none.
const char* const kFallbacks[] = {"C.UTF-8", "C.utf8"};

void useFallback(int category)
{
    for (const char* name : kFallbacks) {
        if (std::setlocale(category, name))
            return;
    }
    std::setlocale(category, "C");
}

bool cppLocaleUsable(const char* name)
{
    try {
        std::locale probe(name);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// The locale variables the environment sets, as "NAME=value".
QStringList localeSettings()
{
    QStringList settings;
    QStringList names{QStringLiteral("LC_ALL")};
    for (const Category& category : kCategories)
        names << QLatin1String(category.name);
    names << QStringLiteral("LANG");
    for (const QString& name : qAsConst(names)) {
        const QString value = qEnvironmentVariable(qPrintable(name));
        if (!value.isEmpty())
            settings << name + QLatin1Char('=') + value;
    }
    return settings;
}

} // namespace

QString prepareProcessLocale()
{
    QStringList replaced;
    if (!std::setlocale(LC_ALL, "")) {
        // Only the categories that name a missing locale fall back; the
        // application object's own try later fails and changes nothing.
        for (const Category& category : kCategories) {
            if (!std::setlocale(category.id, "")) {
                useFallback(category.id);
                replaced << QLatin1String(category.name);
            }
        }
    }

    if (!cppLocaleUsable("")) {
        // Boost's paths take their first locale from the environment before
        // UTF-8 is imbued into them: with LC_ALL on the fallback for that
        // moment they get one. Nothing else runs yet, so no other thread
        // reads the environment meanwhile.
        const bool hadAll = qEnvironmentVariableIsSet("LC_ALL");
        const QByteArray all = qgetenv("LC_ALL");
        const char* fallback = "C";
        for (const char* name : kFallbacks) {
            if (cppLocaleUsable(name)) {
                fallback = name;
                break;
            }
        }
        qputenv("LC_ALL", fallback);
        veltrano::common::imbueUtf8PathLocale();
        if (hadAll)
            qputenv("LC_ALL", all);
        else
            qunsetenv("LC_ALL");
        replaced << QStringLiteral("the C++ locale");
    }

    if (replaced.isEmpty())
        return QString();

    // Without any UTF-8 locale at all Qt still names files in UTF-8.
    if (qstrcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    const QString message = QStringLiteral("locale settings not available on this machine (%1): C.UTF-8 is used for %2")
                                .arg(localeSettings().join(QStringLiteral(", ")), replaced.join(QStringLiteral(", ")));
    qWarning().noquote() << message;
    return message;
}

QLocale windowLocale(const QLocale& system, const QTranslator* catalogue)
{
    if (catalogue && !catalogue->isEmpty()) {
        QString name = catalogue->language();
        if (name.isEmpty())
            name = QFileInfo(catalogue->filePath()).baseName();
        const QLocale language(name);
        return language.language() == system.language() ? system : language;
    }
    return system.language() == QLocale::English ? system : QLocale::c();
}

QLocale installTranslation(QTranslator& translator)
{
    const QLocale system = QLocale::system();
    bool installed = false;
    if (translator.load(system, QString(), QString(), QStringLiteral(":/translations/qm"))) {
        qDebug().noquote() << "loaded translation for locale " + system.name();
        installed = QCoreApplication::installTranslator(&translator);
        if (installed)
            qDebug().noquote() << "installed translation for locale " + system.name();
        else
            qWarning().noquote() << "failed to install translation for locale " + system.name();
    }
    const QLocale locale = windowLocale(system, installed ? &translator : nullptr);
    QLocale::setDefault(locale);
    return locale;
}

} // namespace veltrano::kmqquorvane
