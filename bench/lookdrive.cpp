// The console driven by the keyboard alone, as a user without a mouse meets
// it, with a picture of the screen after each step: the real window against
// the stand-in (sample data, its certificate not trusted yet), started as
// main.cpp starts it, in the look of LookStyle.h. Run it on a real display
// server, so that the fonts are the desktop's:
//
//     xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb
//         QUORVANE_LOOK_POINT_SIZE=12 QUORVANE_LOOK_DARK=1
//         QUORVANE_LOOK_SHOTS=/tmp/shots build/bench/lookdrive steps.txt
//
// (one command line).
//
// The steps file holds one step a line (# starts a comment):
//
//   key <keys> [count]   a key (a QKeySequence text: Tab, Shift+Tab, Down,
//                        Return, Space, Alt+C, Ctrl+S) sent to the widget
//                        with the focus, count times
//   type <text>          the text typed there; $host, $port, $user and
//                        $password stand for the stand-in's address and
//                        account
//   wait <ms>            events run for that long
//   shot <name>          a picture of the screen as <name>.png
//   walk [shots]         Tab pressed until the focus is back where it
//                        started, each stop reported (and pictured)
//   walkback [shots]     the same with Shift+Tab
//   chain                the Tab chain of the active window from the focus
//                        on: each stop that Tab can reach, with the hidden
//                        and disabled stops it passes over
//   names                the active window as assistive technology reads
//                        it: every shown object of its accessibility tree
//                        that takes the focus, with its role, name and
//                        description
//   page <n>             the side bar's n-th shown entry selected (from 0),
//                        as a click on it would
//   tabs <name>          a picture of every tab of the shown tab widgets
//                        of the active window (nested ones too), as
//                        <name>-<tab>-<tab>.png, each tab shown in turn and
//                        the first one shown again at the end
//   click <object name>  the shown button of that name clicked (a dialog it
//                        opens runs the next steps)
//   focus <object name>  the focus put on the widget of that name (its tabs
//                        and page shown first), as Tab would put it there
//   size                 the active window's size, the least size it asks
//                        for and the screen's
//   contrast             every shown label and line edit of the active
//                        window whose text is below 4.5:1 against what is
//                        behind it, by their palettes
//
// QUORVANE_LOOK_LONG_POLICY=1 adds a server policy with longer texts (a
// long name, several groups and servers) to the gateway's and the web
// client's sample data, as a larger site has them.
//
// After each key the focus is printed (class, object name, text, window),
// with a warning when it sits on a hidden or disabled widget; with
// QUORVANE_LOOK_EVERY=1 every key is pictured too (step-NNN.png). A key
// that opens a modal dialog returns only when the dialog closes: the next
// step is therefore started by a timer before each key, and runs inside the
// dialog's event loop.

#include "ConsoleWindow.h"
#include "LookStyle.h"
#include "sidebar.h"
#include "statuscolours.h"
#include "StandinLongNames.h"
#include "StandinServer.h"
#include "StartupLocale.h"
#include "gateway/GatewayStandin.h"
#include "webclient/WebClientStandin.h"

#include <QAbstractButton>
#include <QAction>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <QTranslator>
#include <QWidget>

#include <csignal>
#include <cstdio>

using namespace quorvane::bench;
using namespace quorvane::standin;

namespace {

struct Step {
    QString verb;
    QString argument;
    int count = 1;
    int line = 0;
};

QString describe(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("(nothing)");
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        text = edit->echoMode() == QLineEdit::Normal ? edit->text() : QStringLiteral("(hidden)");
    else if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    text = text.left(40);
    QString where = widget->window() ? widget->window()->windowTitle().left(24) : QString();
    return QStringLiteral("%1 %2 \"%3\" in \"%4\"")
        .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(), text, where);
}

