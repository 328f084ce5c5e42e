// First-click benchmark: what the administrator waits for when a side-bar
// entry is clicked for the first time after a Connect, until its page is
// painted, against a plain QTableView over a plain model holding the same
// texts, shown for the first time.
//
//   bench_firstclick [N] [runs]   (defaults: 10000, 10)
//   bench_firstclick [N] serve    seeds and serves the stand-in, prints the
//                                 command of one run (for a profiler) and
//                                 waits for its standard input to close
//
// The stand-in is seeded at scale N (seedAtScale, StandinScale.h) with N
// gateway connections and N web-client sessions besides. A page is built
// on its first show, so every run is a fresh process (this program with
// "--child"): the real window, 1280 x 800 and shown, connects, then each
// side-bar entry but the server's is clicked in turn, and then the server's
// (built and filled with the window, which shows it at the start: its first
// click comes after the other pages, so that their figures stay as they
// were). The console's clock runs from the click until the page has been
// painted (the first figure) and on until the window is quiet: a round of
// events delivers no layout request, paint, queued call or zero-time timer
// (the second figure; a fill or a second layout pass left for later shows
// here). The plain side shows the texts the page shows in plain table
// models: of each item view every row of every shown column with the header
// titles, in a QTableView at the view's place and size with the headers it
// showed, its shown columns' widths and its rows' height (the same cells
// painted); the texts of its labels, buttons, fields, group and tab titles
// in plain widgets of those kinds (labels as plain text), in the fonts it
// showed them in, laid out as a plain program would: one grid layout whose
// rows and columns are the lines the page's widgets stand on, which asks
// every widget its size hints (texts measured) and puts it at the place and
// size the page showed it (views in the same grid); its tab widgets as plain QTabWidgets with empty pages and the same
// titles (so that the pane is painted too), its plain frames (the banner's
// line) as QFrames of their style, and its pictures (the banner's logo) as
// labels showing the same image. It times those widgets, created in a window
// of the page's size that is already on screen, to the same two ends, and
// makes the remote
// calls the console's click made, with bare generated clients over a
// connection of its own made before (the page's status, for the gateway and
// the web client), queued when the views are shown so that they run in the
// round of events that paints them, as the console's tab asks when it is
// shown: both clocks run until they have answered. The texts, and the calls
// from the stand-in's journal,
// are taken by a first run, whose figures are not counted,
// so that either side can go first: the order changes from page to page and
// from run to run. Before the first click each side has painted once
// (the console its window with the server page, the plain side views over
// each page's texts in turn), so that neither pays a cold start the other
// does not: the glyphs of every page's texts and the style's cached
// pictures of its widgets are made then, not by whichever side of a click
// goes first. Each side's clock starts in its own window made the active
// one (makeActive), as the window a user clicks in is. Whatever a side
// left for later runs before the other side starts, on no clock.
//
// Prints, per page, both times and the per-pair ratio (min, median, max over
// the runs) to the first paint and to quiet, with the rows the page showed;
// the server page's click is marked as the re-show it is.
//
// Under callgrind (valgrind --tool=callgrind --instr-atstart=no, on the
// command that "serve" prints), QUORVANE_BENCH_PROFILE=<side-bar entry>
// collects that page's click only, and then its plain side only, each
// dumped on its own ("console <entry>", "plain <entry>"), so that the two
// compare by inclusive cost without the connect and the load around them;
// instrumentation holds for every thread, so the console's workers count.
//
// QUORVANE_BENCH_PAINTS=1 prints on standard error, after each side of
// each click, the paint events of every widget painted (its class, name and
// size, how many and the pixels they covered), to find a widget painted
// more than once for one click; QUORVANE_BENCH_PAINTS=2 also lists, as they
// come, each paint, move, resize, layout request and update request.
//
// QUORVANE_BENCH_SHOTS=<folder> saves a picture of the window after each
// page's click (and of each tab of the web-access page), to compare what a
// user sees between two builds, and one of the plain side's window after
// its side of each click ("plain-<entry>"); its figures are not for reading
// then.

