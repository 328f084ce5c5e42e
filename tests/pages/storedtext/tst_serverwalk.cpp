// A walk that finds the windows itself. The stand-in writes every string of
// every reply as a text of four million characters (its stored string and
// one long filler; see StandinLongTexts.h), so that every text field of every
// record, setting and status the console loads or polls is long, a field
// added later too. The walk goes where a user goes: it opens every side-bar
// page and every tab it finds, and on each presses every enabled button,
// double-clicks the first row of every list and chooses every entry of each
// list's row menu, once for the first row and, where a list takes several,
// once more with every row selected. In each window that opens it does the
// same once more (two windows deep); then it leaves the window as a user
// who agrees does: by its OK (the accepting button of a message box, a file
// dialog answered with a fresh folder), and only where that is off or the
// window stays, by Escape or its Cancel. Every window that opens on the way
// (a question, a result box, a dialog that waits for a poll's result) is
// followed the same way, after the polls an action started have answered.
// It claims each dialog it acts on, so that none is left open to block the
// next step.
// Nothing it sees holds more of a text than a shown start and its note, no
// window is larger than the screen (no smaller than 1024 x 768), and each
// step takes no more of the window's thread than four times the same step
// over the stored short texts and a plain reading, at that moment, of the
// long texts it fetched, and a second, side by side in the same run. The
// session lasts the whole walk. It prints how many windows it opened and
// what opened after an OK, an action or a poll's result, and stops where it
// stands once it has spent its share of the window thread's processor time
// (which then fails it).
//
// Not pressed, by object name (kNotPressed): the menu's Connect, Disconnect,
// Exit, Refresh and Save, its entries that open a web browser, and every
// button that deletes, removes, unblocks or replaces what the server keeps
// or restarts a service; nor a row-menu entry its page marks as ending a
// session or taking data away. In a dialog, the buttons that leave it (its
// OK and Cancel) are how the walk leaves it, not steps into it.

#include "ModalGuard.h"
#include "ShownTextBounds.h"
#include "ThreadClock.h"
#include "WindowTestSupport.h"
#include "ViewClicks.h"

#include "StandinLongTexts.h"
#include "webaccess/WebAccessStandin.h"

#include "PollTimer.h"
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
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include <cstring>

#include <sys/mman.h>
#include <sys/resource.h>

using veltrano::kmqquorvane::PollTimer;

