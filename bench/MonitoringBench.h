#pragma once

// What the monitoring pages' benchmarks share: the console's window logged
// on to a stand-in the benchmark has seeded, and the median of a run's times.

#include "AppContextQuorvaneAdmin.h"
#include "StandinServer.h"
#include "mainwindow.h"

#include <QScopedPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace quorvane::bench {

inline double medianMs(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The stand-in's options for a benchmark: an administrator of its own.
inline quorvane::standin::StandinOptions monitoringStandinOptions()
{
    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "BENCH", ""};
    return options;
}

// Starts the seeded stand-in and returns the console's window logged on to
// it, 1280 x 800 and shown; null (with the reason printed) when that fails.
// Settings are this run's only (kept in `settingsDir`), with an update server
// that answers nothing; the stand-in's certificate is trusted first, so that
// the window asks nothing.
inline veltrano::gui::MainWindow* logOnMonitoringWindow(quorvane::standin::StandinServer& server,
                                                        const QTemporaryDir& settingsDir)
{
    using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    {
        QScopedPointer<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
        settings->setValue(QStringLiteral("updateManager/update-server"), QStringLiteral("https://127.0.0.1:9"));
    }

    server.start();
    const quorvane::standin::StandinAccount account = server.adminAccount();

    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    ctx->setMainWindowFactory([]() { return new veltrano::gui::MainWindow(); });
    if (!ctx->init()) {
        std::fprintf(stderr, "cannot start the application context\n");
        return nullptr;
    }
    auto* window = static_cast<veltrano::gui::MainWindow*>(ctx->mainWindow());
    const QString host = QString::fromStdString(server.bindAddress());
    auto trial = ctx->connectServer(host, server.port());
    if (!trial && !ctx->trustServerCertificate(trial.certificate)) {
        std::fprintf(stderr, "cannot trust the stand-in's certificate\n");
        return nullptr;
    }
    ctx->disconnectServer();
    if (!window->connectToServer(host, server.port(), QString::fromStdString(account.domain + "\\" + account.user),
                                 QString::fromStdString(account.password))) {
        std::fprintf(stderr, "cannot log on to the stand-in\n");
        return nullptr;
    }
    window->resize(1280, 800);
    window->show();
    return window;
}

} // namespace quorvane::bench
