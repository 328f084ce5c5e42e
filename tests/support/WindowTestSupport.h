#pragma once

// Shared helpers of the main-window tests: settings kept away from the user's
// own, the window created by the application context as the program does,
// a connection to a stand-in, and a watcher that answers the modal dialogs
// the window opens and records what they said.

#include "AppContextQuorvaneAdmin.h"
#include "ModalGuard.h"
#include "Page.h"
#include "PageTab.h"
#include "StandinTestSupport.h"
#include "certificatetrustdialog.h"
#include "mainwindow.h"
#include "sidebar.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <functional>
#include <memory>

namespace windowtest {

// Call before the first QSettings or context use of a test program; later
// calls change nothing.
inline QString isolateSettings()
{
    static QTemporaryDir dir;
    static bool done = false;
    if (done)
        return dir.path();
    done = true;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    // Tests never reach outside the machine: the release check of a connected
    // window goes to a closed loopback port unless a test sets its own server.
    {
        QScopedPointer<QSettings> settings(
            veltrano::kmqquorvane::AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
        settings->setValue(QStringLiteral("updateManager/update-server"), QStringLiteral("https://127.0.0.1:9"));
        // A slower build (QUORVANE_TEST_TIME_SCALE, the sanitizers') gives
        // one call the same factor as the tests' own bounds: a load of
        // thousands of entries there outlasted the console's limits at load.
        // The poll limits stay as they are; tests of them set their own.
        bool scaled = false;
        const int scale = qEnvironmentVariableIntValue("QUORVANE_TEST_TIME_SCALE", &scaled);
        if (scaled && scale > 1) {
            settings->setValue(QStringLiteral("connection/connectTimeoutSeconds"), 15 * scale);
            settings->setValue(QStringLiteral("connection/callTimeoutSeconds"), 120 * scale);
            settings->setValue(QStringLiteral("connection/minimumRateSeconds"), 10 * scale);
        }
    }
    return dir.path();
}

// The context's init creates the window through the factory the program
// installs; the context owns it until shutdown.
inline veltrano::gui::MainWindow* createWindow()
{
    auto* context = veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
    context->setMainWindowFactory([]() { return new veltrano::gui::MainWindow(); });
    if (!context->init())
        return nullptr;
    auto* window = static_cast<veltrano::gui::MainWindow*>(context->mainWindow());
    // As showMainWindow does, without showing (a shown window would open the
    // connect dialog by itself).
    window->setConnected(false);
    return window;
}

inline QString adminAccount(quorvane::testsupport::StandinFixture& fixture)
{
    const auto account = fixture.server().adminAccount();
    const QString user = QString::fromStdString(account.user);
    return account.domain.empty() ? user : QString::fromStdString(account.domain) + QLatin1Char('\\') + user;
}

// Answers every modal dialog that comes up while it lives: message boxes
// with the queued answers (then No where offered, else OK), the certificate
// trust prompt as `trust` says, any other dialog with Cancel.
class ModalWatcher : public QObject
{
public:
    ModalWatcher()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this]() { poll(); });
        m_timer.start();
    }

    void answer(QMessageBox::StandardButton button) { m_answers.append(button); }

    struct Seen {
        QString title;
        QString text;
        QString detailedText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // What Enter would have chosen.
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };
    QList<Seen> boxes;
    bool trust = true;
    int trustPrompts = 0;
    bool lastTrustPromptChanged = false;

    QStringList texts() const
    {
        QStringList result;
        for (const Seen& seen : boxes)
            result << seen.text;
        return result;
    }