namespace {

constexpr int kLongText = 4 * 1024 * 1024;
// Each step over long texts beside the same step over short ones and a plain
// reading, at the moment of the step, of as many bytes of long texts as the
// stand-in wrote during it: a step that fetches megabytes from the server
// pays for reading them, and a busy machine slows that reading and the step
// alike.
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
// The window thread's processor time each walk may spend before it stops
// where it stands: a hang or a walk grown past its share, not a slow
// machine, which lengthens the wall time, not this.
constexpr std::chrono::seconds kShortWalkLimit(150);
constexpr std::chrono::seconds kLongWalkLimit(300);
// The polls an action started that the walk waits for, at most, before it
// goes on (a status that never settles).
constexpr int kMostPolls = 30;
// How deep the walk follows windows that open from windows: two are walked,
// those below only looked at and left.
constexpr int kWalkedDepth = 1;
constexpr int kFollowedDepth = 8;

// What the walk never presses, by object name, and why.
struct NotPressed {
    const char* name;
    const char* why;
};
const NotPressed kNotPressed[] = {
    {"connectAction", "ends the session for another"},
    {"disconnectAction", "ends the session"},
    {"exitAction", "ends the program"},
    {"refreshAction", "loads everything again"},
    {"saveAction", "stores every change"},
    {"websiteAction", "opens a web browser"},
    {"onlineManualAction", "opens a web browser"},
    {"bastorinACMERestartHttpServerPushButton", "restarts a service"},
    {"bastorinBFPBlockedClientsUnblockPushButton", "unblocks a client"},
    {"usersResetPasswordButton", "replaces a user's password"},
    {"StdValueRestoreDefaultButton", "replaces the standard settings"},
    {"ListEditRemove", "removes an entry"},
    {"ResourceDeleteButton", "deletes a resource"},
    {"StdValueDeleteButton", "deletes a standard setting"},
    {"WorkStationAddonDeleteButton", "deletes an agent"},
    {"GatewayServerDeleteButton", "deletes a server"},
    {"serverDeleteButton", "deletes a server"},
    {"adminIpRangeRemove", "removes a range"},
    {"allowedIpRangeRemove", "removes a range"},
    {"authenticatorsRemovePushButton", "removes an authenticator"},
    {"bastorinAllowListRemove", "removes an address"},
    {"bastorinDenyListRemove", "removes an address"},
    {"bastorinLogonHoursRemovePushButton", "removes a rule"},
    {"computerGroupRemoveGroup", "removes a group"},
    {"computerIpRemoveIp", "removes an address"},
    {"groupsDeleteButton", "deletes a group"},
    {"npsUserGroupsRemove", "removes a group"},
    {"qvumGroupUsersRemovePushButton", "removes a member"},
    {"rdgwWOLProxiesFrameDeleteButton", "deletes a proxy"},
    {"serverAdvancedReverseProxyRemove", "removes a proxy"},
    {"serverAuthenticatorUsersDeleteButton", "deletes a user's authenticator"},
    {"serverWOLEntriesFrameDeleteButton", "deletes an entry"},
    {"userGroupRemove", "removes a user or group"},
    {"userGroupRemoveGroup", "removes a group"},
    {"usersDeleteButton", "deletes a user"},
    {"webAccessAllowListDeleteButton", "removes a user or group"},
    {"webclientCustomIntegrationRemove", "deletes a token"},
};

// The buttons, outside a button box, by which a dialog is left: taking what
// it holds (OK), and dropping it (Cancel, Close).
const char* const kOkButtons[] = {
    "okButton",     "oKButton",       "saveButton",           "testsaveButton",
    "ButtonFrameSaveButton", "ButtonFrameImportButton", "ButtonFrameExitButton",
    "AcmeProviderSelectButtonFrameExitButton", "qvumUserSelectionOKButton", "acceptPushButton",
    "continuePushButton", "selectButton", "m_closePushButton",
};
const char* const kCancelButtons[] = {
    "cancelButton", "cancelPushButton", "m_cancelButton", "ButtonFrameCancelButton",
    "AcmeProviderSelectButtonFrameCancelButton", "qvumUserSelectionCancelButton", "declinePushButton",
};

// The actions whose windows the walk prints (with those that open after an
// OK or a poll's result): what it did not press before it pressed them all.
const char* const kActions[] = {
    "createSelfSignedCertPushButton", "uploadCertificatePushButton", "bastorinACMERecreatePushButton",
    "ButtonFrameRefreshButton", "bastorinManualUpdatePushButton", "serverAdvancedBackupCreateManualPushButton",
    "testsaveButton", "wolTestPushButton", "Export",
};

template <std::size_t N>
bool named(const char* const (&names)[N], const QString& name)
{
    for (const char* entry : names) {
        if (name == QLatin1String(entry))
            return true;
    }
    return false;
}

// Why the walk does not press `object`; empty when it does.
QString whyNotPressed(const QObject* object)
{
    if (object->objectName().isEmpty())
        return QString();
    for (const NotPressed& entry : kNotPressed) {
        if (object->objectName() == QLatin1String(entry.name))
            return QLatin1String(entry.why);
    }
    return QString();
}

bool leavesDialog(const QObject* button)
{
    return named(kOkButtons, button->objectName()) || named(kCancelButtons, button->objectName());
}

// The window thread's processor time so far, in whole milliseconds.
std::chrono::milliseconds threadTime()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(threadclock::now());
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
// current row), by name, and whether the walk chooses each; none where the
// list has no menu.
struct MenuEntry {
    QString name;
    bool chosen = false;
    QString why;
};
QList<MenuEntry> menuEntries(QAbstractItemView* view)
{
    QList<MenuEntry> entries;
    windowtest::readMenuEntries(view, [&entries](QAction* action) {
        MenuEntry entry;
        entry.name = windowtest::menuEntryName(action);
        entry.why = veltrano::gui::endsOrDeletes(action) ? QStringLiteral("ends a session or takes data away")
                                                         : whyNotPressed(action);
        if (!action->isEnabled() && entry.why.isEmpty())
            entry.why = QStringLiteral("off");
        entry.chosen = entry.why.isEmpty();
        entries << entry;
    });
    return entries;
}

// The single-shot poll timers now running: each a poll an action or a
// dialog started, asked again after each answer until its result is final.
QSet<PollTimer*> runningPolls(const QObject* under = nullptr)
{
    QSet<PollTimer*> running;
    const auto add = [&running](const QObject* root) {
        for (PollTimer* timer : root->findChildren<PollTimer*>()) {
            if (timer->isSingleShot() && timer->isActive())
                running.insert(timer);
        }
    };
    if (under) {
        add(under);
        return running;
    }
    for (QWidget* top : QApplication::topLevelWidgets())
        add(top);
    return running;
}

// The window thread's processor time spent in the timeouts of poll timers:
// those of the pages' own periodic polls (a monitoring list, a status, the
// connection check, each refreshed every few seconds while it shows), which
// are not a step's work however long the step waits meanwhile, and those of
// the polls a step waits for, which are. Each timeout of a poll timer is
// delivered from here, on its clock.
class PollWork : public QObject
{
public:
    std::chrono::milliseconds periodic{};
    std::chrono::milliseconds awaited{};
    // The poll timers a step waits for now.
    QSet<const QObject*> awaitedTimers;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_inside || event->type() != QEvent::Timer)
            return false;
        auto* timer = qobject_cast<PollTimer*>(watched);
        if (!timer || (timer->isSingleShot() && !awaitedTimers.contains(watched)))
            return false;
        std::chrono::milliseconds& spent = timer->isSingleShot() ? awaited : periodic;
        m_inside = true;
        const auto start = threadTime();
        QCoreApplication::sendEvent(watched, event);
        spent += threadTime() - start;
        m_inside = false;
        return true;
    }

