// Start-up benchmark: the console's window against a plain Qt program that
// shows the same first picture with plain widgets (bench_startup_plain,
// PlainStart.h), each from the start of its process until its first frame is
// painted. The plain program is painted without OpenGL, as the console's
// window is (Qt::AA_ForceRasterWidgets): that pair is the anchor. The same
// plain program painted with OpenGL (which sets the OpenGL driver up as the
// window is first shown) and an empty QMainWindow (bench_startup_empty, which
// measures no text and lays nothing out) are printed as references.
//
//   bench_startup [runs]        (default 15; under this session's X display, or
//                               an Xvfb of the run without one; QT_QPA_PLATFORM
//                               chooses another platform, offscreen say)
//   bench_startup --picture FILE
//                               one console start-up that writes its first
//                               picture (texts, places, fonts, side-bar
//                               entries, size) to FILE for the plain side
//   bench_startup --console --phases
//                               one console start-up, printing when each of
//                               its steps ended (since the process started),
//                               on to the connect dialog that follows the
//                               first frame
//
// The picture is taken once, by a console start-up under the same display,
// before anything is timed. Each run then starts two fresh processes one
// after the other (the sides take turns going first): this program in its
// console mode (the steps of the console's main(): application object,
// translation, context, main window, show) and the plain side. Each child
// prints the moment its first frame is complete and the processor time it
// had used by then (every thread); the time counts from just before the
// child was started. Both are printed per pair: the wall time waits on the
// X server and on a busy machine, the processor time less so. The connect
// dialog the console opens after its first frame is on neither clock.
// Settings are read from an empty temporary folder.

#include "FirstPaint.h"
#include "PlainStart.h"
#include "SideBySide.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "StartupLocale.h"
#include "mainwindow.h"
#include "sidebar.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>

#include <unistd.h>

using namespace quorvane::bench;

namespace {

// With "--console --phases", the moments each step of the start-up ends at,
// on standard error.
bool g_phases = false;
long long g_processStart = 0;

void phase(const char* name)
{
    if (g_phases)
        std::fprintf(stderr, "%8.1f ms  %s\n", double(monotonicNs() - g_processStart) / 1e6, name);
}

// When this process started, on the monotonic clock.
long long processStartNs()
{
    // Field 22 of /proc/self/stat: start time in clock ticks since boot.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return monotonicNs();
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const long long ticks = fields.size() > 19 ? fields.at(19).toLongLong() : 0;
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const long long sinceBoot = static_cast<long long>(boot.tv_sec) * 1000000000LL + boot.tv_nsec;
    return monotonicNs() - (sinceBoot - ticks * (1000000000LL / sysconf(_SC_CLK_TCK)));
}

// With "--phases": the window's first frame, then the connect dialog that
// opens by itself after it; the process ends once the dialog shows.
class PhaseReporter : public QObject
{
public:
    explicit PhaseReporter(QWidget* window)
        : QObject(window)
        , window_(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, [] { phase("first frame"); });
        } else if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched)) {
            phase(painted_ ? "connect dialog shown" : "connect dialog shown before the first frame");
            std::fflush(stderr);
            std::_Exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
    bool painted_ = false;
};

// With "--picture FILE": where the first picture goes.
QString g_pictureFile;

