#pragma once

// Helpers of the security page tests: the window connected to a stand-in,
// widgets by name, a step run on the next modal dialog, and poll timers
// fired at once instead of waited for.

#include "WindowTestSupport.h"

#include "securitypage.h"
#include "security/SecurityStandin.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace securitytest {

template <typename T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// Runs `step` once a visible modal dialog of class T is on top; after five
// seconds it rejects whatever is modal, so that a test never hangs.
template <class T>
void whenModal(std::function<void(T*)> step, bool* seen = nullptr)
{
    auto* timer = new QTimer;
    const QDeadlineTimer deadline(5000);
    QObject::connect(timer, &QTimer::timeout, [timer, step, seen, deadline]() {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            if (seen)
                *seen = true;
            step(dialog);
            return;
        }
        if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                modal->reject();
        }
    });
    timer->start(5);
}

// The timer's poll, now: it must be waiting for its next turn. A single-shot
// timer is stopped first (its poll decides whether to start it again); a
// repeating one keeps running.
inline bool fire(QTimer* timer)
{
    if (!timer->isActive())
        return false;
    if (timer->isSingleShot())
        timer->stop();
    return QMetaObject::invokeMethod(timer, "timeout");
}

// The window, connected to its own stand-in for the test program.
class Session
{
public:
    Session()
    {
        windowtest::isolateSettings();
        QApplication::setQuitOnLastWindowClosed(false);
        fixture = std::make_unique<quorvane::testsupport::StandinFixture>();
        window = windowtest::createWindow();
    }
    ~Session()
    {
        auto* ctx = veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
        ctx->disconnectServer();
        ctx->shutdown();
        fixture.reset();
    }

    bool connect()
    {
        windowtest::ModalWatcher watcher; // trusts the stand-in's certificate
        return window->connectToServer(QString::fromStdString(fixture->host()), fixture->port(),
                                       windowtest::adminAccount(*fixture),
                                       QString::fromStdString(fixture->server().adminAccount().password));
    }

    quorvane::standin::SecurityStandin& standin()
    {
        return fixture->server().service<quorvane::standin::SecurityStandin>("sec");
    }
    veltrano::gui::security::SecurityPage* page() const
    {
        return window->findChild<veltrano::gui::security::SecurityPage*>();
    }
    static veltrano::kmqquorvane::AppContextQuorvaneAdmin* ctx()
    {
        return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
    }
    veltrano::data::security::QServerConfigPtr config() const { return ctx()->rdsecServerConfig(); }

    // The stand-in as seeded, loaded into the window with Save off.
    void reload()
    {
        window->loadFullConfig();
        window->setSaveEnabled(false);
    }

    template <typename T>
    T* widget(const char* name) const
    {
        return child<T>(window, name);
    }

    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture;
    veltrano::gui::MainWindow* window = nullptr;
};

} // namespace securitytest