#include "BareClient.h"
#include "ConsoleWindow.h"
#include "Painted.h"
#include "SideBySide.h"
#include "StandinScale.h"
#include "StandinServer.h"
#include "TickBench.h"
#include "gateway/GatewayStandin.h"
#include "webclient/WebClientStandin.h"

#include "Page.h"
#include "sidebar.h"
#include "PlainPage.h"
#include "tlogo.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDataStream>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QPaintEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QUORVANE_HAVE_CALLGRIND 1
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace quorvane::bench;
using namespace quorvane::standin;

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget)
        : widget_(widget)
    {
        widget->installEventFilter(this);
    }
    ~PaintCounter() override
    {
        if (widget_)
            widget_->removeEventFilter(this);
    }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            ++count_;
        return false;
    }

private:
    QPointer<QWidget> widget_;
    int count_ = 0;
};

// With QUORVANE_BENCH_PAINTS set: every paint event the GUI thread
// delivers while it lives, by widget, printed on standard error when it
// goes (class, object name, size, paint events, painted area), to find a
// widget painted more than once for one click.
class PaintTally : public QObject {
public:
    explicit PaintTally(QByteArray name)
        : name_(std::move(name))
        , on_(qEnvironmentVariableIsSet("QUORVANE_BENCH_PAINTS"))
    {
        if (on_)
            QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintTally() override
    {
        if (!on_)
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        int events = 0;
        for (const Tally& tally : tallies_)
            events += tally.events;
        std::fprintf(stderr, "paints %s: %d events, %d widgets\n", name_.constData(), events, int(tallies_.size()));
        for (const Tally& tally : tallies_)
            std::fprintf(stderr, "  %3d %8lld %s \"%s\" %dx%d\n", tally.events, tally.area, tally.className.constData(),
                         qPrintable(tally.objectName), tally.size.width(), tally.size.height());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (sequence_ && watched->isWidgetType()
            && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Paint
                || event->type() == QEvent::LayoutRequest || event->type() == QEvent::UpdateRequest)) {
            auto* widget = static_cast<QWidget*>(watched);
            std::fprintf(stderr, "    %s %s \"%s\" %d,%d %dx%d\n",
                         event->type() == QEvent::Move         ? "move"
                             : event->type() == QEvent::Resize ? "resize"
                             : event->type() == QEvent::Paint  ? "paint"
                             : event->type() == QEvent::LayoutRequest ? "layout"
                                                                      : "update",
                         widget->metaObject()->className(), qPrintable(widget->objectName()), widget->x(),
                         widget->y(), widget->width(), widget->height());
        }
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            auto found = std::find_if(tallies_.begin(), tallies_.end(),
                                      [widget](const Tally& tally) { return tally.widget == widget; });
            if (found == tallies_.end()) {
                tallies_.push_back({widget, widget->metaObject()->className(), widget->objectName(), widget->size()});
                found = tallies_.end() - 1;
            }
            ++found->events;
            const QRect painted = static_cast<QPaintEvent*>(event)->rect();
            found->area += qlonglong(painted.width()) * painted.height();
        }
        return false;
    }

private:
    struct Tally {
        const QWidget* widget;
        QByteArray className;
        QString objectName;
        QSize size;
        int events = 0;
        qlonglong area = 0;
    };
    QByteArray name_;
    const bool on_;
    const bool sequence_ = qgetenv("QUORVANE_BENCH_PAINTS") == "2";
    std::vector<Tally> tallies_;
};

// Runs events until the widget has been painted and a further round of
// events paints it no more. A paint pass runs whole within one round, so
// its children are painted too.
void untilPainted(const PaintCounter& counter)
{
    int before = 0;
    do {
        before = counter.count();
        QApplication::processEvents();
    } while (counter.count() == 0 || counter.count() != before);
}

