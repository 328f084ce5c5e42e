// Slow-server benchmark: how long a slow or hostile server freezes the
// console's window. The real window (ConsoleWindow.h) talks to the stand-in
// through the delay proxy (DelayProxy.h); a watchdog on the GUI thread, a
// 50 ms timer, records every time the event loop did not run for longer
// than 100 ms beyond its interval: each such gap is a freeze. Message boxes
// the window opens (a lost session's) are read out and closed at once; the
// event loop of a message box counts as running.
//
//   bench_slowserver polls <mode> [seconds] [gateway connections] [--limit key=value ...]
//       Connects through the proxy passing everything, shows the gateway's
//       Monitoring tab (its 2 s refresh) with the connection check (30 s)
//       running, then slows the proxy down and runs the window for
//       `seconds` (default 90) with 100 gateway connections unless given.
//   bench_slowserver actions <mode> [--limit key=value ...]
//       Connect (slowed from the start), then Refresh and Save (each after
//       a Connect through the proxy passing everything, slowed before the
//       action).
//   bench_slowserver workstation <mode> [cancel at seconds] [seconds]
//       The workstation agent's connection test left pending by the server:
//       its progress dialog polls through the slowed proxy; Cancel is
//       pressed at `cancel at seconds` (default 100; 0: never) and the run
//       lasts `seconds` (default 150). Says when Cancel ran and how the
//       dialog ended.
//   bench_slowserver link [bytes per second] [configuration entries] [gateway connections] [seconds]
//       A steady link (default 50 000 B/s both ways, the handshake
//       included) to a stand-in seeded with that many entries per list
//       (default 1 000): Connect, the Monitoring tab for `seconds` (default
//       60) with that many gateway connections (default 1 000), Refresh, a
//       Save; says whether the session survived every step.
//
// <mode>: trickle:<bytes per second> (the handshake's answer passes at
// once), hold:<ms> (each answer whole, that long after its request began),
// link:<bytes per second>.
//
// --limit sets a connection setting for the run ("connection/<key>"), for
// instance --limit pollTimeoutSeconds=10 to see the poll limit at work in
// a shorter run; the settings are this run's only.

#include "BareClient.h"
#include "ConsoleWindow.h"
#include "DelayProxy.h"
#include "SessionFailure.h"
#include "TickBench.h"
#include "gateway/GatewayStandin.h"
#include "vlworkstationprogressdialog.h"
#include "webaccess/WebAccessStandin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace quorvane::bench;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// Every gap of the GUI thread's event loop beyond its 50 ms tick.
class Watchdog {
public:
    struct Freeze {
        qint64 startMs;
        qint64 lengthMs;
        bool loggedInAfter;
        QString failure;
    };

