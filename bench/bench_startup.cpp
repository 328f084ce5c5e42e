// Start-up benchmark: the console's window against an empty QMainWindow, each
// from the start of its process until its first frame is painted.
//
//   bench_startup [runs]        (default 15; offscreen unless QT_QPA_PLATFORM is set)
//
// Each run starts two fresh processes one after the other: this program in
// its console mode (the steps of the console's main(): application object,
// translation, context, main window, show) and bench_startup_empty (a plain
// Qt program with an empty QMainWindow). Each child prints the moment its
// first frame is complete; the time counts from just before the child was
// started. Settings are read from an empty temporary folder.

#include "FirstPaint.h"
#include "SideBySide.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "mainwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace quorvane::bench;

namespace {

// As the console's main() does it, up to the event loop.
int runConsole(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);

    QTranslator translator;
    if (translator.load(QLocale(), QString(), QString(), QStringLiteral(":/translations/qm")))
        QCoreApplication::installTranslator(&translator);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, true);

    using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
    AppContextQuorvaneAdmin* context = AppContextQuorvaneAdmin::instance();
    context->setMainWindowFactory([]() { return new veltrano::gui::MainWindow(); });
    if (!context->init())
        return 1;
    new FirstFrameReporter(context->mainWindow()->widget());
    context->showMainWindow();
    return app.exec();
}

// Milliseconds from just before the child starts until its first frame.
double startUpMs(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    const long long started = monotonicNs();
    child.start(program, arguments);
    if (!child.waitForFinished(60000)) {
        std::fprintf(stderr, "%s did not finish\n", qPrintable(program));
        std::exit(2);
    }
    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("first-frame-ns ")) {
            const long long painted = line.mid(15).trimmed().toLongLong();
            return double(painted - started) / 1e6;
        }
    }
    std::fprintf(stderr, "%s reported no frame\n", qPrintable(program));
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strcmp(argv[1], "--console") == 0)
        return runConsole(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const QString self = QCoreApplication::applicationFilePath();
    const QString empty = QFileInfo(self).dir().filePath(QStringLiteral("bench_startup_empty"));
    if (!QFileInfo::exists(empty)) {
        std::fprintf(stderr, "missing %s\n", qPrintable(empty));
        return 1;
    }

    QTemporaryDir settings;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), settings.path());

    const SideBySideTimes times = runSideBySide(
        runs, 2, [&] { return startUpMs(self, {QStringLiteral("--console")}, environment); },
        [&] { return startUpMs(empty, {}, environment); });
    std::printf("start-up to the first frame (%s), %d pairs\n", qgetenv("QT_QPA_PLATFORM").constData(), runs);
    printSideBySide("console window", "empty QMainWindow", times);
    printMachineLoad();
    return 0;
}