private:
    bool m_inside = false;
};

} // namespace

class ServerWalkTest : public QObject
{
    Q_OBJECT

    // One thing the walk did (a page shown, a button pressed), by where.
    struct Step {
        std::chrono::milliseconds time{};
        // The bytes of long texts the stand-in wrote meanwhile, and what
        // reading them plainly took at that moment.
        std::uint64_t longBytes = 0;
        std::chrono::milliseconds plainReading{};
        // The polls' answers it waited for.
        int polls = 0;
    };
    using Steps = QMap<QString, Step>;

    struct Walk {
        Steps steps;
        int windows = 0;
        // Where each window opened, and its kind (its class and name).
        QSet<QString> opened;
        QSet<QString> kinds;
        // Where windows opened after an OK, an action the walk left alone
        // before, or a poll's result.
        QSet<QString> afterActions;
        // Whether the walk ran out of time before it had pressed everything,
        // and whether the session ended under it.
        bool unfinished = false;
        bool sessionEnded = false;
        std::chrono::milliseconds wall{};
        std::chrono::milliseconds processor{};
        QSet<QString> skipped;
        // Each problem once, with the first place it was seen.
        QMap<QString, QString> problems;
        // The polls waited for, where they were waited for.
        QMap<QString, int> pollsAt;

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
    // The window thread's processor time at which the walk under way stops
    // where it stands.
    std::chrono::milliseconds m_stopAt = std::chrono::milliseconds::max();
    // The long texts' filler, for the plain reading beside each step.
    std::shared_ptr<const std::string> m_filler;
    // Where the file dialogs are answered: a fresh folder for each.
    std::unique_ptr<QTemporaryDir> m_folders;
    int m_folderCount = 0;
    // QUORVANE_WALK_TRACE=1 prints each step as it ends.
    const bool m_trace = qEnvironmentVariableIntValue("QUORVANE_WALK_TRACE") > 0;

