// First-click benchmark: what the administrator waits for when a side-bar
// entry is clicked for the first time after a Connect, until its page is
// painted, against a plain program that shows the same texts in plain
// widgets, showing that page for the first time.
//
//   bench_firstclick [N] [runs]   (defaults: 10000, 10)
//   bench_firstclick [N] serve    seeds and serves the stand-in, prints the
//                                 commands of one run of each side (the
//                                 console's, then the plain one's; for a
//                                 profiler) and waits for its standard
//                                 input to close
//
// The stand-in is seeded at scale N (seedAtScale, StandinScale.h) with N
// gateway connections and N web-client sessions besides. A page is built
// on its first show, so every run is a fresh process of each side (this
// program with "--child" and with "--plain"), the sides taking turns going
// first from run to run; neither process holds anything of the other, so
// that each runs its pages' code as cold as a program of its own would: the
// glyphs of a page's texts and the style's cached pictures of its widgets
// are made by the side's own click.
//
// The console's run: the real window, 1280 x 800 and shown, connects (its
// server page built, filled and painted), then each side-bar entry but the
// server's is clicked in turn, and then the server's (built and filled with
// the window, which shows it at the start: its first click comes after the
// other pages, so that their figures stay as they were). Its clock runs
// from the click until the page has been painted (the first figure) and on
// until the window is quiet: a round of events delivers no layout request,
// paint, queued call or zero-time timer (the second figure; a fill or a
// second layout pass left for later shows here).
//
// The plain run, in the console's application style, shows the texts each
// page showed, in the same order, in a window of the page's size already on
// screen that first showed the server page's texts, as the console's window
// did at the start (PlainPage.h): of each item view every row of every
// shown column with the header titles, in a QTableView at the view's place
// and size with the headers it showed, its shown columns' widths and its
// rows' height (the same cells painted); the texts of its labels, buttons,
// fields, group and tab titles in plain widgets of those kinds (labels as
// plain text, of the same alignment, wrapping where the page's wrapped), in
// the fonts it showed them in, laid out as a plain program would: one grid
// layout whose rows and columns are the lines the page's widgets stand on,
// which asks every widget its size hints (texts measured) and puts it at
// the place and size the page showed it; its tab widgets as plain
// QTabWidgets with the same titles, what stood in the shown tab in that
// tab's page under a grid of its own; its plain frames (the banner's line)
// as QFrames of their style, and its pictures (the banner's logo) as labels
// showing the same image. The requests to be polished its new widgets
// posted are answered before the page is shown, as a program that made its
// pages at the start answered them long before. It times those widgets to
// the same two ends, and makes the remote calls the console's click made,
// with bare generated clients over a connection of its own that made each
// of them once before (the page's status, for the gateway and the web
// client), queued when the views are shown so that they run in the round of
// events that paints them, as the console's tab asks when it is shown: both
// clocks run until they have answered. The texts, and the calls from the
// stand-in's journal, are taken by a first console run, whose figures are
// not counted. Each side's clock starts in its window made the active one
// (makeActive), as the window a user clicks in is. Whatever a side left for
// later runs before its next click, on no clock.
//
// Prints, per page, both times and the per-pair ratio (min, median, max over
// the runs) to the first paint and to quiet, with the rows the page showed;
// the server page's click is marked as the re-show it is.
//
// Under callgrind (valgrind --tool=callgrind --instr-atstart=no, on a
// command that "serve" prints), QUORVANE_BENCH_PROFILE=<side-bar entry>
// collects that page's click only (QUORVANE_BENCH_PROFILE='*': every
// click, each dumped on its own), dumped as "console <entry>" or "plain
// <entry>", so that the two sides compare by inclusive cost without the
// connect and the load around them; instrumentation holds for every thread,
// so the console's workers count.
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
#include "readablestyle.h"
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

// What the console's first run took for the plain side: each page's texts
// by side-bar entry, the entries in the order they were clicked, the entry
// of the page the window showed at the start, and the pages' size.
struct CapturedPages {
    ShownTexts texts;
    QStringList order;
    QString startPage;
    QSize size;
};

bool writeCapturedPages(const QString& path, const CapturedPages& pages)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out << pages.texts << pages.order << pages.startPage << pages.size;
    return out.status() == QDataStream::Ok;
}

bool readCapturedPages(const QString& path, CapturedPages& pages)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in >> pages.texts >> pages.order >> pages.startPage >> pages.size;
    return in.status() == QDataStream::Ok && !pages.texts.isEmpty() && !pages.order.isEmpty();
}

// Whether QUORVANE_BENCH_PROFILE asks for the click on `entry` ("*": every
// click).
bool profiles(const QString& profile, const QString& entry)
{
    return !profile.isEmpty() && (profile == QLatin1String("*") || profile == entry);
}

