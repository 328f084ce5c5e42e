// A walk that finds the windows itself. The stand-in writes every string of
// every reply as a text of four million characters (its stored string and
// one long filler; see StandinLongTexts.h), so that every text field of every
// record, setting and status the console loads or polls is long, a field
// added later too. The walk opens every side-bar page and every tab it finds,
// and on each presses every enabled button, double-clicks the first row of
// every list and chooses every entry of each list's row menu; in each window
// that opens it does the same once more (two windows deep), and closes each
// with Escape, or its Cancel where Escape leaves it open; it claims each
// dialog it acts on, so that none is left open to block the next step.
// Nothing it sees holds more of a text than a shown start and its note, no
// window is larger than the screen (no smaller than 1024 x 768), and each
// step takes no more of the window's thread than four times the same step
// over the stored short texts and a second, side by side in the same run.
// It prints how many windows it opened, and stops where it stands past its
// time limit (which then fails it).
//
// Skipped, as they end the session or store or take data away in a way that
// would change what the rest of the walk sees: the menu's Connect,
// Disconnect, Exit, Refresh and Save, its entries that open a web browser,
// and every button or row-menu entry that saves, deletes, removes, ends a
// session, restarts a service or has the server request a certificate
// (kSkipped), or that its page marks as ending a session or taking data
// away; in a dialog, the buttons that close it (OK, Cancel, Close).

#include "ModalGuard.h"
#include "ShownTextBounds.h"
#include "ThreadClock.h"
#include "WindowTestSupport.h"
#include "ViewClicks.h"

#include "StandinLongTexts.h"

#include "QDataDisplay.h"
#include "listmenu.h"
#include "sidebar.h"

#include "longtexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <sys/resource.h>

namespace {

constexpr int kLongText = 4 * 1024 * 1024;
// Each step over long texts beside the same step over short ones and a plain
// reading, in the same run, of as many bytes of long texts as the stand-in
// wrote during the step: a step that fetches megabytes from the server pays
// for reading them, and a busy machine slows that reading and the step alike.
constexpr int kRatio = 4;
constexpr std::chrono::milliseconds kFloor(1000);
// The sanitizers' build is unoptimised and instrumented: the console's own
// work on each character of a text of megabytes runs tens to hundreds of
// times slower there (an export 240 times), the toolkit's optimised work on
// the short texts not, so a step's time beside the short walk measures the
// build rather than the console. There the slow steps are printed, and the
// walk's other checks hold as everywhere.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kStepTimesBounded = false;
#else
constexpr bool kStepTimesBounded = true;
#endif
// How long each walk may run before it stops where it stands: together
// within the suite's limit for the program.
constexpr std::chrono::seconds kShortWalkLimit(120);
constexpr std::chrono::seconds kLongWalkLimit(360);

// Words in a button's or entry's name or text that mark what the walk does
// not press.
const char* const kSkipped[] = {"save",  "delete", "remove", "disconnect", "exit",    "quit",   "restart",
                                "stop",  "reset",  "unblock", "logoff",    "log off", "revoke", "reboot",
                                "shutdown", "website", "manual", "connect",  "refresh", "unregister", "recreate"};

// Whether a button of a dialog takes or drops what the dialog holds and
// closes it (OK, Cancel, Close): how the walk leaves a dialog, not a step
// into it.
bool closesDialog(const QString& name, const QString& text)
{
    static const char* const kClosing[] = {"ok", "cancel", "close", "exit", "done", "apply"};
    const QString shown = text.toLower().remove(QLatin1Char('&')).trimmed();
    const QString lowerName = name.toLower();
    for (const char* word : kClosing) {
        const QLatin1String closing(word);
        if (shown == closing || lowerName.startsWith(closing) || lowerName.endsWith(closing + QLatin1String("button")))
            return true;
    }
    return false;
}

bool skipped(const QString& name, const QString& text)
{
    const QString both = (name + QLatin1Char(' ') + text).toLower().remove(QLatin1Char('&'));
    for (const char* word : kSkipped) {
        if (both.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

long peakMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

QString nameOf(const QObject* object, const QString& text = QString())
{
    if (!object->objectName().isEmpty())
        return object->objectName();
    return text.isEmpty() ? QLatin1String(object->metaObject()->className()) : text.left(40);
}

using shownbounds::overlong;

// The item views of `top` a user sees, not those inside another view.
QList<QAbstractItemView*> shownViews(QWidget* top)
{
    QList<QAbstractItemView*> views;
    for (QAbstractItemView* view : top->findChildren<QAbstractItemView*>()) {
        if (view->isVisible() && view->window() == top->window() && view->model()
            && !qobject_cast<QAbstractItemView*>(view->parentWidget()) && !qobject_cast<QComboBox*>(view->parentWidget()))
            views << view;
    }
    return views;
}

// The entries of a list's row menu (opened as the Menu key opens it, on its
// current row), by name; none where the list has no menu.
QList<QPair<QString, bool>> menuEntries(QAbstractItemView* view)
{
    QList<QPair<QString, bool>> entries;
    bool came = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || came)
            return;
        came = true;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->menu())
                continue;
            const QString name = action->objectName().isEmpty() ? action->text() : action->objectName();
            const bool pressed = action->isEnabled() && !veltrano::gui::endsOrDeletes(action)
                && !skipped(name, action->text());
            entries << qMakePair(name, pressed);
        }
        menu->close();
    });
    watch.start(0);
    const QRect row = view->visualRect(view->currentIndex());
    const QPoint at = row.isValid() ? row.center() : QPoint(0, 0);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view, &event);
    QCoreApplication::processEvents();
    watch.stop();
    if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        menu->close();
    return entries;
}

} // namespace