private:
    void poll()
    {
        QWidget* widget = QApplication::activeModalWidget();
        if (!widget || widget->property("windowtest-handled").toBool())
            return;
        widget->setProperty("windowtest-handled", true);
        modalguard::claim(widget);
        if (auto* box = qobject_cast<QMessageBox*>(widget)) {
            QAbstractButton* preset = box->defaultButton();
            boxes.append({box->windowTitle(), box->text(), box->detailedText(), box->icon(),
                          preset ? box->standardButton(preset) : QMessageBox::NoButton});
            QAbstractButton* button = nullptr;
            if (!m_answers.isEmpty())
                button = box->button(m_answers.takeFirst());
            if (!button)
                button = box->button(QMessageBox::No);
            if (!button)
                button = box->button(QMessageBox::Ok);
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().first();
            if (button)
                button->click();
            else
                box->reject();
            return;
        }
        if (auto* prompt = qobject_cast<veltrano::gui::CertificateTrustDialog*>(widget)) {
            ++trustPrompts;
            lastTrustPromptChanged = prompt->isChanged();
            if (trust)
                prompt->trustButton()->click();
            else
                prompt->reject();
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialog->reject();
    }

    QTimer m_timer;
    QList<QMessageBox::StandardButton> m_answers;
};

// Builds the tabs of every built page under `parent` (and of `parent`
// itself): a page's tab sets its widgets up when it is first shown, and a
// test that finds a widget by name finds it whether or not its tab was shown.
inline void buildTabsUnder(const QObject* parent)
{
    auto* object = const_cast<QObject*>(parent);
    if (auto* tab = qobject_cast<veltrano::gui::PageTab*>(object))
        tab->ensureBuilt();
    if (auto* page = qobject_cast<veltrano::gui::Page*>(object)) {
        if (page->isBuilt())
            page->ensureTabsBuilt();
    }
    for (veltrano::gui::Page* page : object->findChildren<veltrano::gui::Page*>()) {
        if (page->isBuilt())
            page->ensureTabsBuilt();
    }
    for (veltrano::gui::PageTab* tab : object->findChildren<veltrano::gui::PageTab*>())
        tab->ensureBuilt();
}

// The line edit of `window` of that name, every tab built and every group
// around it switched on: a switched-off group keeps its fields out of the
// checks, so a test of a field's rule turns them on.
inline QLineEdit* enabledLineEdit(QWidget* window, const QString& name)
{
    buildTabsUnder(window);
    auto* edit = window->findChild<QLineEdit*>(name);
    for (QWidget* widget = edit; widget && widget != window; widget = widget->parentWidget())
        widget->setEnabled(true);
    return edit;
}

// A widget of `parent` by object name; the test program stops when it is
// missing (a renamed widget is a fault of the test set-up, not a failure).
// A widget of a tab not shown yet is found too (the tab is built for it).
template <typename T>
T* child(const QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found) {
        buildTabsUnder(parent);
        found = parent->findChild<T*>(QLatin1String(name));
    }
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// Brings `widget` on the screen: the tab and stack pages holding it become
// the current ones.
inline void reveal(QWidget* widget)
{
    for (QWidget* child = widget; child && child->parentWidget(); child = child->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(child);
        else
            stack->setCurrentWidget(child);
    }
}

// ---- what a user presses in the window's frame ------------------------------
// The window's own buttons and menu entries, pressed only while the user
// could press them: each returns false, and does nothing, when its button or
// entry is off or hidden. A question they ask ("lose the changes?") is
// answered by the test's ModalWatcher, as before any other box.

// The entry of the window's menu bar with this object name ("disconnectAction"),
// in whichever menu holds it; the test program stops when there is none.
inline QAction* menuEntry(const QWidget* window, const char* name)
{
    for (QAction* menu : child<QMenuBar>(window, "m_menuBar")->actions()) {
        if (!menu->menu())
            continue;
        for (QAction* entry : menu->menu()->actions()) {
            if (entry->objectName() == QLatin1String(name))
                return entry;
        }
    }
    qFatal("no menu entry %s", name);
    return nullptr;
}

// Chooses a menu-bar entry as a click on it does.
inline bool chooseMenuBarEntry(const QWidget* window, const char* name)
{
    QAction* entry = menuEntry(window, name);
    if (!entry->isEnabled() || !entry->isVisible())
        return false;
    entry->trigger();
    return true;
}

// Server > Disconnect.
inline bool disconnectFromMenu(const QWidget* window)
{
    return chooseMenuBarEntry(window, "disconnectAction");
}

// One of the buttons below the pages ("refreshButton", "saveButton").
inline bool pressFrameButton(const QWidget* window, const char* name)
{
    auto* button = child<QPushButton>(window, name);
    if (!button->isEnabled() || !button->isVisibleTo(button->window()))
        return false;
    button->click();
    return true;
}