// Runs events for a fifth of a second.
void settle()
{
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 200)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Makes `window` the active window, as the one a user clicks in is, and
// runs what that asks (a repaint in the active colours) until idle: each
// side's clock starts in its own active window. Another window shown later
// (the plain side's over the console's) would otherwise leave the first
// inactive, painting in other colours and states than the ones its
// style's pictures were cached for.
void makeActive(QWidget* window)
{
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QElapsedTimer waiting;
        waiting.start();
        while (!window->isActiveWindow() && waiting.elapsed() < allowedMs(2000))
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    runUntilIdle();
}

// Collects the cost of `work` under callgrind when `profiled`, dumped under
// `name`; runs it as it is otherwise.
template <typename Work>
void profiled(bool profiled, const QByteArray& name, Work&& work)
{
#ifdef QUORVANE_HAVE_CALLGRIND
    if (profiled) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_START_INSTRUMENTATION;
        work();
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT(name.constData());
        return;
    }
#else
    Q_UNUSED(profiled)
    Q_UNUSED(name)
#endif
    work();
}

// The window of `widget` as it stands (the plain side's window may lie
// over it on a screen without a window manager), into folder/name.png.
void saveScreen(QWidget* widget, const QString& folder, const QString& name)
{
    QApplication::processEvents();
    widget->window()->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The page just clicked; on a page of one tab widget, each of its tabs in
// turn, then its first tab again.
void saveShots(const QString& folder, const QString& name, QWidget* page)
{
    saveScreen(page, folder, name);
    auto* tabs = page->findChild<QTabWidget*>();
    if (!tabs || name != QLatin1String("WebAccess"))
        return;
    const int current = tabs->currentIndex();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        saveScreen(page, folder, name + QLatin1Char('-') + QString::number(tab));
    }
    tabs->setCurrentIndex(current);
    QApplication::processEvents();
}

// The remote calls of each page's click, by side-bar entry, as the journal
// shows them: in the file beside the texts, a line a page, its name and its
// calls separated by blanks.
using ClickCalls = QMap<QString, QStringList>;

ClickCalls readClickCalls(const QString& path)
{
    ClickCalls calls;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return calls;
    while (!file.atEnd()) {
        QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.isEmpty())
            continue;
        const QString page = fields.takeFirst();
        calls.insert(page, fields);
    }
    return calls;
}