class ServerWalkTest : public QObject
{
    Q_OBJECT

    // One thing the walk did (a page shown, a button pressed), by where.
    struct Step {
        std::chrono::milliseconds time{};
        // The bytes of long texts the stand-in wrote meanwhile.
        std::uint64_t longBytes = 0;
    };
    using Steps = QMap<QString, Step>;

    struct Walk {
        Steps steps;
        int windows = 0;
        // Where each window opened, and its kind (its class and name).
        QSet<QString> opened;
        QSet<QString> kinds;
        // Whether the walk ran out of time before it had pressed everything.
        bool unfinished = false;
        std::chrono::milliseconds wall{};
        QSet<QString> skipped;
        // Each problem once, with the first place it was seen.
        QMap<QString, QString> problems;

        void note(const QString& place, const QStringList& found)
        {
            for (const QString& problem : found) {
                if (!problems.contains(problem))
                    problems.insert(problem, place);
            }
        }
        QStringList problemLines() const
        {
            QStringList lines;
            for (auto it = problems.cbegin(); it != problems.cend(); ++it)
                lines << it.value() + QStringLiteral(": ") + it.key();
            return lines;
        }
    };

    windowtest::WindowSession m_session;
    // The room a window has: the screen, and no less than the smallest
    // screen the console is laid out for (the window test programs' own
    // screen is smaller).
    QSize m_screen;
    // When the walk under way stops where it stands (a limit that keeps the
    // program within the suite's time limit).
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever};

    bool outOfTime() const { return m_deadline.hasExpired(); }
    // How many steps are under way, one inside another: only the innermost
    // looks at the windows that open.
    int m_level = 0;

    bool load(const std::shared_ptr<const std::string>& filler)
    {
        m_session.disconnect();
        m_session.server().reset();
        if (filler) {
            quorvane::standin::LongTextOptions options;
            options.filler = filler;
            // The logon's answer and the versions the console checks its
            // server by stay as stored: the walk is about what a connected
            // console shows.
            options.keptMethods = {"getVersion", "logon"};
            m_session.server().longTexts().set(options);
        }
        veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->setMaxMessageSize(1000 * 1024 * 1024);
        return m_session.connect();
    }

    // Looks at a window that opened, walks it when it is the first of its
    // kind on this path, and closes it with Escape, or with its Cancel where
    // Escape leaves it open. The walk claims the window from the test
    // programs' guard of unexpected dialogs while it acts on it.
    void lookAt(QWidget* window, const QString& place, int depth, Walk& walk)
    {
        ++walk.windows;
        walk.opened.insert(place);
        walk.kinds.insert(QLatin1String(window->metaObject()->className()) + QLatin1Char(' ') + window->objectName());
        if (window->isModal() || QApplication::activeModalWidget() == window)
            modalguard::claim(window);
        QCoreApplication::processEvents();
        walk.note(place, overlong(window, m_screen));
        const QPointer<QWidget> open(window);
        // A window the page opened is walked; the windows it opens in turn
        // are looked at and closed. Qt's own dialogs (a message box, a file
        // dialog) are only looked at.
        const bool own = !qobject_cast<QMessageBox*>(window) && !qobject_cast<QFileDialog*>(window);
        if (depth < 1 && own && !outOfTime())
            pressEverything(window, place, depth + 1, walk);
        if (!close(open))
            walk.note(place, {QStringLiteral("stays open after Escape and Cancel")});
    }

    // Closes `open` as a user leaves it; false when neither Escape nor its
    // Cancel did (it is closed all the same, so that it blocks no later step).
    static bool close(const QPointer<QWidget>& open)
    {
        if (!open || !open->isVisible())
            return true;
        QTest::keyClick(open, Qt::Key_Escape);
        QCoreApplication::processEvents();
        if (!open || !open->isVisible())
            return true;
        QAbstractButton* cancel = nullptr;
        for (QDialogButtonBox* box : open->findChildren<QDialogButtonBox*>()) {
            if (!cancel)
                cancel = box->button(QDialogButtonBox::Cancel);
            if (!cancel)
                cancel = box->button(QDialogButtonBox::Close);
        }
        if (!cancel) {
            for (QAbstractButton* button : open->findChildren<QAbstractButton*>()) {
                const QString text = button->text().toLower().remove(QLatin1Char('&')).trimmed();
                if (button->isVisible() && button->isEnabled()
                    && (text == QLatin1String("cancel") || text == QLatin1String("close")
                        || button->objectName().startsWith(QLatin1String("cancel"), Qt::CaseInsensitive))) {
                    cancel = button;
                    break;
                }
            }
        }
        if (cancel)
            QTest::mouseClick(cancel, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (!open || !open->isVisible())
            return true;
        if (auto* dialog = qobject_cast<QDialog*>(open.data()))
            dialog->reject();
        else
            open->close();
        return false;
    }

    // Does `press` as one step of the walk: the windows it opens are looked
    // at (and walked, below `depth`) and closed; its time on the window's
    // thread is noted under `place`.
    void step(const QString& place, int depth, Walk& walk, const std::function<void()>& press)
    {
        QWidget* const before = QApplication::activeModalWidget();
        QSet<QWidget*> shown;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible())
                shown.insert(top);
        }
        const int level = ++m_level;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&, level] {
            QWidget* modal = QApplication::activeModalWidget();
            if (m_level != level || !modal || modal == before || modal->property("serverwalk-seen").toBool())
                return;
            modal->setProperty("serverwalk-seen", true);
            const QPointer<QWidget> open(modal);
            const QString where = place + QStringLiteral(" > ") + nameOf(modal);
            // Outside this timer's slot, so that a window opened from this
            // one is seen by the timer of its own step.
            QTimer::singleShot(0, modal, [this, open, where, depth, &walk] {
                if (open)
                    lookAt(open, where, depth, walk);
            });
        });
        watch.start();
        const threadclock::ThreadClock clock;
        const std::uint64_t bytesBefore = quorvane::standin::StandinLongTexts::bytesWritten();
        press();
        QCoreApplication::processEvents();
        watch.stop();
        --m_level;
        // A window that is not modal stays up after the press.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && !shown.contains(top) && !qobject_cast<QMenu*>(top)
                && top != m_session.window() && !top->property("serverwalk-seen").toBool()) {
                top->setProperty("serverwalk-seen", true);
                lookAt(top, place + QStringLiteral(" > ") + nameOf(top), depth, walk);
            }
        }
        Step& noted = walk.steps[place];
        noted.time += clock.elapsedMs();
        noted.longBytes += quorvane::standin::StandinLongTexts::bytesWritten() - bytesBefore;
    }

    // In `top`: every enabled button pressed, the first row of every list
    // double-clicked and every entry of its row menu chosen, and the same on
    // each of its tabs.
    void pressEverything(QWidget* top, const QString& place, int depth, Walk& walk)
    {
        const QPointer<QWidget> open(top);
        QSet<QObject*> pressed;
        const auto pressShown = [&](const QString& where) {
            for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
                if (!open || outOfTime())
                    return;
                if (pressed.contains(button) || !button->isVisible() || !button->isEnabled()
                    || button->window() != top->window() || button->isCheckable()
                    || qobject_cast<QTabBar*>(button->parentWidget()))
                    continue;
                pressed.insert(button);
                // What takes or drops what a window holds is how it is
                // closed, not a step into it.
                if (auto* box = qobject_cast<QDialogButtonBox*>(button->parentWidget()); box && depth > 0)
                    continue;
                const QString name = nameOf(button, button->text());
                if (skipped(name, button->text()) || (depth > 0 && closesDialog(name, button->text()))) {
                    walk.skipped.insert(name);
                    continue;
                }
                const QPointer<QAbstractButton> target(button);
                step(where + QLatin1Char('/') + name, depth, walk, [target] {
                    if (target)
                        QTest::mouseClick(target, Qt::LeftButton);
                });
            }
            for (QAbstractItemView* view : shownViews(top)) {
                if (!open || outOfTime())
                    return;
                if (pressed.contains(view) || view->model()->rowCount(view->rootIndex()) == 0)
                    continue;
                pressed.insert(view);
                const QString where2 = where + QLatin1Char('/') + nameOf(view);
                const QPointer<QAbstractItemView> list(view);
                step(where2 + QStringLiteral(":row"), depth, walk, [list] {
                    if (!list)
                        return;
                    const QModelIndex first = list->model()->index(0, 0, list->rootIndex());
                    list->scrollTo(first);
                    const QPoint at = list->visualRect(first).center();
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                });
                if (!list || !open)
                    return;
                list->setCurrentIndex(list->model()->index(0, 0, list->rootIndex()));
                for (const auto& entry : menuEntries(list)) {
                    if (!entry.second) {
                        walk.skipped.insert(entry.first);
                        continue;
                    }
                    if (!list || !open || outOfTime())
                        return;
                    step(where2 + QStringLiteral(":menu/") + entry.first, depth, walk, [list, entry] {
                        if (list)
                            windowtest::chooseMenuEntry(list, entry.first);
                    });
                }
            }
        };
        pressShown(place);
        // Each tab of each tab widget, nested ones too, shown by its tab.
        std::function<void(QWidget*, const QString&)> tabsOf = [&](QWidget* under, const QString& where) {
            for (QTabWidget* tabs : under->findChildren<QTabWidget*>()) {
                if (!open || !tabs->isVisible() || tabs->window() != top->window())
                    continue;
                for (int tab = 0; tab < tabs->count(); ++tab) {
                    if (!open || !tabs->isTabEnabled(tab) || !tabs->tabBar()->isVisible())
                        continue;
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                      tabs->tabBar()->tabRect(tab).center());
                    QCoreApplication::processEvents();
                    const QString at = where + QLatin1Char(':') + tabs->tabText(tab).remove(QLatin1Char('&'));
                    pressShown(at);
                }
            }
        };
        if (depth > 0)
            tabsOf(top, place);
    }

    // Every side-bar page and its tabs, with everything on them pressed; the
    // menu bar's entries that open a window.
    Walk walkWindow(std::chrono::seconds limit)
    {
        Walk walk;
        QElapsedTimer wall;
        wall.start();
        m_deadline.setRemainingTime(limit);
        veltrano::gui::MainWindow* window = m_session.window();
        auto* bar = windowtest::child<SideBar>(window, "m_sideBar");
        auto* stack = windowtest::child<QStackedWidget>(window, "m_stackedWidget");
        const QSize room = m_screen;
        const QList<QAction*> entries = bar->findChildren<QAction*>();
        // A page's tabs, nested ones too; each leaf tab is one place.
        std::function<void(QWidget*, const QString&)> visit = [&](QWidget* under, const QString& where) {
            QList<QTabWidget*> nested;
            for (QTabWidget* tabs : under->findChildren<QTabWidget*>()) {
                if (tabs->isVisible() && tabs->tabBar()->isVisible()
                    && tabs->parentWidget() && !nested.contains(tabs)) {
                    bool inner = false;
                    for (QWidget* up = tabs->parentWidget(); up && up != under; up = up->parentWidget())
                        inner = inner || qobject_cast<QTabWidget*>(up);
                    if (!inner)
                        nested << tabs;
                }
            }
            if (nested.isEmpty()) {
                step(where, 0, walk, [] {});
                walk.note(where, overlong(window, room));
                pressEverything(stack->currentWidget(), where, 0, walk);
                return;
            }
            for (QTabWidget* tabs : nested) {
                for (int tab = 0; tab < tabs->count(); ++tab) {
                    if (!tabs->isTabEnabled(tab) || !tabs->isTabVisible(tab))
                        continue;
                    const QString at = where + QLatin1Char(':') + tabs->tabText(tab).remove(QLatin1Char('&'));
                    step(at + QStringLiteral(":tab"), 0, walk, [tabs, tab] {
                        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                          tabs->tabBar()->tabRect(tab).center());
                    });
                    visit(tabs->widget(tab), at);
                }
            }
        };
        for (int i = 0; i < entries.size() && !outOfTime(); ++i) {
            if (!entries.at(i)->isEnabled() || !entries.at(i)->isVisible())
                continue;
            const QString page = entries.at(i)->text();
            step(page, 0, walk, [bar, i] { bar->selectActionAt(i); });
            visit(stack->currentWidget(), page);
        }
        // The menu bar's entries, as a click on each chooses them.
        for (QAction* menu : windowtest::child<QMenuBar>(window, "m_menuBar")->actions()) {
            if (!menu->menu())
                continue;
            for (QAction* entry : menu->menu()->actions()) {
                if (outOfTime())
                    break;
                if (entry->isSeparator() || !entry->isEnabled() || !entry->isVisible())
                    continue;
                const QString name = entry->text().remove(QLatin1Char('&'));
                if (skipped(entry->objectName(), name)) {
                    walk.skipped.insert(name);
                    continue;
                }
                const QByteArray id = entry->objectName().toLatin1();
                step(QStringLiteral("menu/") + name, 0, walk, [window, id] {
                    windowtest::chooseMenuBarEntry(window, id.constData());
                });
            }
        }
        walk.unfinished = outOfTime();
        walk.wall = std::chrono::milliseconds(wall.elapsed());
        m_deadline = QDeadlineTimer(QDeadlineTimer::Forever);
        return walk;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        QVERIFY(m_session.showSized());
        m_screen = QGuiApplication::primaryScreen()->availableGeometry().size().expandedTo(QSize(1024, 768));
    }

    void cleanupTestCase() { m_session.stop(); }

    void everyWindowBounded()
    {
        QVERIFY(load(nullptr));
        const Walk plain = walkWindow(kShortWalkLimit);
        m_session.disconnect();

        const auto filler = std::make_shared<const std::string>(longtexts::text(kLongText));
        QVERIFY(load(filler));
        const Walk walk = walkWindow(kLongWalkLimit);
        m_session.disconnect();
        m_session.server().longTexts().clear();

        std::printf("walk: %d windows opened over short texts in %lld s, %d over texts of %d characters in %lld s, "
                    "%d steps; peak %ld MB\n",
                    plain.windows, static_cast<long long>(plain.wall.count() / 1000), walk.windows, kLongText,
                    static_cast<long long>(walk.wall.count() / 1000), int(walk.steps.size()), peakMegabytes());
        QStringList skippedNames = walk.skipped.values();
        skippedNames.sort();
        std::printf("skipped: %s\n", qPrintable(skippedNames.join(QStringLiteral(", "))));
        std::fflush(stdout);

        QStringList slow;
        const longtexts::PlainReading reading(*filler);
        for (auto it = walk.steps.cbegin(); it != walk.steps.cend(); ++it) {
            const auto short_ = plain.steps.value(it.key()).time;
            const auto readPlainly = reading.of(it->longBytes);
            if (it->time > kRatio * (short_ + readPlainly) + kFloor) {
                const QString line = QStringLiteral("%1: %2 ms against %3 ms with short texts and %4 ms to read "
                                                    "its %5 MB of long texts plainly")
                                         .arg(it.key())
                                         .arg(it->time.count())
                                         .arg(short_.count())
                                         .arg(readPlainly.count())
                                         .arg(it->longBytes >> 20);
                if (kStepTimesBounded)
                    slow << line;
                else
                    std::printf("slow in the instrumented build: %s\n", qPrintable(line));
            }
        }
        // Every fault the walk found, each once, before the test fails.
        QStringList faults;
        for (const QString& line : plain.problemLines())
            faults << QStringLiteral("short texts: ") + line;
        faults << walk.problemLines() << slow;
        if (plain.unfinished || walk.unfinished) {
            faults << QStringLiteral("the walk ran out of time: %1 windows over short texts, %2 over long ones")
                          .arg(plain.windows)
                          .arg(walk.windows);
        }
        // Each on a line of its own: a test's message shows only its start.
        for (const QString& fault : qAsConst(faults))
            std::printf("fault: %s\n", qPrintable(fault));
        std::fflush(stdout);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
        // Where one walk opened a window the other did not: the first row
        // of a list may be another record from one load to the next (a
        // token the stand-in made anew), and what it opens with it.
        for (const QString& place : plain.opened - walk.opened)
            std::printf("opened over short texts only: %s\n", qPrintable(place));
        for (const QString& place : walk.opened - plain.opened)
            std::printf("opened over long texts only: %s\n", qPrintable(place));
        std::fflush(stdout);
        // The walk over long texts opened every kind of window the short one
        // opened.
        QStringList missed = (plain.kinds - walk.kinds).values();
        missed.sort();
        QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("not opened over long texts: ") + missed.join(QStringLiteral(", "))));
        QVERIFY(plain.windows >= 20);
    }
};

QTEST_MAIN(ServerWalkTest)
#include "tst_serverwalk.moc"