inline bool pressRefresh(const QWidget* window)
{
    return pressFrameButton(window, "refreshButton");
}

inline bool pressSave(const QWidget* window)
{
    return pressFrameButton(window, "saveButton");
}

// Answers Yes, while it lives, to the window's "Not all data is saved!"
// question as soon as the question is shown (before any ModalWatcher polls):
// the changes are dropped. Every other box is left to the test.
class DropChangesAnswer : public QObject
{
public:
    DropChangesAnswer() { qApp->installEventFilter(this); }
    ~DropChangesAnswer() override { qApp->removeEventFilter(this); }
    DropChangesAnswer(const DropChangesAnswer&) = delete;
    DropChangesAnswer& operator=(const DropChangesAnswer&) = delete;

    int answered = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(watched) : nullptr;
        if (!box || box->windowTitle() != QLatin1String("Not all data is saved!")
            || box->property("windowtest-handled").toBool())
            return false;
        box->setProperty("windowtest-handled", true);
        modalguard::claim(box);
        ++answered;
        const QPointer<QMessageBox> shown(box);
        QTimer::singleShot(0, box, [shown]() {
            if (QAbstractButton* yes = shown ? shown->button(QMessageBox::Yes) : nullptr)
                yes->click();
        });
        return false;
    }
};

// Refresh pressed and, when the window asks, the unsaved changes dropped:
// every page shows what the server stores now. False when Refresh is off
// (no session).
inline bool reload(const QWidget* window)
{
    DropChangesAnswer answer;
    return pressRefresh(window);
}

// Runs a step on the next modal dialog that opens after this call (a dialog
// started by the code under test), e.g. to fill it and press OK.
inline void onNextDialog(std::function<void(QDialog*)> step)
{
    QWidget* before = QApplication::activeModalWidget();
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, before, step]() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == before)
            return;
        timer->stop();
        timer->deleteLater();
        modalguard::claim(dialog);
        const QPointer<QDialog> stepped(dialog);
        step(dialog);
        modalguard::release(stepped);
    });
    timer->start();
}

// Runs `step` once a modal dialog of class T is on top (giving up after five
// seconds, rejecting whatever is modal so that the test does not hang).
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
            modalguard::claim(dialog);
            const QPointer<T> stepped(dialog);
            step(dialog);
            modalguard::release(stepped);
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

// The set-up every window test shares: settings kept apart, one stand-in for
// the test program, the window as the program creates it, and its logon as
// the stand-in's administrator.
//   initTestCase:    QVERIFY(m_session.start(options));
//   init:            m_session.server().reset(); QVERIFY(m_session.connect());
//   cleanup:         m_session.disconnect();
//   cleanupTestCase: m_session.stop();
class WindowSession
{
public:
    // The pages the side bar opens.
    static constexpr int kSideBarPages = 6;

    bool start(quorvane::standin::StandinOptions options = {})
    {
        isolateSettings();
        QApplication::setQuitOnLastWindowClosed(false);
        m_fixture = std::make_unique<quorvane::testsupport::StandinFixture>(std::move(options));
        m_window = createWindow();
        return m_window != nullptr;
    }

    // A new stand-in in place of the running one (another configuration, a
    // server that is not the previous one); the window is disconnected first.
    void restartStandin(quorvane::standin::StandinOptions options = {})
    {
        disconnect();
        m_fixture.reset();
        m_fixture = std::make_unique<quorvane::testsupport::StandinFixture>(std::move(options));
    }

    // The window's whole logon to the stand-in, its certificate trusted when
    // asked; true when the window ends up connected.
    bool connect()
    {
        ModalWatcher watcher;
        return m_window->connectToServer(host(), port(), account(), password());
    }