// Why Tab should not stop at `widget`, or an empty text when it may.
QString unfitStop(const QWidget* widget)
{
    if (!widget->isVisible())
        return QStringLiteral("HIDDEN");
    if (!widget->isEnabled())
        return QStringLiteral("DISABLED");
    const QRect shown = widget->visibleRegion().boundingRect();
    if (shown.isEmpty())
        return QStringLiteral("COVERED");
    return QString();
}

class Driver : public QObject {
public:
    Driver(QList<Step> steps, QString shots, QHash<QString, QString> words)
        : steps_(std::move(steps))
        , shots_(std::move(shots))
        , words_(std::move(words))
    {
        every_ = !shots_.isEmpty() && qEnvironmentVariableIntValue("QUORVANE_LOOK_EVERY") == 1;
    }

    void start() { QTimer::singleShot(0, this, [this] { next(); }); }

    // The timer of the next step, started before each step: it runs the
    // next step once this one is done, or at once inside a modal dialog
    // this step opened (whose event loop runs it).
    void nextSoon()
    {
        QTimer::singleShot(kStepPause, this, [this] {
            if (busy_ && QApplication::activeModalWidget() == modalAtStep_) {
                nextSoon();
                return;
            }
            next();
        });
    }
    bool failed() const { return failed_; }

private:
    void next()
    {
        if (index_ >= steps_.size()) {
            std::printf("done\n");
            std::fflush(stdout);
            QApplication::exit(failed_ ? 1 : 0);
            return;
        }
        const Step step = steps_.at(index_++);
        if (step.verb == QLatin1String("wait")) {
            QTimer::singleShot(step.argument.toInt(), this, [this] { next(); });
            return;
        }
        // Started before the step: a key that opens a modal dialog returns
        // when the dialog closes, and the steps run on in its event loop.
        nextSoon();
        modalAtStep_ = QApplication::activeModalWidget();
        busy_ = true;
        run(step);
        busy_ = false;
    }

    void run(const Step& step)
    {
        if (step.verb == QLatin1String("key")) {
            for (int i = 0; i < step.count; ++i)
                sendKey(step);
        } else if (step.verb == QLatin1String("type")) {
            QWidget* target = focused();
            QTest::keyClicks(target, substituted(step.argument));
            report(QStringLiteral("type"), step);
        } else if (step.verb == QLatin1String("shot")) {
            shoot(step.argument);
        } else if (step.verb == QLatin1String("walk") || step.verb == QLatin1String("walkback")) {
            walk(step);
        } else if (step.verb == QLatin1String("chain")) {
            printChain();
        } else if (step.verb == QLatin1String("names")) {
            printNames();
        } else if (step.verb == QLatin1String("page")) {
            selectPage(step);
        } else if (step.verb == QLatin1String("tabs")) {
            shootTabs(activeWindow(), step.argument);
        } else if (step.verb == QLatin1String("click")) {
            click(step);
        } else if (step.verb == QLatin1String("focus")) {
            focusOn(step);
        } else if (step.verb == QLatin1String("size")) {
            printSize();
        } else if (step.verb == QLatin1String("contrast")) {
            printContrast();
        } else {
            std::fprintf(stderr, "line %d: unknown step %s\n", step.line, qPrintable(step.verb));
            failed_ = true;
        }
    }