    bool outOfTime() const { return threadTime() > m_stopAt; }
    // How many steps are under way, one inside another: only the innermost
    // looks at the windows that open.
    int m_level = 0;
    // The steps under way that left a window by its OK or pressed an action:
    // what opens then is printed.
    int m_actionLevels = 0;
    PollWork m_pollWork;
    // The window thread's processor time that was no step's work: the
    // pages' periodic polls, and the waits for a poll's answer but for the
    // answers themselves (a busy indicator animated meanwhile).
    std::chrono::milliseconds m_notSteps{};
    // The polls the short walk waited for where it waited: the long walk
    // waits for as many answers (one more), not for a status its long texts
    // keep from settling.
    QMap<QString, int> m_pollsOfShortWalk;
    // The polls waited for within the step under way.
    int m_pollsInStep = 0;
    // Where a window was left by its OK: one that opens there again (a
    // question asked again after an answer it refused) is left by Cancel,
    // as a user who will not answer otherwise leaves it.
    QSet<QString> m_leftByOk;

    bool load(const std::shared_ptr<const std::string>& filler)
    {
        m_session.disconnect();
        m_session.server().reset();
        // A connection test that fails after two polls: its progress dialog
        // shows the server's reason.
        m_session.service<quorvane::standin::WebAccessStandin>("waa").setAgentTestBehaviour(
            2, 1, "The agent did not answer.");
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
        m_folders = std::make_unique<QTemporaryDir>();
        m_leftByOk.clear();
        return m_session.connect();
    }

