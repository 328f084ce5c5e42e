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

#include <QApplication>
#include <QElapsedTimer>
#include <QScopedPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace quorvane::bench {

inline void useOwnSettings()
{
    static QTemporaryDir dir;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QScopedPointer<QSettings> settings(
        veltrano::kmqquorvane::AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    settings->setValue(QStringLiteral("updateManager/update-server"), QStringLiteral("https://127.0.0.1:9"));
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

    // Disconnect, and what it leaves behind let go of.
    void disconnect()
    {
        window_->disconnect();
        context()->waitForRetiredData();
        QApplication::processEvents();
    }

    void shutdown() { context()->shutdown(); }

    static Context* context() { return Context::instance(); }
    veltrano::gui::MainWindow* window() const { return window_; }

private:
    QString host_;
    int port_ = 0;
    QString logonName_;
    QString password_;
    veltrano::gui::MainWindow* window_ = nullptr;
};

} // namespace quorvane::bench
