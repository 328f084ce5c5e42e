// The entry point's locale steps under the locale settings a desktop may
// pass on: names this machine never generated (the console used to abort
// before any window), one such category beside usable ones, and a German
// desktop without German texts. Each case runs the steps in a process of
// its own, as the console does, up to the application context; the process
// reports what it got.

#include "AppContextQuorvaneAdmin.h"
#include "QDataDisplay.h"
#include "StartupLocale.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextStream>
#include <QTranslator>

#include <boost/filesystem/path.hpp>

#include <clocale>
#include <langinfo.h>

namespace {

const char kProbe[] = "QUORVANE_STARTUP_PROBE";
const char kFallbackLine[] = "locale settings not available on this machine";

// A file name with letters beyond ASCII, and its UTF-8 bytes.
const wchar_t kWideName[] = L"B\u00fcro-\u65e5\u672c.rdp";
const char kUtf8Name[] = "B\xc3\xbcro-\xe6\x97\xa5\xe6\x9c\xac.rdp";

// The start-up as main() runs it, up to the application context, then what
// the process got, one "key=value" line each.
int probe(int argc, char** argv)
{
    veltrano::kmqquorvane::prepareProcessLocale();
    QApplication app(argc, argv);
    QTranslator translator;
    const QLocale window = veltrano::kmqquorvane::installTranslation(translator);
    veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();

    QTextStream out(stdout);
    out.setCodec("UTF-8");
    out << "window=" << window.name() << '\n';
    // The C library's character set: what its text functions and the
    // conversions of file names take text as.
    out << "codeset=" << nl_langinfo(CODESET) << '\n';
    out << "path=" << QByteArray::fromStdString(boost::filesystem::path(kWideName).string()).toHex() << '\n';
    out << "qtname=" << QFile::encodeName(QString::fromWCharArray(kWideName)).toHex() << '\n';
    out << "date=" << veltrano::data::formatDateTime(QDateTime(QDate(2026, 12, 14), QTime(10, 5))) << '\n';
    const QDateEdit edit(QDate(2024, 6, 15));
    out << "edit=" << edit.text() << '\n';
    return 0;
}

bool generatedHere(const QString& name)
{
    const locale_t locale = newlocale(LC_ALL_MASK, qPrintable(name), nullptr);
    if (!locale)
        return false;
    freelocale(locale);
    return true;
}

} // namespace

class StartupLocaleTest : public QObject
{
    Q_OBJECT

private slots:
    void startsUnderAnyLocaleSettings_data()
    {
        QTest::addColumn<QStringList>("settings");
        // The locales whose absence must make the start-up fall back.
        QTest::addColumn<QStringList>("needed");
        // The locale of the window's texts and dates.
        QTest::addColumn<QString>("window");

        QTest::newRow("unknown name") << QStringList{"LANG=xx_YY.UTF-8"} << QStringList{"xx_YY.UTF-8"} << "C";
        QTest::newRow("English desktop") << QStringList{"LANG=en_US.UTF-8"} << QStringList{"en_US.UTF-8"}
                                         << "en_US";
        QTest::newRow("Brazilian time beside C.UTF-8")
            << QStringList{"LANG=C.UTF-8", "LC_TIME=pt_BR.UTF-8"} << QStringList{"pt_BR.UTF-8"} << "C";
        QTest::newRow("character type alone unknown")
            << QStringList{"LANG=C.UTF-8", "LC_CTYPE=xx_YY.UTF-8"} << QStringList{"xx_YY.UTF-8"} << "C";
        QTest::newRow("French LC_ALL") << QStringList{"LC_ALL=fr_FR.UTF-8", "LANG=C.UTF-8"}
                                       << QStringList{"fr_FR.UTF-8"} << "C";
        // German texts are not finished: English texts, English dates.
        QTest::newRow("German desktop") << QStringList{"LANG=de_DE.UTF-8"} << QStringList{"de_DE.UTF-8"} << "C";
        QTest::newRow("usable") << QStringList{"LANG=C.UTF-8"} << QStringList{} << "C";
    }

    void startsUnderAnyLocaleSettings()
    {
        QFETCH(QStringList, settings);
        QFETCH(QStringList, needed);
        QFETCH(QString, window);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : environment.keys()) {
            if (name.startsWith(QLatin1String("LC_")) || name == QLatin1String("LANG")
                || name == QLatin1String("LANGUAGE"))
                environment.remove(name);
        }
        for (const QString& setting : qAsConst(settings))
            environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        environment.insert(QLatin1String(kProbe), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(process.waitForFinished(60000));
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == 0, qPrintable(errors));

        QMap<QString, QString> got;
        for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
            got.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));

        // Said once when something fell back, never when all was there.
        bool missing = false;
        for (const QString& name : qAsConst(needed))
            missing = missing || !generatedHere(name);
        QCOMPARE(errors.count(QLatin1String(kFallbackLine)), missing ? 1 : 0);

        // The C library reads and writes text as UTF-8, whatever fell back.
        QCOMPARE(got.value("codeset"), QStringLiteral("UTF-8"));
        // File names stay UTF-8 in Boost's paths and in Qt's.
        QCOMPARE(got.value("path"), QString::fromLatin1(QByteArray(kUtf8Name).toHex()));
        QCOMPARE(got.value("qtname"), QString::fromLatin1(QByteArray(kUtf8Name).toHex()));

        // Dates in the window's language, whatever the desktop's.
        QCOMPARE(got.value("window"), window);
        QCOMPARE(got.value("date"), QStringLiteral("Mon Dec 14 10:05:00 2026"));
        QCOMPARE(got.value("edit"), QLocale(window).toString(QDate(2024, 6, 15), QLocale::ShortFormat));
    }

    // The language of the window's dates from the catalogue in use.
    void windowLocaleFollowsTheCatalogue_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("catalogue"); // empty: none installed
        QTest::addColumn<QString>("window");
        QTest::newRow("German desktop, German catalogue without texts") << "de_DE" << "de" << "C";
        QTest::newRow("German desktop, no catalogue") << "de_AT" << "" << "C";
        QTest::newRow("British desktop keeps its formats") << "en_GB" << "en" << "en_GB";
        QTest::newRow("unknown desktop") << "C" << "" << "C";
    }

    void windowLocaleFollowsTheCatalogue()
    {
        QFETCH(QString, system);
        QFETCH(QString, catalogue);
        QFETCH(QString, window);
        QTranslator translator;
        if (!catalogue.isEmpty())
            QVERIFY(translator.load(catalogue, QStringLiteral(":/translations/qm")));
        const QLocale locale =
            veltrano::kmqquorvane::windowLocale(QLocale(system), catalogue.isEmpty() ? nullptr : &translator);
        QCOMPARE(locale.name(), window);
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kProbe))
        return probe(argc, argv);
    QCoreApplication app(argc, argv);
    StartupLocaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startuplocale.moc"
