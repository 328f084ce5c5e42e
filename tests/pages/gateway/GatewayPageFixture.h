#pragma once

// Shared helpers of the gateway page tests: answering a modal dialog once it
// is up, picking names in the user picker, and the window connected to a
// stand-in with the gateway page at hand.

#include "WindowTestSupport.h"

#include "gateway/GatewayStandin.h"
#include "gatewaypage.h"
#include "usergroupselectiondialog.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QDeadlineTimer>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>

namespace gatewaytest {

// Runs `step` once a modal dialog of class T is on top. After five seconds
// it gives up and rejects whatever is modal, so that a test never hangs.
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

// Picks the names typed (";"-separated) in the next user picker.
inline void pickInPicker(const QString& typed, bool* seen = nullptr)
{
    whenModal<veltrano::gui::UserGroupSelectionDialog>(
        [typed](veltrano::gui::UserGroupSelectionDialog* picker) {
            picker->findChild<QTextEdit*>(QStringLiteral("objectTextEdit"))->setPlainText(typed);
            picker->save();
            if (picker->isVisible())
                picker->reject();
        },
        seen);
}

// Runs `step` with the next context menu once it is shown, then closes it.
inline void whenPopup(std::function<void(QMenu*)> step, bool* seen)
{
    auto* timer = new QTimer;
    const QDeadlineTimer deadline(5000);
    QObject::connect(timer, &QTimer::timeout, [timer, step, seen, deadline]() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu && menu->isVisible()) {
            timer->stop();
            timer->deleteLater();
            *seen = true;
            step(menu);
            menu->close();
            return;
        }
        if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(5);
}

// The texts of a menu's actions with their enabled state, "Edit:on".
inline QStringList menuEntries(QMenu* menu)
{
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << action->text() + (action->isEnabled() ? QStringLiteral(":on") : QStringLiteral(":off"));
    return entries;
}

// The window of the program, connected to a stand-in for each test.
class WindowFixture
{
public:
    void start()
    {
        windowtest::isolateSettings();
        QApplication::setQuitOnLastWindowClosed(false);
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Test-Password-7"};
        fixture = std::make_unique<quorvane::testsupport::StandinFixture>(options);
        window = windowtest::createWindow();
    }

    void stop()
    {
        context()->disconnectServer();
        context()->shutdown();
        fixture.reset();
    }

    bool connectWindow()
    {
        windowtest::ModalWatcher watcher; // trusts the stand-in's certificate
        return window->connectToServer(QString::fromStdString(fixture->host()), fixture->port(),
                                       windowtest::adminAccount(*fixture),
                                       QString::fromStdString(fixture->server().adminAccount().password));
    }

    void disconnect()
    {
        context()->disconnectServer();
        window->setSaveEnabled(false);
    }

    // Save pressed; true when it went through without a message box.
    bool save()
    {
        auto* button = widget<QPushButton>("saveButton");
        if (!button->isEnabled())
            return false;
        windowtest::ModalWatcher watcher;
        button->click();
        return context()->isLoggedIn() && watcher.boxes.isEmpty();
    }

    static veltrano::kmqquorvane::AppContextQuorvaneAdmin* context()
    {
        return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
    }
    // A widget of the window's form by its object name; the test fails hard
    // when it is missing.
    template <class T>
    T* widget(const char* name) const
    {
        T* found = window->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    veltrano::gui::gateway::GatewayPage* page() const
    {
        return window->findChild<veltrano::gui::gateway::GatewayPage*>();
    }
    quorvane::standin::GatewayStandin& standin() { return fixture->server().service<quorvane::standin::GatewayStandin>("gw"); }
    quorvane::standin::StandinJournal& journal() { return fixture->server().journal(); }
    // One of the page's actions ("rdgwDisconnectSessionAction", ...).
    QAction* action(const char* name) const
    {
        auto* found = page()->findChild<QAction*>(QLatin1String(name));
        if (!found)
            qFatal("no action %s", name);
        return found;
    }

    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture;
    veltrano::gui::MainWindow* window = nullptr;
};

} // namespace gatewaytest
