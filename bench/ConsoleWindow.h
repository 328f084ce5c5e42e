#pragma once

// The console's real window as the benchmarks that time it use it: settings
// of the run only (never the user's, with an update server that answers
// nothing), the window the application context creates, the server's
// certificate trusted first so that Connect asks nothing, and the window
// shown connected at 1280 x 800 with its first events run.
//
//     useOwnSettings();                       // before any QSettings use
//     ConsoleWindow console;
//     if (!console.open(host, port, "BENCH\\admin", password) || !console.showConnected())
//         return 1;
//     console.connect(); ... console.disconnect();

#include "AppContextQuorvaneAdmin.h"
#include "mainwindow.h"

#include "Painted.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorvane::bench {

// The port of a listening socket on 127.0.0.1 that never accepts: a client's
// connection is made (the system queues it) and its request is never
// answered, as a release server far away has not answered yet when a window
// has settled after Connect. 0 when no socket could be had.
inline int silentPort()
{
    static const int port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return 0;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 1024) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(fd);
            return 0;
        }
        return int(ntohs(address.sin_port));
    }();
    return port;
}

// Settings of the program's own, in a temporary folder. The release check
// goes to a server that does not answer (silentPort): its start is the
// console's work after Connect, its answer is not (a refused connection
// would have the notice's failure laid out and painted within every
// Connect's clock, which a real release server never answers as fast); a
// disconnect cancels it.
inline void useOwnSettings()
{
    static QTemporaryDir dir;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QScopedPointer<QSettings> settings(
        veltrano::kmqquorvane::AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    settings->setValue(QStringLiteral("updateManager/update-server"), 
                       QStringLiteral("https://127.0.0.1:%1").arg(silentPort() ? silentPort() : 9));
}

class ConsoleWindow {
public:
    using Context = veltrano::kmqquorvane::AppContextQuorvaneAdmin;

    // The context with the real main window, the server's certificate
    // trusted; false (having said why) when either fails.
    bool open(const QString& host, int port, const QString& logonName, const QString& password)
    {
        host_ = host;
        port_ = port;
        logonName_ = logonName;
        password_ = password;
        context()->setMainWindowFactory([]() { return new veltrano::gui::MainWindow(); });
        if (!context()->init())
            return false;
        window_ = static_cast<veltrano::gui::MainWindow*>(context()->mainWindow());
        auto trial = context()->connectServer(host_, port_);
        if (!trial && !context()->trustServerCertificate(trial.certificate)) {
            std::fprintf(stderr, "cannot trust the server's certificate\n");
            return false;
        }
        context()->disconnectServer();
        return true;
    }

    // The window asks for a server by itself once, in a call queued behind
    // its first painted frame, unless it is connected by then: it is
    // connected, shown, and runs its events until that frame is painted and
    // the window is quiet (the question asked and answered while connected),
    // and at least half a second. However slowly the program runs (under a
    // profiler the first frame can take seconds), a Connect that follows
    // never finds the question still pending behind a disconnect.
    bool showConnected()
    {
        window_->resize(1280, 800);
        if (!connect()) {
            std::fprintf(stderr, "cannot log on to the server\n");
            return false;
        }
        QElapsedTimer settling;
        settling.start();
        {
            WorkWatch watch(window_);
            window_->show();
            const Settled settled = runUntilQuiet(watch, std::chrono::steady_clock::now());
            if (settled.quietMs < 0) {
                std::fprintf(stderr, "the window did not paint or did not come to rest after it was shown\n");
                return false;
            }
        }
        while (settling.elapsed() < 500)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return true;
    }

    // The window's Connect: TLS, version, logon, the load and the fill.
    bool connect() { return window_->connectToServer(host_, port_, logonName_, password_); }

    // Disconnect, and what it leaves behind let go of: the retired data,
    // and the window's relayout and repaint for its disconnected state, so
    // that no clock started next pays for them.
    void disconnect()
    {
        chooseServerEntry(QStringLiteral("&Disconnect"));
        context()->waitForRetiredData();
        runUntilIdle();
    }

    // Refresh and Save, pressed as their buttons below the pages.
    void refresh() { pressButton("refreshButton"); }
    void save() { pressButton("saveButton"); }

    void shutdown() { context()->shutdown(); }

    static Context* context() { return Context::instance(); }
    veltrano::gui::MainWindow* window() const { return window_; }

private:
    void pressButton(const char* name)
    {
        if (auto* button = window_->findChild<QPushButton*>(QLatin1String(name)))
            button->click();
    }
    // An entry of the window's Server menu, chosen as a click on it does.
    void chooseServerEntry(const QString& text)
    {
        for (QAction* menu : window_->menuBar()->actions()) {
            for (QAction* entry : menu->menu() ? menu->menu()->actions() : QList<QAction*>()) {
                if (entry->text() == text && entry->isEnabled())
                    entry->trigger();
            }
        }
    }

    QString host_;
    int port_ = 0;
    QString logonName_;
    QString password_;
    veltrano::gui::MainWindow* window_ = nullptr;
};

} // namespace quorvane::bench