    static QWidget* activeWindow()
    {
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal;
        if (QWidget* window = QApplication::activeWindow())
            return window;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->inherits("QMainWindow"))
                return widget;
        }
        return nullptr;
    }

    void selectPage(const Step& step)
    {
        QWidget* window = activeWindow();
        auto* bar = window ? window->findChild<SideBar*>() : nullptr;
        const QList<QAction*> shown = bar ? bar->shownActions() : QList<QAction*>();
        QAction* entry = shown.value(step.argument.toInt());
        if (!entry || !entry->isEnabled()) {
            std::fprintf(stderr, "line %d: no page %s to select\n", step.line, qPrintable(step.argument));
            failed_ = true;
            return;
        }
        bar->selectAction(entry);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        std::printf("page %s \"%s\"\n", qPrintable(step.argument), qPrintable(entry->text()));
        std::fflush(stdout);
    }

    // Each tab of the shown tab widgets under `root` in turn, pictured,
    // with the tab widgets shown inside each tab.
    void shootTabs(QWidget* root, const QString& name)
    {
        if (!root)
            return;
        QList<QTabWidget*> outer;
        for (QTabWidget* tabs : root->findChildren<QTabWidget*>()) {
            if (!tabs->isVisible())
                continue;
            // Only the outermost shown ones: an inner one is reached
            // through its own tab.
            bool inner = false;
            for (QWidget* up = tabs->parentWidget(); up && up != root; up = up->parentWidget()) {
                if (qobject_cast<QTabWidget*>(up))
                    inner = true;
            }
            if (!inner)
                outer.append(tabs);
        }
        if (outer.isEmpty()) {
            shoot(name);
            return;
        }
        for (int t = 0; t < outer.size(); ++t) {
            QTabWidget* tabs = outer.at(t);
            const QString prefix = outer.size() == 1 ? name : QStringLiteral("%1-w%2").arg(name).arg(t);
            const int first = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                    continue;
                tabs->setCurrentIndex(i);
                for (int k = 0; k < 5; ++k)
                    QApplication::processEvents();
                const QString tabName = QStringLiteral("%1-%2").arg(prefix).arg(i);
                std::printf("tab %s \"%s\"\n", qPrintable(tabName), qPrintable(tabs->tabText(i)));
                std::fflush(stdout);
                shootTabs(tabs->widget(i), tabName);
            }
            tabs->setCurrentIndex(first);
        }
    }

    void click(const Step& step)
    {
        QWidget* window = activeWindow();
        QAbstractButton* button = nullptr;
        if (window) {
            for (QAbstractButton* candidate : window->findChildren<QAbstractButton*>(step.argument)) {
                if (candidate->isVisible())
                    button = candidate;
            }
        }
        if (!button && window) {
            // A button on a tab not shown: its tabs (and page) are shown
            // first, as the user would open them.
            button = window->findChild<QAbstractButton*>(step.argument);
            reveal(button);
            if (button && !button->isVisible())
                button = nullptr;
        }
        if (!button) {
            std::fprintf(stderr, "line %d: no shown button %s\n", step.line, qPrintable(step.argument));
            failed_ = true;
            return;
        }
        std::printf("click %s\n", qPrintable(describe(button)));
        std::fflush(stdout);
        button->click();
    }

    void focusOn(const Step& step)
    {
        QWidget* window = activeWindow();
        QWidget* widget = window ? window->findChild<QWidget*>(step.argument) : nullptr;
        reveal(widget);
        if (!widget || !widget->isVisible()) {
            std::fprintf(stderr, "line %d: no shown widget %s\n", step.line, qPrintable(step.argument));
            failed_ = true;
            return;
        }
        widget->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        report(QStringLiteral("focus"), step);
    }

    // Shows the stacked pages and tabs that hold `widget`.
    static void reveal(QWidget* widget)
    {
        if (!widget)
            return;
        QWidget* child = widget;
        for (QWidget* up = widget->parentWidget(); up; child = up, up = up->parentWidget()) {
            if (auto* stack = qobject_cast<QStackedWidget*>(up)) {
                if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                    tabs->setCurrentWidget(child);
                else
                    stack->setCurrentWidget(child);
            }
        }
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    static void printSize()
    {
        QWidget* window = activeWindow();
        if (!window)
            return;
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        std::printf("size of \"%s\": %dx%d, least %dx%d, screen %dx%d%s\n", qPrintable(window->windowTitle()),
                    window->width(), window->height(), window->minimumSizeHint().width(),
                    window->minimumSizeHint().height(), screen.width(), screen.height(),
                    window->minimumSizeHint().width() > screen.width() ? "  <-- wider than the screen" : "");
        std::fflush(stdout);
    }

    // The colour behind `widget`: its own base where it draws one, else the
    // window colour of the nearest widget that fills its background.
    static QColor behind(const QWidget* widget, QPalette::ColorRole own)
    {
        if (own == QPalette::Base)
            return widget->palette().color(QPalette::Base);
        for (const QWidget* up = widget; up; up = up->parentWidget()) {
            if (up->autoFillBackground() || up->isWindow())
                return up->palette().color(up->backgroundRole());
        }
        return widget->palette().color(QPalette::Window);
    }

    static void printContrast()
    {
        QWidget* window = activeWindow();
        if (!window)
            return;
        std::printf("contrast in \"%s\":\n", qPrintable(window->windowTitle()));
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible())
                continue;
            QString text;
            QColor front;
            QColor back;
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                text = label->text();
                const QPalette::ColorGroup group = label->isEnabled() ? QPalette::Active : QPalette::Disabled;
                front = label->palette().color(group, label->foregroundRole());
                back = behind(label, QPalette::Window);
            } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                text = edit->text();
                const QPalette::ColorGroup group = edit->isEnabled() ? QPalette::Active : QPalette::Disabled;
                front = edit->palette().color(group, QPalette::Text);
                back = edit->palette().color(group, QPalette::Base);
            }
            if (text.trimmed().isEmpty())
                continue;
            const qreal ratio = veltrano::gui::contrastRatio(front, back);
            if (ratio < 4.5) {
                std::printf("  %.2f:1 %s on %s: %s%s\n", ratio, qPrintable(front.name()), qPrintable(back.name()),
                            qPrintable(describe(widget)), widget->isEnabled() ? "" : " (disabled)");
            }
        }
        std::fflush(stdout);
    }

    static void printNames()
    {
        QWidget* window = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                            : QApplication::activeWindow();
        if (!window)
            window = focused();
        std::printf("names of %s\n", qPrintable(window ? window->windowTitle() : QString()));
        std::function<void(QAccessibleInterface*, int)> walkTree = [&](QAccessibleInterface* node, int depth) {
            if (!node || depth > 40)
                return;
            const QAccessible::State state = node->state();
            if (state.invisible || state.offscreen)
                return;
            if (state.focusable) {
                std::printf("  %s %s \"%s\"%s%s\n", qPrintable(QString::number(node->role(), 16)),
                            node->object() ? node->object()->objectName().toUtf8().constData() : "",
                            qPrintable(node->text(QAccessible::Name)),
                            node->text(QAccessible::Description).isEmpty() ? "" : " - ",
                            qPrintable(node->text(QAccessible::Description)));
            }
            // A list's rows and cells are its own.
            const QAccessible::Role role = node->role();
            if (role == QAccessible::Table || role == QAccessible::List || role == QAccessible::Tree
                || role == QAccessible::PageTabList)
                return;
            for (int i = 0; i < node->childCount(); ++i)
                walkTree(node->child(i), depth + 1);
        };
        walkTree(QAccessible::queryAccessibleInterface(window), 0);
        std::fflush(stdout);
    }

    QString substituted(QString text) const
    {
        for (auto it = words_.cbegin(); it != words_.cend(); ++it)
            text.replace(QLatin1Char('$') + it.key(), it.value());
        return text;
    }

    static QWidget* focused()
    {
        // An open menu takes the keys, as it grabs the keyboard.
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup;
        if (QWidget* widget = QApplication::focusWidget())
            return widget;
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal;
        if (QWidget* window = QApplication::activeWindow())
            return window;
        // Without a window manager (a bare Xvfb) no window is made active
        // again when a dialog closes: the main window is, as a window
        // manager would do it.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->inherits("QMainWindow")) {
                std::printf("(main window activated, as a window manager would)\n");
                widget->activateWindow();
                QElapsedTimer waiting;
                waiting.start();
                while (!widget->isActiveWindow() && waiting.elapsed() < 2000)
                    QApplication::processEvents(QEventLoop::AllEvents, 50);
                if (QWidget* now = QApplication::focusWidget())
                    return now;
                return widget;
            }
        }
        return nullptr;
    }

    void sendKey(const Step& step)
    {
        const QKeySequence sequence(step.argument);
        if (sequence.isEmpty()) {
            std::fprintf(stderr, "line %d: no key in \"%s\"\n", step.line, qPrintable(step.argument));
            failed_ = true;
            return;
        }
        const int combined = sequence[0];
        const auto key = static_cast<Qt::Key>(combined & ~Qt::KeyboardModifierMask);
        const auto modifiers = static_cast<Qt::KeyboardModifiers>(combined & Qt::KeyboardModifierMask);
        QWidget* target = focused();
        if (!target) {
            std::fprintf(stderr, "line %d: no window to send %s to\n", step.line, qPrintable(step.argument));
            failed_ = true;
            return;
        }
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
        report(step.argument, step);
    }

    // Tab from the focus on until it comes back, each stop reported; with
    // the argument "shots" each stop is pictured.
    void walk(const Step& step)
    {
        QWidget* start = focused();
        if (!start)
            return;
        start = QApplication::focusWidget();
        Step tab = step;
        tab.argument = step.verb == QLatin1String("walk") ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab");
        const bool pictured = step.argument == QLatin1String("shots");
        const bool every = every_;
        every_ = pictured;
        for (int i = 0; i < kLongestWalk; ++i) {
            sendKey(tab);
            if (QApplication::focusWidget() == start || !QApplication::focusWidget())
                break;
        }
        every_ = every;
        if (QApplication::focusWidget() != start)
            std::printf("walk: the focus did not come back to where it started\n");
    }

    void report(const QString& what, const Step& step)
    {
        ++keys_;
        QWidget* now = QApplication::focusWidget();
        QString warning;
        if (now) {
            const QString unfit = unfitStop(now);
            if (!unfit.isEmpty())
                warning = QStringLiteral("  <-- focus on a %1 widget").arg(unfit.toLower());
        }
        std::printf("%03d line %d %-10s -> %s%s\n", keys_, step.line, qPrintable(what), qPrintable(describe(now)),
                    qPrintable(warning));
        std::fflush(stdout);
        if (every_)
            shoot(QStringLiteral("step-%1").arg(keys_, 3, 10, QLatin1Char('0')));
    }

    void shoot(const QString& name) const
    {
        if (shots_.isEmpty())
            return;
        // Painting first, so that the picture shows the focus just moved.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPixmap picture = screen->grabWindow(0);
        picture.save(QDir(shots_).filePath(name + QStringLiteral(".png")));
        // And the focus with some of its surroundings, to compare the
        // focus mark's look at a glance.
        if (const QWidget* widget = QApplication::focusWidget()) {
            const qreal ratio = picture.devicePixelRatio();
            const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
            const QRect around = area.adjusted(-40, -20, 40, 20).intersected(screen->geometry());
            const QRect pixels(around.topLeft() * ratio, around.size() * ratio);
            picture.copy(pixels).save(QDir(shots_).filePath(name + QStringLiteral("-focus.png")));
        }
    }

    static void printChain()
    {
        focused();
        QWidget* start = QApplication::focusWidget();
        if (!start) {
            start = QApplication::activeWindow();
            std::printf("chain: no focus; active window \"%s\"\n",
                        start ? qPrintable(start->windowTitle()) : "(none)");
            if (!start)
                return;
        }
        QWidget* window = start->window();
        std::printf("chain of \"%s\":\n", qPrintable(window->windowTitle()));
        QWidget* widget = start;
        int guard = 0;
        do {
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->window() == window) {
                const QString unfit = unfitStop(widget);
                std::printf("  %s %s\n", unfit.isEmpty() ? "stop" : qPrintable(unfit.toLower()),
                            qPrintable(describe(widget)));
            }
            widget = widget->nextInFocusChain();
        } while (widget && widget != start && ++guard < 2000);
        std::fflush(stdout);
    }

    static constexpr int kStepPause = 250;
    static constexpr int kLongestWalk = 120;
    QList<Step> steps_;
    QString shots_;
    QHash<QString, QString> words_;
    int index_ = 0;
    bool busy_ = false;
    QWidget* modalAtStep_ = nullptr;
    int keys_ = 0;
    bool every_ = false;
    bool failed_ = false;
};