    // What reading `bytes` bytes of long texts plainly costs this thread now:
    // each text received into memory not used before (as the bytes of a
    // reply arrive), decoded and kept once more, the last few kept as a
    // window keeps what it shows (not all: a step that polls a gigabyte
    // would hold it twice).
    std::chrono::milliseconds plainReading(std::uint64_t bytes) const
    {
        if (!m_filler || bytes == 0)
            return std::chrono::milliseconds(0);
        constexpr std::size_t kKept = 16;
        const std::size_t each = std::max<std::size_t>(m_filler->size(), 1);
        const auto start = threadTime();
        std::vector<QString> kept(kKept);
        std::size_t next = 0;
        for (std::uint64_t read = 0; read < bytes; read += each) {
            void* wire = ::mmap(nullptr, each, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (wire == MAP_FAILED)
                break;
            std::memcpy(wire, m_filler->data(), each);
            const QString decoded = QString::fromUtf8(static_cast<const char*>(wire), int(each));
            ::munmap(wire, each);
            QString copy = decoded;
            copy.detach();
            kept[next++ % kKept] = std::move(copy);
        }
        kept.clear();
        return threadTime() - start;
    }

    // Waits for the polls in `pending` (and those the same timers start
    // again after each answer) to come to their result: until none of them
    // runs, or their timeouts have come as often as the short walk's did
    // here and once more (kMostPolls at most). Notes them at `place`.
    int awaitPolls(const QSet<PollTimer*>& pending, const QString& place, Walk& walk)
    {
        if (pending.isEmpty())
            return 0;
        const int most = std::min(kMostPolls, m_pollsOfShortWalk.value(place, kMostPolls - 1) + 1);
        QObject counter;
        int polls = 0;
        QList<QPointer<PollTimer>> timers;
        for (PollTimer* timer : pending) {
            timers << timer;
            QObject::connect(timer, &QTimer::timeout, &counter, [&polls] { ++polls; });
        }
        const auto running = [&timers] {
            for (const QPointer<PollTimer>& timer : qAsConst(timers)) {
                if (timer && timer->isActive())
                    return true;
            }
            return false;
        };
        QElapsedTimer waited;
        waited.start();
        const auto cpu = threadTime();
        const auto answers = m_pollWork.awaited;
        const auto periodic = m_pollWork.periodic;
        const QSet<const QObject*> awaitedAround = m_pollWork.awaitedTimers;
        for (PollTimer* timer : pending)
            m_pollWork.awaitedTimers.insert(timer);
        while (running() && polls < most)
            QTest::qWait(20);
        QCoreApplication::processEvents();
        m_pollWork.awaitedTimers = awaitedAround;
        const auto waiting = threadTime() - cpu - (m_pollWork.awaited - answers) - (m_pollWork.periodic - periodic);
        m_notSteps += waiting;
        if (m_trace)
            std::printf("polls at %s: %d in %lld ms, %lld ms of the window thread on their answers, %lld ms waiting\n",
                        qPrintable(place), polls, static_cast<long long>(waited.elapsed()),
                        static_cast<long long>((m_pollWork.awaited - answers).count()),
                        static_cast<long long>(waiting.count()));
        walk.pollsAt[place] += polls;
        m_pollsInStep += polls;
        return polls;
    }

    // Looks at a window that opened, walks it when it is the first of its
    // kind on this path, and leaves it: by its OK, else by Escape or its
    // Cancel. The walk claims the window from the test programs' guard of
    // unexpected dialogs while it acts on it.
    void lookAt(QWidget* window, const QString& place, int depth, Walk& walk)
    {
        ++walk.windows;
        walk.opened.insert(place);
        walk.kinds.insert(QLatin1String(window->metaObject()->className()) + QLatin1Char(' ') + window->objectName());
        if (m_actionLevels > 0)
            walk.afterActions.insert(place);
        if (window->isModal() || QApplication::activeModalWidget() == window)
            modalguard::claim(window);
        QCoreApplication::processEvents();
        const QPointer<QWidget> open(window);
        // A window that waits for a result the server works on is looked at
        // once it has it.
        if (awaitPolls(runningPolls(window), place, walk) > 0)
            walk.afterActions.insert(place);
        if (!open)
            return;
        walk.note(place, overlong(window, m_screen));
        // A window the page opened is walked; the windows it opens in turn
        // are looked at and left. Qt's own dialogs (a message box, a file
        // dialog) are only looked at.
        const bool own = !qobject_cast<QMessageBox*>(window) && !qobject_cast<QFileDialog*>(window);
        if (depth < kWalkedDepth && own && !outOfTime())
            pressEverything(window, place, depth + 1, walk);
        if (open)
            leave(open, place, depth, walk);
    }

    // The button that takes what `window` holds, when it is on: the
    // accepting button of its button box or of a message box, its button
    // named as an OK, else its default button.
    static QAbstractButton* okOf(QWidget* window)
    {
        QList<QAbstractButton*> candidates;
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            for (QAbstractButton* button : box->buttons()) {
                const auto role = box->buttonRole(button);
                if (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole)
                    candidates << button;
            }
        }
        for (QDialogButtonBox* buttons : window->findChildren<QDialogButtonBox*>()) {
            for (QAbstractButton* button : buttons->buttons()) {
                const auto role = buttons->buttonRole(button);
                if (role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole)
                    candidates << button;
            }
        }
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (named(kOkButtons, button->objectName()))
                candidates << button;
        }
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            if (button->isDefault() && !named(kCancelButtons, button->objectName()))
                candidates << button;
        }
        for (QAbstractButton* button : qAsConst(candidates)) {
            if (button->window() == window && button->isVisible() && button->isEnabled())
                return button;
        }
        return nullptr;
    }

    // Leaves `open` as a user who agrees: a file dialog answered with a
    // fresh folder (nothing is opened), anything else by its OK as a step
    // of its own, whose windows are followed; what stays open after that is
    // looked at again and closed by Escape or its Cancel.
    void leave(const QPointer<QWidget>& open, const QString& place, int depth, Walk& walk)
    {
        if (auto* files = qobject_cast<QFileDialog*>(open.data())) {
            answer(files);
        } else if (QAbstractButton* ok = depth < kFollowedDepth && !m_leftByOk.contains(place) ? okOf(open) : nullptr) {
            m_leftByOk.insert(place);
            const QPointer<QAbstractButton> target(ok);
            ++m_actionLevels;
            step(place + QStringLiteral(" > OK"), depth + 1, walk, [target] {
                if (target)
                    QTest::mouseClick(target, Qt::LeftButton);
            });
            --m_actionLevels;
            if (open && open->isVisible())
                walk.note(place + QStringLiteral(" after OK"), overlong(open, m_screen));
        }
        if (!close(open))
            walk.note(place, {QStringLiteral("stays open after OK, Escape and Cancel")});
    }

    // Answers a file dialog: a new file in a fresh folder, or that folder;
    // a dialog that opens a file is cancelled, as the walk has no file to
    // offer.
    void answer(QFileDialog* dialog)
    {
        const QString folder = m_folders->filePath(QStringLiteral("answer-%1").arg(++m_folderCount));
        QDir().mkpath(folder);
        QString path;
        if (dialog->fileMode() == QFileDialog::Directory) {
            path = folder;
        } else if (dialog->acceptMode() == QFileDialog::AcceptSave) {
            const auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            const QString proposed = field ? QFileInfo(field->text()).fileName() : QString();
            path = QDir(folder).filePath(proposed.isEmpty() ? QStringLiteral("saved") : proposed);
        } else {
            dialog->reject();
            return;
        }
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
            if (view->selectionModel())
                view->selectionModel()->clear();
        }
        if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            const QSignalBlocker blocker(field);
            field->setText(path);
        }
        static_cast<QDialog*>(dialog)->accept();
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
                if (button->isVisible() && button->isEnabled() && named(kCancelButtons, button->objectName())) {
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
    // at (and walked, below kWalkedDepth) and left, and the polls it starts
    // are waited for; its time on the window's thread is noted under `place`.
    void step(const QString& place, int depth, Walk& walk, const std::function<void()>& press)
    {
        QWidget* const before = QApplication::activeModalWidget();
        QSet<QWidget*> shown;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible())
                shown.insert(top);
        }
        const QSet<PollTimer*> pollsBefore = runningPolls();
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
        const auto start = threadTime();
        const auto notStepsBefore = m_notSteps + m_pollWork.periodic;
        const int pollsAround = std::exchange(m_pollsInStep, 0);
        QElapsedTimer stepWall;
        stepWall.start();
        const std::uint64_t bytesBefore = quorvane::standin::StandinLongTexts::bytesWritten();
        press();
        QCoreApplication::processEvents();
        // The polls the press started, to their result; the windows they
        // open are looked at meanwhile.
        const QSet<PollTimer*> started = runningPolls() - pollsBefore;
        if (!started.isEmpty()) {
            ++m_actionLevels;
            awaitPolls(started, place, walk);
            --m_actionLevels;
        }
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
        const auto spent = threadTime() - start - (m_notSteps + m_pollWork.periodic - notStepsBefore);
        noted.time += spent;
        noted.polls += m_pollsInStep;
        m_pollsInStep += pollsAround;
        if (m_trace)
            std::printf("step %s: %lld ms of the window thread, %lld ms\n", qPrintable(place),
                        static_cast<long long>(spent.count()), static_cast<long long>(stepWall.elapsed()));
        const std::uint64_t bytes = quorvane::standin::StandinLongTexts::bytesWritten() - bytesBefore;
        noted.longBytes += bytes;
        // Beside the step, at the same moment: a busy machine slows both.
        noted.plainReading += plainReading(bytes);
        // The session lasts the walk: an end names its reason.
        if (!walk.sessionEnded && !veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->isLoggedIn()) {
            walk.sessionEnded = true;
            walk.note(place, {QStringLiteral("the session ended: ")
                              + windowtest::child<QLabel>(m_session.window(), "connectionLostLabel")->text()});
        }
    }

    // Presses `button` as a step, unless the walk leaves it alone.
    void pressButton(QAbstractButton* button, const QString& where, int depth, Walk& walk)
    {
        const QString name = nameOf(button, button->text());
        const QString why = whyNotPressed(button);
        if (!why.isEmpty()) {
            walk.skipped.insert(name + QStringLiteral(" (") + why + QLatin1Char(')'));
            return;
        }
        const bool action = named(kActions, button->objectName());
        const QPointer<QAbstractButton> target(button);
        m_actionLevels += action ? 1 : 0;
        step(where + QLatin1Char('/') + name, depth, walk, [target] {
            if (target)
                QTest::mouseClick(target, Qt::LeftButton);
        });
        m_actionLevels -= action ? 1 : 0;
    }

    // Chooses every entry of the row menu of `list` the walk chooses, on
    // the rows now selected.
    void chooseEntries(const QPointer<QAbstractItemView>& list, const QPointer<QWidget>& open, const QString& where,
                       int depth, Walk& walk, const std::function<void()>& back)
    {
        for (const MenuEntry& entry : menuEntries(list)) {
            if (!entry.chosen) {
                walk.skipped.insert(entry.name + QStringLiteral(" (") + entry.why + QLatin1Char(')'));
                continue;
            }
            if (!list || !open || outOfTime())
                return;
            const bool action = named(kActions, entry.name);
            m_actionLevels += action ? 1 : 0;
            step(where + QStringLiteral(":menu/") + entry.name, depth, walk, [list, entry] {
                if (list)
                    windowtest::chooseMenuEntry(list, entry.name);
            });
            m_actionLevels -= action ? 1 : 0;
            if (back)
                back();
        }
    }

    // In `top`: every enabled button pressed, the first row of every list
    // double-clicked and every entry of its row menu chosen, for the first
    // row and for all rows, and the same on each of its tabs. `back` brings
    // a page back where a step went to another one.
    void pressEverything(QWidget* top, const QString& place, int depth, Walk& walk,
                         const std::function<void()>& back = {})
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
                // left, not a step into it.
                if (depth > 0 && (qobject_cast<QDialogButtonBox*>(button->parentWidget()) || leavesDialog(button)))
                    continue;
                pressButton(button, where, depth, walk);
                if (back)
                    back();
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
                if (back)
                    back();
                if (!list || !open)
                    return;
                list->setCurrentIndex(list->model()->index(0, 0, list->rootIndex()));
                chooseEntries(list, open, where2, depth, walk, back);
                // Every row, as Ctrl+A selects them, where the list takes
                // several: a row action acts on each (an export into a
                // folder chosen for them).
                if (!list || !open || outOfTime())
                    return;
                const auto mode = list->selectionMode();
                if ((mode == QAbstractItemView::ExtendedSelection || mode == QAbstractItemView::MultiSelection)
                    && list->model()->rowCount(list->rootIndex()) > 1) {
                    list->setFocus();
                    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
                    QCoreApplication::processEvents();
                    chooseEntries(list, open, where2 + QStringLiteral(":all rows"), depth, walk, back);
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
        const auto processorStart = threadTime();
        m_stopAt = processorStart + limit;
        veltrano::gui::MainWindow* window = m_session.window();
        auto* bar = windowtest::child<SideBar>(window, "m_sideBar");
        auto* stack = windowtest::child<QStackedWidget>(window, "m_stackedWidget");
        const QSize room = m_screen;
        const QList<QAction*> entries = bar->findChildren<QAction*>();
        // A page's tabs, nested ones too; each leaf tab is one place. The
        // tabs clicked on the way there, to come back to it.
        using Route = QList<QPair<QPointer<QTabWidget>, int>>;
        std::function<void(QWidget*, const QString&, int, const Route&)> visit =
            [&](QWidget* under, const QString& where, int page, const Route& route) {
                QList<QTabWidget*> nested;
                for (QTabWidget* tabs : under->findChildren<QTabWidget*>()) {
                    if (tabs->isVisible() && tabs->tabBar()->isVisible() && tabs->parentWidget()
                        && !nested.contains(tabs)) {
                        bool inner = false;
                        for (QWidget* up = tabs->parentWidget(); up && up != under; up = up->parentWidget())
                            inner = inner || qobject_cast<QTabWidget*>(up);
                        if (!inner)
                            nested << tabs;
                    }
                }
                if (nested.isEmpty()) {
                    QWidget* const shownPage = stack->currentWidget();
                    // Back to this page and tab where a step went elsewhere
                    // (a button that shows another page).
                    const auto back = [&, page, route, shownPage] {
                        if (stack->currentWidget() != shownPage)
                            bar->selectActionAt(page);
                        for (const auto& [tabs, tab] : route) {
                            if (tabs && tabs->currentIndex() != tab)
                                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                                  tabs->tabBar()->tabRect(tab).center());
                        }
                        QCoreApplication::processEvents();
                    };
                    step(where, 0, walk, [] {});
                    walk.note(where, overlong(window, room));
                    pressEverything(shownPage, where, 0, walk, back);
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
                        visit(tabs->widget(tab), at, page, Route(route) << qMakePair(QPointer<QTabWidget>(tabs), tab));
                    }
                }
            };
        for (int i = 0; i < entries.size() && !outOfTime(); ++i) {
            if (!entries.at(i)->isEnabled() || !entries.at(i)->isVisible())
                continue;
            const QString page = entries.at(i)->text();
            step(page, 0, walk, [bar, i] { bar->selectActionAt(i); });
            visit(stack->currentWidget(), page, i, Route());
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
                const QString why = whyNotPressed(entry);
                if (!why.isEmpty()) {
                    walk.skipped.insert(entry->objectName() + QStringLiteral(" (") + why + QLatin1Char(')'));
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
        walk.processor = threadTime() - processorStart;
        m_stopAt = std::chrono::milliseconds::max();
        return walk;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        QVERIFY(m_session.showSized());
        QCoreApplication::instance()->installEventFilter(&m_pollWork);
        m_screen = QGuiApplication::primaryScreen()->availableGeometry().size().expandedTo(QSize(1024, 768));
        // The walk's share of time is the window thread's processor time; a
        // loaded machine lengthens the wall time of the loads of megabytes
        // and of the polls that fetch them. The console's limits of a call's
        // and a poll's wall time give it that room, as a slow link would be
        // given it: a session the walk sees ending fails it.
        QScopedPointer<QSettings> settings(
            veltrano::kmqquorvane::AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
        settings->setValue(QStringLiteral("connection/callTimeoutSeconds"), 86400);
        settings->setValue(QStringLiteral("connection/pollTimeoutSeconds"), 3600);
        settings->setValue(QStringLiteral("connection/pollSilenceSeconds"), 3600);
    }

    void cleanupTestCase() { m_session.stop(); }

    void everyWindowBounded()
    {
        QVERIFY(load(nullptr));
        const Walk plain = walkWindow(kShortWalkLimit);
        m_session.disconnect();
        m_pollsOfShortWalk = plain.pollsAt;

        m_filler = std::make_shared<const std::string>(longtexts::text(kLongText));
        QVERIFY(load(m_filler));
        const Walk walk = walkWindow(kLongWalkLimit);
        m_session.disconnect();
        m_session.server().longTexts().clear();

        std::printf("walk: %d windows opened over short texts in %lld s (%lld s of the window thread), %d over "
                    "texts of %d characters in %lld s (%lld s), %d steps; peak %ld MB\n",
                    plain.windows, static_cast<long long>(plain.wall.count() / 1000),
                    static_cast<long long>(plain.processor.count() / 1000), walk.windows, kLongText,
                    static_cast<long long>(walk.wall.count() / 1000),
                    static_cast<long long>(walk.processor.count() / 1000), int(walk.steps.size()), peakMegabytes());
        QStringList skippedNames = walk.skipped.values();
        skippedNames.sort();
        std::printf("not pressed: %s\n", qPrintable(skippedNames.join(QStringLiteral(", "))));
        QStringList afterActions = walk.afterActions.values();
        afterActions.sort();
        for (const QString& place : qAsConst(afterActions))
            std::printf("opened after an OK, an action or a poll's result: %s\n", qPrintable(place));
        std::fflush(stdout);

        QStringList slow;
        for (auto it = walk.steps.cbegin(); it != walk.steps.cend(); ++it) {
            const auto short_ = plain.steps.value(it.key()).time;
            const auto readPlainly = it->plainReading;
            // A floor for each answer of a poll waited for, too: a text laid
            // out whole costs seconds to minutes, not a second.
            if (it->time > kRatio * (short_ + readPlainly) + kFloor * (1 + it->polls)) {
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