// A run of the child: arguments host, port, logon name, password, the
// server's certificate fingerprint, the file of the pages' texts and the
// run's number. Run 0 takes the texts and writes them to the file (its
// figures are not counted), and marks each click's calls in the journal
// with a ping before and after it; the later runs read the texts and the
// calls.
int runChild(const QStringList& arguments)
{
    useOwnSettings();
    ConsoleWindow console;
    if (arguments.size() < 7
        || !console.open(arguments.at(0), arguments.at(1).toInt(), arguments.at(2), arguments.at(3))
        || !console.showConnected())
        return 1;
    const QString textsPath = arguments.at(5);
    const int run = arguments.at(6).toInt();
    const bool capture = run == 0;
    // The plain side's connection, logged on before anything is timed.
    BareClient bare(arguments.at(0).toStdString(), arguments.at(1).toInt(), arguments.at(4).toStdString());
    {
        const QStringList account = arguments.at(2).split(QLatin1Char('\\'));
        bare.connect();
        bare.logOn(account.value(1).toStdString(), account.value(0).toStdString(), arguments.at(3).toStdString());
    }
    const ClickCalls clickCalls = capture ? ClickCalls() : readClickCalls(textsPath + QStringLiteral(".calls"));
    // Each call once before anything is timed: the stand-in serves each
    // connection on a thread of its own, whose first large answer costs it
    // memory the console's connection, busy since the load, already has.
    for (const QStringList& calls : clickCalls) {
        for (const QString& call : calls)
            bare.call(call.toStdString());
    }
    ShownTexts captured;
    if (!capture) {
        QFile file(textsPath);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        QDataStream in(&file);
        in >> captured;
        if (captured.isEmpty())
            return 1;
    }

    auto* window = console.window();
    auto* bar = window->findChild<SideBar*>(QStringLiteral("m_sideBar"));
    if (!bar)
        return 1;
    const QString profile = qEnvironmentVariable("QUORVANE_BENCH_PROFILE");
    const QString shots = qEnvironmentVariable("QUORVANE_BENCH_SHOTS");

    // The plain side's window, on screen before anything is timed.
    QWidget plainWindow;
    plainWindow.resize(window->sideBarPage(0)->size());
    plainWindow.show();
    {
        const PaintCounter shown(&plainWindow);
        untilPainted(shown);
    }
    // The plain side of a page: its texts in QTableViews and plain labels,
    // until painted and quiet; they go afterwards, on no clock. Each item
    // view of the page has a plain view of its place, size, headers, column
    // widths and row height; each of the page's other texts is a plain
    // widget of the kind that showed it (a plain-text label, a button, a
    // field, a group box, a tab bar), all under one grid layout that puts
    // each at its place and size, so that the same picture is painted and
    // laid out as a plain program would. The calls
    // are queued when the views are shown, as the console's tab asks the
    // server when it is shown: they run in the round of events that paints
    // the views, and both clocks run until they have answered.
    auto plainSide = [&](const QVector<TableTexts>& tables, const QStringList& calls, bool profiling,
                         const QByteArray& name) {
        makeActive(&plainWindow);
        std::vector<std::unique_ptr<QWidget>> views;
        Settled settled;
        WorkWatch watch(&plainWindow);
        if (watch.tracing()) {
            timespec cpu{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
            std::fprintf(stderr, "plain %s (window thread's processor time %.3f ms)\n", name.constData(),
                         double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
        }
        auto makeCalls = [&] {
            for (const QString& call : calls) {
                const auto callStart = std::chrono::steady_clock::now();
                const bool made = bare.call(call.toStdString());
                if (watch.tracing())
                    std::fprintf(stderr, "  call %s: %.3f ms\n", qPrintable(call),
                                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now()
                                                                           - callStart)
                                     .count());
                if (!made) {
                    std::fprintf(stderr, "the plain side cannot make the call %s\n", qPrintable(call));
                    std::exit(3);
                }
            }
        };
        {
            const PaintTally tally(name);
            profiled(profiling, name, [&] {
                const auto start = std::chrono::steady_clock::now();
                views = showPlainPage(tables, &plainWindow);
                if (!calls.isEmpty())
                    QMetaObject::invokeMethod(&plainWindow, makeCalls, Qt::QueuedConnection);
                settled = runUntilQuiet(watch, start);
            });
        }
        // The plain side's picture beside the page's, off the clock.
        if (!shots.isEmpty() && !name.isEmpty())
            saveScreen(&plainWindow, shots, QString::fromUtf8(name).replace(QLatin1Char(' '), QLatin1Char('-')));
        views.clear();
        settle();
        return settled;
    };

    // The plain side's one-time start (its first views, their style and
    // fonts), as the console's window had with the server page; and every
    // page's texts shown once in their fonts and widgets, so that the glyphs
    // and the style's cached pictures of a page are at hand for both sides
    // of its click: otherwise the side that goes first pays for them.
    for (const QVector<TableTexts>& texts : qAsConst(captured))
        plainSide(texts, QStringList(), false, QByteArray());

    int pageIndex = 0;
    // `reshow`: the page was built and painted before its click (the server
    // page, shown at the start).
    auto click = [&](int index, QAction* entry, veltrano::gui::Page* page, bool reshow) {
        const bool profiling = entry->text() == profile;
        const bool plainFirst = !capture && (run + pageIndex) % 2 == 1;
        ++pageIndex;

        QVector<TableTexts> tables = captured.value(entry->text());
        const QStringList calls = clickCalls.value(entry->text());
        Settled plain;
        if (plainFirst)
            plain = plainSide(tables, calls, profiling, "plain " + entry->text().toUtf8());
        // The click's calls stand between two pings in the journal.
        if (capture)
            bare.call("qv:ping");

        Settled consoleSide;
        makeActive(window);
        {
            WorkWatch watch(page);
            const PaintTally tally("console " + entry->text().toUtf8());
            if (watch.tracing()) {
                timespec cpu{};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
                std::fprintf(stderr, "console %s (window thread's processor time %.3f ms)\n",
                             qPrintable(entry->text()), double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
            }
            profiled(profiling, "console " + entry->text().toUtf8(), [&] {
                const auto start = std::chrono::steady_clock::now();
                bar->selectActionAt(index);
                consoleSide = runUntilQuiet(watch, start);
            });
        }
        // What the click left for later (a late repaint of the window, a
        // timer) runs here, on no clock.
        settle();
        if (!shots.isEmpty())
            saveShots(shots, entry->text(), page);
        if (capture) {
            for (TableTexts& texts : shownTexts(page))
                tables.append(std::move(texts));
            captured.insert(entry->text(), tables);
        }

        if (!plainFirst)
            plain = plainSide(tables, calls, profiling, "plain " + entry->text().toUtf8());

        int rows = 0;
        for (const TableTexts& texts : qAsConst(tables))
            rows += texts.rows.size();
        std::printf("page %s %.3f %.3f %.3f %.3f %d %d %d\n", qPrintable(entry->text()), consoleSide.paintedMs,
                    consoleSide.quietMs, plain.paintedMs, plain.quietMs, tables.size(), rows, reshow ? 1 : 0);
        std::fflush(stdout);
    };

    const QList<QAction*> entries = bar->findChildren<QAction*>();
    for (int index = 1; index < entries.size(); ++index) {
        QAction* entry = entries.at(index);
        veltrano::gui::Page* page = window->sideBarPage(index);
        if (!entry->isVisible() || !entry->isEnabled() || !page)
            continue;
        click(index, entry, page, false);
    }
    // The server page, shown at the start, is first clicked after them all.
    if (!entries.isEmpty() && window->sideBarPage(0))
        click(0, entries.at(0), window->sideBarPage(0), true);
    if (capture) {
        bare.call("qv:ping");
        QFile file(textsPath);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QDataStream out(&file);
        out << captured;
    }
    bare.close();
    console.disconnect();
    console.shutdown();
    return 0;
}

struct PageTimes {
    SideBySideTimes painted;
    SideBySideTimes quiet;
    std::string shown;
    bool reshow = false;
};

void addPair(SideBySideTimes& times, double console, double plain)
{
    times.subject.push_back(console);
    times.baseline.push_back(plain);
    times.ratio.push_back(plain > 0 ? console / plain : 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return runChild(QApplication::arguments().mid(2));

    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const bool serve = argc > 2 && std::strcmp(argv[2], "serve") == 0;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;

    // A run that drops its connection must not end the stand-in's process
    // (the console's context does the same for its own).
    std::signal(SIGPIPE, SIG_IGN);
    StandinOptions options;
    options.admin = {"admin", "BENCH", ""};
    StandinServer server(options);
    seedAtScale(server, n);
    server.service<GatewayStandin>("gw").setConnections(sampleGatewayConnections(n));
    server.service<WebClientStandin>("wca").setSessions(sampleWebClientConnections(n));
    server.start();
    const StandinAccount account = server.adminAccount();
    const QStringList childArguments = {QStringLiteral("--child"), QString::fromStdString(server.bindAddress()),
                                        QString::number(server.port()),
                                        QString::fromStdString(account.domain + "\\" + account.user),
                                        QString::fromStdString(account.password),
                                        QString::fromStdString(server.certificateFingerprint())};

    const QTemporaryDir textsDir;
    const QString textsPath = textsDir.filePath(QStringLiteral("texts"));
    // After the first run: each click's calls, between the pings that mark
    // them, into the file beside the texts, in the order the pages were
    // clicked (the run's "page" lines).
    auto writeClickCalls = [&](const QByteArray& output) {
        QStringList pages;
        for (const QByteArray& line : output.split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 9 && fields.at(0) == "page")
                pages << QString::fromUtf8(fields.at(1));
        }
        std::vector<std::string> calls;
        for (const auto& entry : server.journal().entries())
            calls.push_back(entry.serviceMethod());
        std::vector<size_t> marks;
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i] == "qv:ping")
                marks.push_back(i);
        }
        if (pages.isEmpty() || marks.size() < size_t(pages.size()) + 1) {
            std::fprintf(stderr, "the first run's calls are not marked\n");
            return false;
        }
        marks.erase(marks.begin(), marks.end() - (pages.size() + 1));
        QFile file(textsPath + QStringLiteral(".calls"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        for (int page = 0; page < pages.size(); ++page) {
            QByteArray line = pages.at(page).toUtf8();
            for (size_t i = marks[page] + 1; i < marks[page + 1]; ++i)
                line += ' ' + QByteArray::fromStdString(calls[i]);
            file.write(line + '\n');
        }
        return true;
    };
    auto runChildProcess = [&](int run, QByteArray* output) {
        QProcess child;
        child.setStandardErrorFile(QProcess::nullDevice());
        child.start(QCoreApplication::applicationFilePath(),
                    QStringList(childArguments) << textsPath << QString::number(run));
        if (!child.waitForFinished(300000) || child.exitCode() != 0) {
            std::fprintf(stderr, "run %d failed\n", run);
            return false;
        }
        if (output)
            *output = child.readAllStandardOutput();
        return true;
    };

    if (serve) {
        // The texts first, so that the printed run has its plain side.
        QByteArray output;
        server.journal().clear();
        if (!runChildProcess(0, &output) || !writeClickCalls(output))
            return 2;
        std::printf("%s", qPrintable(QCoreApplication::applicationFilePath()));
        QStringList arguments = childArguments;
        arguments << textsPath << QStringLiteral("2");
        for (const QString& argument : qAsConst(arguments))
            std::printf(" '%s'", qPrintable(argument));
        std::printf("\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        server.stop();
        return 0;
    }

    // Page names in the side bar's order.
    std::vector<std::string> order;
    std::map<std::string, PageTimes> pages;
    // Run 0 takes the pages' texts for the plain side; it is not counted.
    for (int run = 0; run <= runs; ++run) {
        QByteArray output;
        if (run == 0)
            server.journal().clear();
        if (!runChildProcess(run, &output))
            return 2;
        if (run == 0) {
            if (!writeClickCalls(output))
                return 2;
            continue;
        }
        for (const QByteArray& line : output.split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() != 9 || fields.at(0) != "page")
                continue;
            const std::string name = fields.at(1).toStdString();
            if (!pages.count(name))
                order.push_back(name);
            PageTimes& times = pages[name];
            addPair(times.painted, fields.at(2).toDouble(), fields.at(4).toDouble());
            addPair(times.quiet, fields.at(3).toDouble(), fields.at(5).toDouble());
            times.shown = fields.at(6).toStdString() + " view(s), " + fields.at(7).toStdString() + " rows";
            times.reshow = fields.at(8) == "1";
        }
    }

    std::printf("First click on a side-bar entry until its page is painted and quiet, N = %d, %d runs (%s)\n", n,
                runs, qgetenv("QT_QPA_PLATFORM").constData());
    const ClickCalls calls = readClickCalls(textsPath + QStringLiteral(".calls"));
    for (const std::string& name : order) {
        const PageTimes& times = pages[name];
        const QStringList pageCalls = calls.value(QString::fromStdString(name));
        std::printf("%s (%s; calls on both sides: %s)%s\n", name.c_str(), times.shown.c_str(),
                    pageCalls.isEmpty() ? "none" : qPrintable(pageCalls.join(QLatin1Char(' '))),
                    times.reshow ? "\n  a re-show, not a first show: the page was built, filled and painted at "
                                   "Connect"
                                 : "");
        printSettledSideBySide("console page", "plain QTableView", {times.painted, times.quiet});
    }
    printMachineLoad();
    server.stop();
    return 0;
}