    Watchdog()
    {
        tick_.setTimerType(Qt::PreciseTimer);
        tick_.setInterval(kTickMs);
        QObject::connect(&tick_, &QTimer::timeout, [this] { ticked(); });
        // A message box is answered at once, and what it said is kept.
        closer_.setInterval(200);
        QObject::connect(&closer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes_ << QStringLiteral("%1 s: %2 %3")
                              .arg(double(clock_.elapsed()) / 1000.0, 0, 'f', 1)
                              .arg(box->windowTitle(), box->text().left(160));
                box->done(QMessageBox::No);
            } else if (QWidget* modal = QApplication::activeModalWidget()) {
                boxes_ << QStringLiteral("%1 s: dialog %2").arg(double(clock_.elapsed()) / 1000.0, 0, 'f', 1)
                              .arg(modal->objectName());
                modal->close();
            }
        });
    }

    void start()
    {
        freezes_.clear();
        boxes_.clear();
        clock_.start();
        last_ = 0;
        tick_.start();
        closer_.start();
    }

    void stop()
    {
        tick_.stop();
        closer_.stop();
        ticked();
    }

    // Runs the window's event loop for `ms`.
    void run(qint64 ms)
    {
        QElapsedTimer running;
        running.start();
        while (running.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    qint64 now() const { return clock_.elapsed(); }
    const std::vector<Freeze>& freezes() const { return freezes_; }
    const QStringList& boxes() const { return boxes_; }

    void print(const char* title) const
    {
        std::printf("%s: %zu freezes over 100 ms in %.1f s\n", title, freezes_.size(), double(clock_.elapsed()) / 1000);
        qint64 longest = 0;
        qint64 shortestGap = -1;
        for (size_t i = 0; i < freezes_.size(); ++i) {
            const Freeze& f = freezes_[i];
            longest = std::max(longest, f.lengthMs);
            if (i > 0) {
                const qint64 gap = f.startMs - (freezes_[i - 1].startMs + freezes_[i - 1].lengthMs);
                shortestGap = shortestGap < 0 ? gap : std::min(shortestGap, gap);
            }
            if (i < 12 || i + 3 >= freezes_.size())
                std::printf("  at %7.1f s  frozen %7.1f s  %s%s\n", double(f.startMs) / 1000,
                            double(f.lengthMs) / 1000, f.loggedInAfter ? "logged in" : "logged out",
                            f.failure.isEmpty() ? "" : qPrintable(QStringLiteral(" - ") + f.failure));
            else if (i == 12)
                std::printf("  ...\n");
        }
        std::printf("  longest freeze %.1f s; shortest time between freezes %s\n", double(longest) / 1000,
                    shortestGap < 0 ? "-" : qPrintable(QStringLiteral("%1 s").arg(double(shortestGap) / 1000, 0, 'f', 1)));
        // Frozen in all, and in the worst minute: a sliding minute holds the
        // most freeze time when it starts where a freeze starts.
        qint64 frozen = 0;
        for (const Freeze& f : freezes_)
            frozen += f.lengthMs;
        const qint64 minute = 60000;
        qint64 worst = 0;
        for (const Freeze& first : freezes_) {
            const qint64 end = first.startMs + minute;
            qint64 inMinute = 0;
            for (const Freeze& f : freezes_) {
                const qint64 from = std::max(f.startMs, first.startMs);
                const qint64 to = std::min(f.startMs + f.lengthMs, end);
                if (to > from)
                    inMinute += to - from;
            }
            worst = std::max(worst, inMinute);
        }
        const qint64 total = std::max<qint64>(1, clock_.elapsed());
        std::printf("  frozen %.1f s of %.1f s (%.0f %%); worst minute %.1f s frozen (%.0f %%)\n",
                    double(frozen) / 1000, double(total) / 1000, 100.0 * double(frozen) / double(total),
                    double(worst) / 1000, 100.0 * double(worst) / double(std::min(total, minute)));
        for (const QString& box : boxes_)
            std::printf("  message: %s\n", qPrintable(box.simplified()));
    }

private:
    static constexpr int kTickMs = 50;

    void ticked()
    {
        const qint64 now = clock_.elapsed();
        const qint64 late = now - last_ - kTickMs;
        if (late > 100) {
            auto* ctx = AppContextQuorvaneAdmin::instance();
            freezes_.push_back({last_ + kTickMs, late, ctx->isLoggedIn(),
                                ctx->isLoggedIn() ? QString() : veltrano::kmqquorvane::lastCallFailure()});
        }
        last_ = now;
    }

    QTimer tick_;
    QTimer closer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    std::vector<Freeze> freezes_;
    QStringList boxes_;
};

bool parseMode(const char* text, DelayProxy::Mode& mode)
{
    const QString modeText = QString::fromLocal8Bit(text);
    const QString kind = modeText.section(QLatin1Char(':'), 0, 0);
    const int value = modeText.section(QLatin1Char(':'), 1).toInt();
    if (kind == QLatin1String("trickle"))
        mode = DelayProxy::trickle(std::max(1, value));
    else if (kind == QLatin1String("hold"))
        mode = DelayProxy::hold(std::max(0, value));
    else if (kind == QLatin1String("link"))
        mode = DelayProxy::link(std::max(50, value));
    else
        return false;
    return true;
}

void setLimit(const QString& assignment)
{
    QScopedPointer<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    settings->setValue(QStringLiteral("connection/") + assignment.section(QLatin1Char('='), 0, 0),
                       assignment.section(QLatin1Char('='), 1));
    std::printf("setting connection/%s\n", qPrintable(assignment));
}

const char* state(bool loggedIn)
{
    return loggedIn ? "logged in" : "logged out";
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<const char*> args;
    QStringList limits;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--limit") == 0 && i + 1 < argc)
            limits << QString::fromLocal8Bit(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    auto arg = [&args](size_t i, int fallback) { return i < args.size() ? std::atoi(args[i]) : fallback; };
    const std::string what = args.empty() ? "" : args[0];
    DelayProxy::Mode mode;
    if (what == "link")
        mode = DelayProxy::link(arg(1, 50000));
    else if (args.size() < 2 || !parseMode(args[1], mode)
             || (what != "polls" && what != "actions" && what != "workstation")) {
        std::fprintf(stderr, "usage: bench_slowserver polls|actions|workstation <trickle:B/s|hold:ms|link:B/s> [...] "
                             "| link [B/s] [entries] [connections] [seconds]\n");
        return 2;
    }

    useOwnSettings();
    for (const QString& limit : limits)
        setLimit(limit);

    const int entries = what == "link" ? arg(2, 1000) : 100;
    const int gatewayConnections = what == "link" ? arg(3, 1000) : what == "polls" ? arg(3, 100) : 100;
    StandinOptions options;
    options.admin = {"admin", "BENCH", ""};
    StandinServer server(options);
    seedAtScale(server, entries);
    server.service<GatewayStandin>("gw").setConnections(sampleGatewayConnections(gatewayConnections));
    server.start();
    const StandinAccount account = server.adminAccount();

    DelayProxy proxy(QString::fromStdString(server.bindAddress()), quint16(server.port()));
    if (!proxy.start()) {
        std::fprintf(stderr, "the proxy cannot listen\n");
        return 1;
    }
    std::printf("stand-in at %d entries per list, %d gateway connections; proxy %s (%s)\n", entries,
                gatewayConnections, qPrintable(DelayProxy::describe(mode)),
                qPrintable(QGuiApplication::platformName()));

    ConsoleWindow console;
    if (!console.open(QStringLiteral("127.0.0.1"), proxy.port(), QString::fromStdString(account.domain + "\\" + account.user),
                      QString::fromStdString(account.password)))
        return 1;
    auto* ctx = console.context();
    auto* window = console.window();
    window->resize(1280, 800);
    window->show();
    Watchdog watchdog;

    // A Connect through the proxy passing everything, and the window settled.
    auto connectFast = [&] {
        proxy.setMode(DelayProxy::pass());
        if (ctx->isLoggedIn())
            console.disconnect();
        const bool ok = console.connect();
        watchdog.run(500);
        return ok;
    };
    // One user action under the slowed proxy, with its freezes.
    auto action = [&](const char* title, const std::function<void()>& run) {
        watchdog.start();
        watchdog.run(300);
        QElapsedTimer clock;
        clock.start();
        run();
        const qint64 ms = clock.elapsed();
        watchdog.run(1000);
        watchdog.stop();
        std::printf("%s took %.1f s, then %s%s\n", title, double(ms) / 1000, state(ctx->isLoggedIn()),
                    ctx->isLoggedIn() ? "" : qPrintable(QStringLiteral(" - ") + veltrano::kmqquorvane::lastCallFailure()));
        watchdog.print(title);
    };
    auto changeSomething = [&] {
        auto config = ctx->serverConfig();
        config->setNetworkEventsMask(config->networkEventsMask() ^ 1);
        window->updateSaveEnabled();
    };

    if (what == "polls") {
        const int seconds = arg(2, 90);
        if (!connectFast())
            return 1;
        window->switchToPage(veltrano::gui::GatewayMonitoring);
        watchdog.run(2500);
        proxy.setMode(mode);
        watchdog.start();
        watchdog.run(qint64(seconds) * 1000);
        watchdog.stop();
        watchdog.print("gateway Monitoring tab and connection check");
        std::printf("  session at the end: %s\n", state(ctx->isLoggedIn()));
    } else if (what == "workstation") {
        const int cancelAt = arg(2, 100);
        const int seconds = arg(3, 150);
        if (!connectFast())
            return 1;
        server.service<quorvane::standin::WebAccessStandin>("waa").setAgentTestBehaviour(1000000, 0, std::string());
        const auto agents = ctx->rdwaWorkstationAgents();
        bool finished = true;
        int id = -1;
        int error = 0;
        QString text;
        if (agents.isEmpty() || !ctx->rdwaTestVLWorkStationAgentConnection(agents.first(), finished, id, error, text)
            || finished) {
            std::printf("no deferred connection test\n");
            return 1;
        }
        watchdog.run(500);
        proxy.setMode(mode);
        veltrano::gui::rdwebaccess::VLWorkstationProgressDialog dialog(id, window);
        qint64 cancelRan = -1;
        qint64 closedAt = -1;
        QObject::connect(&dialog, &QDialog::finished, [&] { closedAt = watchdog.now(); });
        QTimer cancel;
        cancel.setSingleShot(true);
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            cancelRan = watchdog.now();
            // The dialog's Cancel button, as the administrator presses it.
            auto* button = dialog.findChild<QAbstractButton*>(QStringLiteral("cancelButton"));
            if (dialog.isVisible() && button)
                button->click();
        });
        watchdog.start();
        // Not modal: the watchdog closes modal dialogs.
        dialog.show();
        if (cancelAt > 0)
            cancel.start(cancelAt * 1000);
        QElapsedTimer running;
        running.start();
        while (running.elapsed() < qint64(seconds) * 1000 && closedAt < 0)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        watchdog.run(500);
        watchdog.stop();
        watchdog.print("workstation test progress");
        std::printf("  polls: %d; Cancel due at %d s%s; dialog %s%s; session %s\n",
                    server.service<quorvane::standin::WebAccessStandin>("waa").agentTestPolls(id), cancelAt,
                    cancelRan < 0 ? "" : qPrintable(QStringLiteral(", ran at %1 s").arg(double(cancelRan) / 1000, 0, 'f', 1)),
                    closedAt < 0 ? "still open" : qPrintable(QStringLiteral("closed at %1 s").arg(double(closedAt) / 1000, 0, 'f', 1)),
                    dialog.lastError().isEmpty() ? "" : qPrintable(QStringLiteral(" (%1)").arg(dialog.lastError().left(80))),
                    state(ctx->isLoggedIn()));
    } else if (what == "actions") {
        proxy.setMode(mode);
        console.disconnect();
        action("Connect", [&] { console.connect(); });
        if (!connectFast())
            return 1;
        proxy.setMode(mode);
        action("Refresh", [&] { console.refresh(); });
        if (!connectFast())
            return 1;
        changeSomething();
        proxy.setMode(mode);
        action("Save", [&] { console.save(); });
    } else {
        const int seconds = arg(4, 60);
        proxy.setMode(mode);
        console.disconnect();
        action("Connect", [&] {
            if (!console.connect())
                std::printf("  the Connect failed\n");
        });
        if (ctx->isLoggedIn()) {
            window->switchToPage(veltrano::gui::GatewayMonitoring);
            watchdog.start();
            watchdog.run(qint64(seconds) * 1000);
            watchdog.stop();
            watchdog.print("gateway Monitoring tab and connection check");
            std::printf("  session after the polls: %s%s\n", state(ctx->isLoggedIn()),
                        ctx->isLoggedIn() ? "" : qPrintable(QStringLiteral(" - ") + veltrano::kmqquorvane::lastCallFailure()));
        }
        if (ctx->isLoggedIn())
            action("Refresh", [&] { console.refresh(); });
        if (ctx->isLoggedIn()) {
            changeSomething();
            action("Save", [&] { console.save(); });
        }
        std::printf("answer bytes through the proxy: %llu\n", static_cast<unsigned long long>(proxy.answerBytes()));
    }
    printMachineLoad();

    if (ctx->isLoggedIn())
        console.disconnect();
    proxy.stop();
    server.stop();
    console.shutdown();
    return 0;
}