// The console's first picture, for the plain side: what the window showed at
// its first frame.
StartPicture takePicture(QMainWindow* window)
{
    StartPicture picture;
    picture.title = window->windowTitle();
    picture.size = window->size();
    for (QAction* action : window->menuBar()->actions()) {
        QStringList menu{action->text()};
        if (const QMenu* entries = action->menu()) {
            for (const QAction* entry : entries->actions())
                menu << (entry->isSeparator() ? QString() : entry->text());
        }
        picture.menus << menu;
    }
    QWidget* central = window->centralWidget();
    if (const auto* bar = central->findChild<SideBar*>()) {
        picture.sideBar = QRect(bar->mapTo(central, QPoint(0, 0)), bar->size());
        picture.rowHeight = bar->actionHeight();
        // The plain program's own picture of each entry.
        const QMap<QString, QString> icons{{QStringLiteral("Server"), QStringLiteral(":/icons/server.svg")},
                                           {QStringLiteral("Gateway"), QStringLiteral(":/icons/gateway.svg")},
                                           {QStringLiteral("WebAccess"), QStringLiteral(":/icons/webaccess.svg")},
                                           {QStringLiteral("Users"), QStringLiteral(":/icons/user.svg")},
                                           {QStringLiteral("Bastorin"), QStringLiteral(":/icons/bastorin.svg")},
                                           {QStringLiteral("WebClient"), QStringLiteral(":/icons/webclient.svg")}};
        for (const QAction* entry : bar->shownActions())
            picture.entries.push_back({entry->text(), icons.value(entry->text()), entry->isEnabled()});
    }
    picture.centralEnabled = central->isEnabled();
    picture.texts = shownTexts(central);
    // A tab widget's titles as shown: its hidden tabs left out (the current
    // tab first, counted among the shown ones).
    QMap<QString, QString> shownTitles;
    for (const QTabWidget* tabs : central->findChildren<QTabWidget*>()) {
        QStringList all{QString::number(tabs->currentIndex())};
        QStringList shown;
        int current = 0;
        for (int tab = 0; tab < tabs->count(); ++tab) {
            all << tabs->tabText(tab);
            if (!tabs->isTabVisible(tab))
                continue;
            if (tab < tabs->currentIndex())
                ++current;
            shown << tabs->tabText(tab);
        }
        shown.prepend(QString::number(current));
        shownTitles.insert(all.join(QLatin1Char('\n')), shown.join(QLatin1Char('\n')));
    }
    for (TableTexts& texts : picture.texts) {
        for (QString& font : texts.fonts)
            font = resolvedFont(font);
        for (int row = 0; row < texts.rows.size() && row < texts.kinds.size(); ++row) {
            if (texts.kinds.at(row) == TabWidgetKind && !texts.rows[row].isEmpty())
                texts.rows[row][0] = shownTitles.value(texts.rows[row][0], texts.rows[row][0]);
        }
    }
    return picture;
}

// As the console's main() does it, up to the event loop.
int runConsole(int argc, char** argv)
{
    g_processStart = processStartNs();
    phase("main");
    veltrano::kmqquorvane::prepareProcessLocale();
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    phase("application object");

    QTranslator translator;
    veltrano::kmqquorvane::installTranslation(translator);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, true);
    phase("translation");

    using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
    AppContextQuorvaneAdmin* context = AppContextQuorvaneAdmin::instance();
    phase("context");
    context->setMainWindowFactory([]() { return new veltrano::gui::MainWindow(); });
    if (!context->init())
        return 1;
    phase("init with the main window");
    QWidget* window = context->mainWindow()->widget();
    if (g_phases) {
        new PhaseReporter(window);
    } else if (!g_pictureFile.isEmpty()) {
        new FirstFrameReporter(window, [window] {
            if (!writeStartPicture(g_pictureFile, takePicture(static_cast<QMainWindow*>(window)))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(g_pictureFile));
                std::_Exit(2);
            }
        });
    } else {
        new FirstFrameReporter(window);
    }
    context->showMainWindow();
    phase("shown");
    return app.exec();
}

// One start-up of a child: the milliseconds from just before it was started
// until its first frame, and the processor time it had used by then; both
// negative when it reported no frame.
struct StartUp {
    double wallMs = -1;
    double cpuMs = -1;
};

StartUp oneStartUp(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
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
    StartUp startUp;
    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("first-frame-ns "))
            startUp.wallMs = double(line.mid(15).trimmed().toLongLong() - started) / 1e6;
        else if (line.startsWith("first-frame-cpu-ns "))
            startUp.cpuMs = double(line.mid(19).trimmed().toLongLong()) / 1e6;
    }
    return startUp;
}

// The same; a child that reported no frame (on a busy machine the X server
// now and then refuses a connection, and the child ends at once) is started
// again, twice at most.
StartUp startUp(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const StartUp one = oneStartUp(program, arguments, environment);
        if (one.wallMs >= 0)
            return one;
        std::fprintf(stderr, "%s reported no frame (attempt %d)\n", qPrintable(program), attempt);
    }
    std::exit(2);
}

// `runs` pairs of start-ups after two that are not counted, the side that
// goes first taking turns: the wall times and the processor times of the
// same pairs.
struct StartUpPairs {
    SideBySideTimes wall;
    SideBySideTimes cpu;
};