// The console's run of the child: arguments host, port, logon name,
// password, the server's certificate fingerprint, the file of the pages'
// texts and the run's number. Run 0 takes the texts and writes them to the
// file (its figures are not counted), and marks each click's calls in the
// journal with a ping before and after it; the later runs time the clicks
// alone, in a process of their own.
int runChild(const QStringList& arguments)
{
    useOwnSettings();
    ConsoleWindow console;
    if (arguments.size() < 7
        || !console.open(arguments.at(0), arguments.at(1).toInt(), arguments.at(2), arguments.at(3))
        || !console.showConnected())
        return 1;
    const QString textsPath = arguments.at(5);
    const bool capture = arguments.at(6).toInt() == 0;
    // The first run's connection of its own marks the clicks in the journal.
    std::unique_ptr<BareClient> bare;
    if (capture) {
        bare = std::make_unique<BareClient>(arguments.at(0).toStdString(), arguments.at(1).toInt(),
                                            arguments.at(4).toStdString());
        const QStringList account = arguments.at(2).split(QLatin1Char('\\'));
        bare->connect();
        bare->logOn(account.value(1).toStdString(), account.value(0).toStdString(), arguments.at(3).toStdString());
    }

    auto* window = console.window();
    auto* bar = window->findChild<SideBar*>(QStringLiteral("m_sideBar"));
    if (!bar || !window->sideBarPage(0))
        return 1;
    const QString profile = qEnvironmentVariable("QUORVANE_BENCH_PROFILE");
    const QString shots = qEnvironmentVariable("QUORVANE_BENCH_SHOTS");
    CapturedPages captured;
    captured.size = window->sideBarPage(0)->size();

    // `reshow`: the page was built and painted before its click (the server
    // page, shown at the start).
    auto click = [&](int index, QAction* entry, veltrano::gui::Page* page, bool reshow) {
        // The click's calls stand between two pings in the journal.
        if (capture)
            bare->call("qv:ping");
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
            profiled(profiles(profile, entry->text()), "console " + entry->text().toUtf8(), [&] {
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
        int tables = 0;
        int rows = 0;
        if (capture) {
            const QVector<TableTexts> texts = shownTexts(page);
            captured.texts.insert(entry->text(), texts);
            captured.order << entry->text();
            tables = texts.size();
            for (const TableTexts& table : texts)
                rows += table.rows.size();
        }
        std::printf("page %s %.3f %.3f %d %d %d\n", qPrintable(entry->text()), consoleSide.paintedMs,
                    consoleSide.quietMs, tables, rows, reshow ? 1 : 0);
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
    if (!entries.isEmpty()) {
        captured.startPage = entries.at(0)->text();
        click(0, entries.at(0), window->sideBarPage(0), true);
    }
    if (capture) {
        bare->call("qv:ping");
        if (!writeCapturedPages(textsPath, captured))
            return 1;
        bare->close();
    }
    console.disconnect();
    console.shutdown();
    return 0;
}

// The plain side's run, a process of its own as the console's: the same
// arguments, the console's application style. Its window of the pages'
// size is shown before anything is
// timed, and shows the texts of the page the console's window showed at the
// start once, as a plain program shows its first page (the console's window
// was painted with its page before its first click); each page's click
// then shows that page's texts in plain widgets (PlainPage.h) in the order
// the console clicked them, until painted and quiet, and makes the remote
// calls the console's click made, queued when the views are shown, so that
// they run in the round of events that paints them, as the console's tab
// asks when it is shown: both clocks run until they have answered. Its
// connection makes each of those calls once before anything is timed. A
// page's widgets go after its click, on no clock.
int runPlain(const QStringList& arguments)
{
    CapturedPages captured;
    if (arguments.size() < 7 || !readCapturedPages(arguments.at(5), captured))
        return 1;
    const ClickCalls clickCalls = readClickCalls(arguments.at(5) + QStringLiteral(".calls"));
    BareClient bare(arguments.at(0).toStdString(), arguments.at(1).toInt(), arguments.at(4).toStdString());
    {
        const QStringList account = arguments.at(2).split(QLatin1Char('\\'));
        bare.connect();
        bare.logOn(account.value(1).toStdString(), account.value(0).toStdString(), arguments.at(3).toStdString());
    }
    // Each call once before anything is timed: the stand-in serves each
    // connection on a thread of its own, whose first large answer costs it
    // memory the console's connection, busy since the load, already has.
    for (const QStringList& calls : clickCalls) {
        for (const QString& call : calls)
            bare.call(call.toStdString());
    }
    const QString profile = qEnvironmentVariable("QUORVANE_BENCH_PROFILE");
    const QString shots = qEnvironmentVariable("QUORVANE_BENCH_SHOTS");

    // The application's style is the console's, as it was for the plain side
    // in the console's process: the same widgets drawn the same way, a group
    // box's frame filled rather than stretched from the fusion style's
    // picture (the same pixels, a fraction of the cost).
    veltrano::gui::installReadableStyle();
    QWidget plainWindow;
    plainWindow.resize(captured.size);
    plainWindow.show();
    {
        const PaintCounter shown(&plainWindow);
        untilPainted(shown);
    }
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

    // The first page, as the console's window showed it at the start.
    plainSide(captured.texts.value(captured.startPage), QStringList(), false, QByteArray());
    for (const QString& entry : qAsConst(captured.order)) {
        const Settled plain = plainSide(captured.texts.value(entry), clickCalls.value(entry),
                                        profiles(profile, entry), "plain " + entry.toUtf8());
        std::printf("plain %s %.3f %.3f\n", qPrintable(entry), plain.paintedMs, plain.quietMs);
        std::fflush(stdout);
    }
    bare.close();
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
    if (argc > 1 && std::strcmp(argv[1], "--plain") == 0)
        return runPlain(QApplication::arguments().mid(2));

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
    const QStringList serverArguments = {QString::fromStdString(server.bindAddress()), QString::number(server.port()),
                                         QString::fromStdString(account.domain + "\\" + account.user),
                                         QString::fromStdString(account.password),
                                         QString::fromStdString(server.certificateFingerprint())};

    const QTemporaryDir textsDir;
    const QString textsPath = textsDir.filePath(QStringLiteral("texts"));
    // Each page's line of a run's output ("page" of the console, "plain" of
    // the plain side), its fields after the first.
    auto pageLines = [](const QByteArray& output, const char* kind, int fields) {
        QVector<QList<QByteArray>> lines;
        for (const QByteArray& line : output.split('\n')) {
            QList<QByteArray> parts = line.split(' ');
            if (parts.size() == fields && parts.at(0) == kind) {
                parts.removeFirst();
                lines << parts;
            }
        }
        return lines;
    };
    // After the first run: each click's calls, between the pings that mark
    // them, into the file beside the texts, in the order the pages were
    // clicked (the run's "page" lines).
    auto writeClickCalls = [&](const QByteArray& output) {
        QStringList pages;
        for (const QList<QByteArray>& line : pageLines(output, "page", 7))
            pages << QString::fromUtf8(line.at(0));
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
    // The arguments of a child of either side for run `run`.
    auto childArguments = [&](const char* side, int run) {
        return QStringList{QString::fromLatin1(side)} << serverArguments << textsPath << QString::number(run);
    };
    auto runChildProcess = [&](const char* side, int run, QByteArray* output) {
        QProcess child;
        child.setStandardErrorFile(QProcess::nullDevice());
        child.start(QCoreApplication::applicationFilePath(), childArguments(side, run));
        if (!child.waitForFinished(300000) || child.exitCode() != 0) {
            std::fprintf(stderr, "run %d failed (%s)\n", run, side);
            return false;
        }
        if (output)
            *output = child.readAllStandardOutput();
        return true;
    };

    // Run 0 takes the pages' texts for the plain side and the calls of each
    // click; it is not counted.
    QByteArray captureOutput;
    server.journal().clear();
    if (!runChildProcess("--child", 0, &captureOutput) || !writeClickCalls(captureOutput))
        return 2;

    if (serve) {
        // The command of each side's run, the console's first.
        for (const char* side : {"--child", "--plain"}) {
            std::printf("%s", qPrintable(QCoreApplication::applicationFilePath()));
            for (const QString& argument : childArguments(side, 2))
                std::printf(" '%s'", qPrintable(argument));
            std::printf("\n");
        }
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        server.stop();
        return 0;
    }

    // Page names in the order of the clicks.
    std::vector<std::string> order;
    std::map<std::string, PageTimes> pages;
    for (const QList<QByteArray>& line : pageLines(captureOutput, "page", 7)) {
        const std::string name = line.at(0).toStdString();
        order.push_back(name);
        pages[name].shown = line.at(3).toStdString() + " view(s), " + line.at(4).toStdString() + " rows";
        pages[name].reshow = line.at(5) == "1";
    }
    // Each run a console and a plain process, one after the other, taking
    // turns going first.
    for (int run = 1; run <= runs; ++run) {
        QByteArray console;
        QByteArray plain;
        const bool plainFirst = run % 2 == 0;
        if (plainFirst && !runChildProcess("--plain", run, &plain))
            return 2;
        if (!runChildProcess("--child", run, &console))
            return 2;
        if (!plainFirst && !runChildProcess("--plain", run, &plain))
            return 2;
        QMap<QByteArray, QList<QByteArray>> plainTimes;
        for (const QList<QByteArray>& line : pageLines(plain, "plain", 4))
            plainTimes.insert(line.at(0), line);
        for (const QList<QByteArray>& line : pageLines(console, "page", 7)) {
            const auto found = plainTimes.constFind(line.at(0));
            if (found == plainTimes.constEnd())
                continue;
            PageTimes& times = pages[line.at(0).toStdString()];
            addPair(times.painted, line.at(1).toDouble(), found->at(1).toDouble());
            addPair(times.quiet, line.at(2).toDouble(), found->at(2).toDouble());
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
        printSettledSideBySide("console page", "plain widgets", {times.painted, times.quiet});
    }
    printMachineLoad();
    server.stop();
    return 0;
}
