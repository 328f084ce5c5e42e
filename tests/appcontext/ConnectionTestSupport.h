#pragma once

// The set-up the connection tests share: one stand-in for the test program,
// the context connected to it (its certificate trusted) and logged on, and
// connection limits set for one test.
//   initTestCase:    session_.start();
//   init:            session_.reset();
//   cleanup:         session_.disconnect();
//   cleanupTestCase: session_.stop();
// A session made with a row bound bounds every row as watchdog::RowBound
// does, from init to cleanup.

#include "AppContextQuorvaneAdmin.h"
#include "ContextTestSupport.h"
#include "StandinTestSupport.h"
#include "Watchdog.h"
#include "main/MainStandin.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSettings>
#include <QString>
#include <QTest>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

namespace connectiontest {

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::kmqquorvane::ConnectResult;

inline AppContextQuorvaneAdmin* ctx()
{
    return AppContextQuorvaneAdmin::instance();
}

// Sets connection limits ("connection/<name>") for the running test; the
// guard takes them back.
inline auto setLimits(const QVariantMap& limits)
{
    std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    for (auto it = limits.begin(); it != limits.end(); ++it)
        settings->setValue(QStringLiteral("connection/") + it.key(), it.value());
    return qScopeGuard([] {
        std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
        settings->remove(QStringLiteral("connection"));
    });
}

class Session {
public:
    Session() = default;
    explicit Session(std::chrono::milliseconds rowBound)
        : rowBound_(std::in_place, rowBound)
    {
    }

    // Call from initTestCase.
    void start()
    {
        contexttest::isolateSettings();
        QVERIFY(ctx()->init());
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Corr3ct-Horse"};
        fixture_ = std::make_unique<quorvane::testsupport::StandinFixture>(options);
    }

    // Call from init: the stand-in as started, its account as given.
    void reset()
    {
        fixture_->server().reset();
        fixture_->server().context().setAdminAccount({"admin", "QUORVANE", "Corr3ct-Horse"});
        if (rowBound_)
            rowBound_->start();
    }

    // Call from cleanup.
    void disconnect()
    {
        ctx()->setTransportPortForTesting(0);
        ctx()->disconnectServer();
        if (rowBound_)
            rowBound_->end();
    }

    // Call from cleanupTestCase.
    void stop()
    {
        fixture_.reset();
        ctx()->shutdown();
    }

    quorvane::testsupport::StandinFixture& fixture() { return *fixture_; }
    quorvane::standin::StandinServer& server() { return fixture_->server(); }
    quorvane::standin::MainStandin& qv() { return fixture_->server().service<quorvane::standin::MainStandin>("qv"); }
    int port() const { return fixture_->port(); }
    const QString& host() const { return host_; }

    // Trusts the stand-in for 127.0.0.1:<port> and connects (port -1: the
    // test program's stand-in).
    void connectTrusted(int port = -1)
    {
        const int target = port < 0 ? fixture_->port() : port;
        ConnectResult result = ctx()->connectServer(host_, target);
        if (result.status == ConnectResult::UntrustedCertificate
            || result.status == ConnectResult::ChangedCertificate) {
            QVERIFY(ctx()->trustServerCertificate(result.certificate));
            result = ctx()->connectServer(host_, target);
        }
        QCOMPARE(result.status, ConnectResult::Connected);
    }

    // Connects, logs on and ends the user action of that, as the event loop
    // does when the window is idle again.
    void connectAndLogOn()
    {
        connectTrusted();
        QVERIFY(ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("Corr3ct-Horse")));
        QCoreApplication::processEvents();
    }

private:
    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture_;
    QString host_ = QStringLiteral("127.0.0.1");
    std::optional<watchdog::RowBound> rowBound_;
};

} // namespace connectiontest
