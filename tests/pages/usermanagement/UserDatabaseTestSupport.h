#pragma once

// Shared by the user-management tests: the window connected to a stand-in
// whose user database holds the sample domain QUORVANE, the users anna,
// müller and gast and the groups Administrators (1), Users (2) and
// "Vertrieb Łódź" (1100); lookups into the context's cache; and a helper
// that acts on the next modal dialog of a class.

#include "WindowTestSupport.h"

#include "main/MainStandin.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

namespace usertest {

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::user::management::QQVGroupPtr;
using veltrano::user::management::QQVUserPtr;

inline AppContextQuorvaneAdmin* ctx()
{
    return AppContextQuorvaneAdmin::instance();
}

template <typename T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// The cached user or group of that exact name, marked deleted or not.
inline QQVUserPtr cachedUser(const QString& name)
{
    for (const QQVUserPtr& user : ctx()->qvumUsers())
        if (user->name() == name)
            return user;
    return {};
}
inline QQVGroupPtr cachedGroup(const QString& name)
{
    for (const QQVGroupPtr& group : ctx()->qvumGroups())
        if (group->name() == name)
            return group;
    return {};
}

// Runs `step` on the next visible modal dialog of class T; gives up after
// five seconds, rejecting whatever is modal so that no test hangs.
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

// The window and the stand-in for one test program.
class Session
{
public:
    bool start()
    {
        windowtest::isolateSettings();
        QApplication::setQuitOnLastWindowClosed(false);
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", ""};  // a random password
        fixture = std::make_unique<quorvane::testsupport::StandinFixture>(options);
        window = windowtest::createWindow();
        return window != nullptr;
    }
    void stop()
    {
        ctx()->disconnectServer();
        ctx()->shutdown();
        fixture.reset();
    }
    // The sample data back, and a fresh connection that loaded it.
    bool connect()
    {
        ctx()->disconnectServer();
        window->setSaveEnabled(false);
        fixture->server().reset();
        windowtest::ModalWatcher watcher;
        return window->connectToServer(QString::fromStdString(fixture->host()), fixture->port(),
                                       windowtest::adminAccount(*fixture),
                                       QString::fromStdString(fixture->server().adminAccount().password));
    }
    quorvane::standin::MainStandin& standin() { return fixture->server().service<quorvane::standin::MainStandin>("qv"); }

    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture;
    veltrano::gui::MainWindow* window = nullptr;
};

} // namespace usertest