StartUpPairs runStartUpPairs(int runs, const std::function<StartUp()>& console, const std::function<StartUp()>& other)
{
    StartUpPairs pairs;
    const auto add = [](SideBySideTimes& times, double subject, double baseline) {
        times.subject.push_back(subject);
        times.baseline.push_back(baseline);
        times.ratio.push_back(baseline > 0 ? subject / baseline : 0);
    };
    for (int i = 0; i < 2; ++i) {
        console();
        other();
    }
    for (int i = 0; i < runs; ++i) {
        StartUp subject;
        StartUp baseline;
        if (i % 2 == 0) {
            subject = console();
            baseline = other();
        } else {
            baseline = other();
            subject = console();
        }
        add(pairs.wall, subject.wallMs, baseline.wallMs);
        add(pairs.cpu, subject.cpuMs, baseline.cpuMs);
    }
    return pairs;
}

void printStartUpPairs(const char* title, const std::string& baselineName, const StartUpPairs& pairs)
{
    std::printf("%s\n to the first frame\n", title);
    printSideBySide("console window", baselineName, pairs.wall);
    std::printf(" processor time to the first frame, every thread\n");
    printSideBySide("console window", baselineName, pairs.cpu);
}

} // namespace

// The display the children start under: the one of this session (xcb), else
// an Xvfb of this run, which `server` keeps running until it is destroyed;
// offscreen only where QT_QPA_PLATFORM asks for it, or where no X server can
// be had. Sets QT_QPA_PLATFORM (and DISPLAY) in `environment`.
void chooseDisplay(QProcessEnvironment& environment, QProcess& server)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return;
    }
    // Xvfb picks a free display and writes its number on standard output
    // once it accepts clients.
    server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1920x1080x24"),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    if (server.waitForStarted(5000)) {
        while (!number.contains('\n') && server.waitForReadyRead(10000))
            number += server.readAllStandardOutput();
    }
    number = number.trimmed();
    if (number.isEmpty()) {
        std::fprintf(stderr, "no X server to be had (Xvfb): offscreen\n");
        server.kill();
        server.waitForFinished(2000);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return;
    }
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(number));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--console") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        g_phases = argc > 2 && std::strcmp(argv[2], "--phases") == 0;
        return runConsole(argc, argv);
    }
    if (argc > 2 && std::strcmp(argv[1], "--picture") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        g_pictureFile = QString::fromLocal8Bit(argv[2]);
        return runConsole(argc, argv);
    }

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const QString self = QCoreApplication::applicationFilePath();
    const QString empty = QFileInfo(self).dir().filePath(QStringLiteral("bench_startup_empty"));
    const QString plain = QFileInfo(self).dir().filePath(QStringLiteral("bench_startup_plain"));
    for (const QString& program : {empty, plain}) {
        if (!QFileInfo::exists(program)) {
            std::fprintf(stderr, "missing %s\n", qPrintable(program));
            return 1;
        }
    }

    QTemporaryDir settings;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), settings.path());
    QProcess display;
    chooseDisplay(environment, display);

    // The console's first picture, once, under the same display.
    const QString pictureFile = settings.filePath(QStringLiteral("first-picture"));
    startUp(self, {QStringLiteral("--picture"), pictureFile}, environment);

    const auto console = [&] { return startUp(self, {QStringLiteral("--console")}, environment); };
    const StartUpPairs anchor = runStartUpPairs(
        runs, console, [&] { return startUp(plain, {pictureFile, QStringLiteral("--raster")}, environment); });
    const StartUpPairs withOpenGl =
        runStartUpPairs(runs, console, [&] { return startUp(plain, {pictureFile}, environment); });
    const StartUpPairs againstEmpty = runStartUpPairs(runs, console, [&] { return startUp(empty, {}, environment); });
    std::printf("start-up to the first frame (%s%s), %d pairs each\n",
                qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"))),
                display.state() == QProcess::Running ? ", an Xvfb of this run" : "", runs);
    printStartUpPairs("the anchor: the same picture with plain widgets, painted without OpenGL as the console's "
                      "window is",
                      "plain, without OpenGL", anchor);
    printStartUpPairs("reference: the same plain program painted with OpenGL", "plain, with OpenGL", withOpenGl);
    printStartUpPairs("reference: an empty QMainWindow", "empty QMainWindow", againstEmpty);
    printMachineLoad();
    if (display.state() == QProcess::Running) {
        display.terminate();
        if (!display.waitForFinished(5000))
            display.kill();
    }
    return 0;
}