bool readSteps(const QString& path, QList<Step>& steps)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    QTextStream in(&file);
    int number = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++number;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        Step step;
        step.line = number;
        const int space = line.indexOf(QLatin1Char(' '));
        step.verb = space < 0 ? line : line.left(space);
        step.argument = space < 0 ? QString() : line.mid(space + 1).trimmed();
        if (step.verb == QLatin1String("key")) {
            const QStringList parts = step.argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            bool counted = false;
            const int count = parts.size() == 2 ? parts.at(1).toInt(&counted) : 0;
            if (counted && count > 0) {
                step.argument = parts.at(0);
                step.count = count;
            }
        }
        steps.append(step);
    }
    return true;
}

void addLongServerPolicies(StandinServer& server)
{
    auto& gateway = server.service<GatewayStandin>("gw");
    auto config = gateway.config();
    config.resourceAuthorizations.push_back(longServerPolicy());
    gateway.setConfig(config);
    auto& webClient = server.service<WebClientStandin>("wca");
    auto data = webClient.data();
    data.serverPolicies.push_back(longServerPolicy());
    webClient.setData(data);
}

} // namespace

int main(int argc, char* argv[])
{
    veltrano::kmqquorvane::prepareProcessLocale();
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QTranslator translator;
    veltrano::kmqquorvane::installTranslation(translator);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    applyLookFromEnvironment();

    if (argc < 2) {
        std::fprintf(stderr, "usage: lookdrive STEPS-FILE\n");
        return 2;
    }
    QList<Step> steps;
    if (!readSteps(QString::fromLocal8Bit(argv[1]), steps))
        return 2;
    const QString shots = qEnvironmentVariable("QUORVANE_LOOK_SHOTS");
    if (!shots.isEmpty())
        QDir().mkpath(shots);

    std::signal(SIGPIPE, SIG_IGN);
    useOwnSettings();
    StandinServer server;
    if (qEnvironmentVariableIntValue("QUORVANE_LOOK_LONG_POLICY") == 1)
        addLongServerPolicies(server);
    server.start();
    const StandinAccount account = server.adminAccount();
    QHash<QString, QString> words;
    words.insert(QStringLiteral("host"), QString::fromStdString(server.bindAddress()));
    words.insert(QStringLiteral("port"), QString::number(server.port()));
    words.insert(QStringLiteral("user"), QString::fromStdString(account.domain.empty()
                                                                     ? account.user
                                                                     : account.domain + "\\" + account.user));
    words.insert(QStringLiteral("password"), QString::fromStdString(account.password));

    using Context = veltrano::kmqquorvane::AppContextQuorvaneAdmin;
    Context* context = Context::instance();
    context->setMainWindowFactory([]() { return new veltrano::gui::MainWindow(); });
    if (!context->init())
        return 1;
    // 1280 x 800, or the screen where it is smaller (1024 x 768).
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() : QSize(1280, 800);
    static_cast<veltrano::gui::MainWindow*>(context->mainWindow())->resize(QSize(1280, 800).boundedTo(room));
    context->showMainWindow();

    Driver driver(steps, shots, words);
    driver.start();
    const int result = app.exec();
    context->shutdown();
    server.stop();
    return result == 0 && !driver.failed() ? 0 : 1;
}