    // Shows the window at `size`, as tests that time or look at what it lays
    // out have it; true when the window system exposed it.
    bool showSized(QSize size = QSize(1024, 768))
    {
        m_window->resize(size);
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window);
    }

    // Shows the window as the active one (for keyboard tests); true when the
    // window system made it active.
    bool showActive()
    {
        m_window->show();
        QApplication::setActiveWindow(m_window);
        return QTest::qWaitForWindowActive(m_window);
    }

    // Ends the session without a question (changes are dropped).
    void disconnect()
    {
        veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->disconnectServer();
        if (m_window)
            m_window->setSaveEnabled(false);
    }

    void stop()
    {
        auto* context = veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
        context->disconnectServer();
        context->shutdown();
        m_window = nullptr;
        m_fixture.reset();
    }

    veltrano::gui::MainWindow* window() const { return m_window; }
    quorvane::testsupport::StandinFixture& fixture() { return *m_fixture; }
    quorvane::standin::StandinServer& server() { return m_fixture->server(); }
    template <class Service>
    Service& service(const char* name)
    {
        return m_fixture->server().service<Service>(name);
    }

    QString host() const { return QString::fromStdString(m_fixture->host()); }
    int port() const { return m_fixture->port(); }
    QString account() const { return adminAccount(*m_fixture); }
    QString password() const { return QString::fromStdString(m_fixture->server().adminAccount().password); }

    // The window's page (or page part) of class P (pages/<area>/), for the
    // slots a test calls directly; a page is built first, with its tabs (a
    // test reaches their widgets directly).
    template <class P>
    P* page() const
    {
        P* found = m_window->findChild<P*>();
        if (!found)
            qFatal("no page %s", P::staticMetaObject.className());
        if (auto* built = qobject_cast<veltrano::gui::Page*>(found))
            built->ensureTabsBuilt();
        if (auto* tab = qobject_cast<veltrano::gui::PageTab*>(found))
            tab->ensureBuilt();
        return found;
    }

    // Shows the page of a side-bar entry through the entry, as a click does
    // (a page builds its widgets when it is first shown), then the entry that
    // was checked before again; true when the page is built. While
    // disconnected the entries are off, and the page stack shows the page.
    bool showPageOnce(int sideBarIndex)
    {
        auto* bar = child<SideBar>(m_window, "m_sideBar");
        const QList<QAction*> entries = bar->findChildren<QAction*>();
        QAction* entry = entries.value(sideBarIndex);
        if (entry && entry->isEnabled()) {
            QAction* before = nullptr;
            for (QAction* other : entries) {
                if (other->isChecked())
                    before = other;
            }
            bar->selectActionAt(sideBarIndex);
            if (before && before != entry)
                bar->selectActionAt(entries.indexOf(before));
        } else {
            auto* stack = child<QStackedWidget>(m_window, "m_stackedWidget");
            const int shown = stack->currentIndex();
            stack->setCurrentIndex(sideBarIndex);
            stack->setCurrentIndex(shown);
        }
        veltrano::gui::Page* page = m_window->sideBarPage(sideBarIndex);
        return page && page->isBuilt();
    }

    // The set-up of a program whose tests drive the connected window by
    // keyboard and mouse: started, connected, and the active window; true
    // when all of it went well.
    bool startConnectedAndActive() { return start() && connect() && showActive(); }

    // The set-up of a program whose tests look at every page: started,
    // connected, and every page shown once with all its tabs built; true
    // when the window started and connected.
    bool startWithEveryTabBuilt()
    {
        if (!start() || !connect())
            return false;
        buildEveryTab();
        return true;
    }

    // Every page shown once (as a click on its entry does), and all their
    // tabs built.
    void buildEveryTab()
    {
        for (int i = 0; i < kSideBarPages; ++i)
            showPageOnce(i);
        buildTabsUnder(m_window);
    }

    // A widget of the window by object name.
    template <typename T>
    T* widget(const char* name) const
    {
        return child<T>(m_window, name);
    }

private:
    std::unique_ptr<quorvane::testsupport::StandinFixture> m_fixture;
    veltrano::gui::MainWindow* m_window = nullptr;
};

// Where each widget stands in `window` and how large it is: equal lists
// before and after a change mean that nothing moved under the pointer.
inline QList<QRect> placesIn(const QWidget* window, const QList<QWidget*>& widgets)
{
    QList<QRect> places;
    for (const QWidget* widget : widgets)
        places << QRect(widget->mapTo(window, QPoint()), widget->size());
    return places;
}

} // namespace windowtest
