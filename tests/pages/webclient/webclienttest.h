#pragma once

// What the web-client page tests share: a window connected to a stand-in,
// the page and its widgets, and answering the next modal dialog.

#include "WindowTestSupport.h"
#include "webclient/WebClientStandin.h"
#include "webclientpage.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace webclienttest {

using quorvane::standin::WebClientStandin;
using quorvane::testsupport::StandinFixture;
using veltrano::gui::MainWindow;
using veltrano::gui::webclient::WebClientPage;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

// Runs `step` once a modal dialog of class T is on top; after five seconds
// it rejects whatever is modal so that a test never hangs.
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

// The window, connected to its own stand-in for the whole test program.
class Session {
public:
    // With `connected` false the window starts without a session (nothing
    // loaded); reload() connects it.
    void start(bool connected = true)
    {
        windowtest::isolateSettings();
        QApplication::setQuitOnLastWindowClosed(false);
        fixture = std::make_unique<StandinFixture>();
        window = windowtest::createWindow();
        QVERIFY(window);
        page = window->findChild<WebClientPage*>();
        QVERIFY(page);
        if (connected)
            connect();
    }

    void connect()
    {
        windowtest::ModalWatcher watcher;
        QVERIFY(window->connectToServer(QString::fromStdString(fixture->host()), fixture->port(),
                                        windowtest::adminAccount(*fixture),
                                        QString::fromStdString(fixture->server().adminAccount().password)));
    }

    // A fresh stand-in state, loaded into a connected window.
    void reload()
    {
        fixture->server().reset();
        fixture->server().faults().clear();
        if (!ctx()->isLoggedIn())
            connect();
        else
            window->loadFullConfig();
        window->setSaveEnabled(false);
        fixture->server().journal().clear();
    }

    void stop()
    {
        ctx()->disconnectServer();
        ctx()->shutdown();
        fixture.reset();
    }

    static AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    WebClientStandin& service() { return fixture->server().service<WebClientStandin>("wca"); }

    template <typename T>
    T* widget(const char* name) const
    {
        T* found = window->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }

    std::unique_ptr<StandinFixture> fixture;
    MainWindow* window = nullptr;
    WebClientPage* page = nullptr;
};

} // namespace webclienttest
