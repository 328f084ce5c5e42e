/*
 * Runs a private X display, session bus and accessibility bus for the tests, and talks to a Python
 * script that reads from outside what the program under test exposes. The desktop side starts each
 * server as a child, learns its address through a pipe and puts it in this process's environment,
 * where later children and Qt find it. The reader side sends one command line and waits for one
 * JSON line while this thread's events keep running. Start functions return an empty string on
 * success and otherwise a message. The desktop has to be up before the Qt application object is
 * built, since Qt picks its platform then.
 */
#include "comboboxesheard_bus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QTimer>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts `argv` with the write end of a pipe as its descriptor 3 (where it
// tells what it is reached by) and its standard error in `log`; the child
// ends with this process. Returns its id, -1 when it could not start, and
// the pipe's read end in `readEnd`.
pid_t spawn(const std::vector<std::string>& argv, const std::string& log, int* readEnd)
{
    int ends[2];
    // Close-on-exec keeps the pipe's own ends out of the started programs; the copy that dup2
    // makes on 3 does not carry the flag.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::dup2(ends[1], 3);
        const int quiet = ::open("/dev/null", O_RDONLY);
        ::dup2(quiet, 0);
        // Standard output goes to the log as well; if the log cannot be opened, it falls back to
        // /dev/null.
        const int errors = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (errors >= 0)
            ::dup2(errors, 2);
        ::dup2(errors >= 0 ? errors : quiet, 1);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        // execvp needs a null-terminated array. A program that cannot be run is not reported as -1
        // here: the child exits with 127, which callers notice as a closed pipe or an exit status.
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        return -1;
    }
    *readEnd = ends[0];
    return pid;
}

// The first line `fd` gives within `ms`, without its line break.
std::string firstLine(int fd, int ms)
{
    // Takes over `fd` and closes it on every path, so callers must not use it afterwards.
    std::string read;
    QDeadlineTimer deadline(ms);
    while (read.find('\n') == std::string::npos && !deadline.hasExpired()) {
        pollfd wait{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check; the minimum of 1 ms
        // keeps the wait from being zero or negative.
        if (::poll(&wait, 1, int(qMax<qint64>(1, deadline.remainingTime()))) <= 0)
            continue;
        char chunk[256];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // End of file means the child closed its end, usually by exiting, so waiting longer is
        // pointless.
        if (got <= 0)
            break;
        read.append(chunk, std::size_t(got));
    }
    ::close(fd);
    const auto end = read.find('\n');
    // Text without a line break counts as no answer, as it may be cut short: "99\n" gives "99", a
    // bare "9" gives an empty string.
    return end == std::string::npos ? std::string() : read.substr(0, end);
}

// Asks politely first, polls for up to 3 seconds (300 times 10 ms), then kills. Either way the
// child is reaped and `pid` becomes -1, so a second call does nothing.
void end(pid_t& pid)
{
    // kill() with 0 or -1 would signal a whole process group or every process it may reach.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

QString logOf(const QByteArray& base, const char* name)
{
    QFile file(QString::fromLocal8Bit(base) + QLatin1Char('/') + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed() : QString();
}

} // namespace

AccessibilityDesktop::~AccessibilityDesktop()
{
    stop();
}

// Each step sets the variable that the next child inherits, so the order matters. An early return
// leaves the children started so far to stop().
QString AccessibilityDesktop::start()
{
    // A writable array, because mkdtemp fills in the X's in place.
    char base[] = "/tmp/quorvane-a11y-XXXXXX";
    if (!::mkdtemp(base))
        return QStringLiteral("no temporary directory");
    m_base = base;
    const std::string dir(base);
    // The session's own runtime directory: the buses' sockets go there.
    const std::string runtime = dir + "/run";
    ::mkdir(runtime.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    int fd = -1;
    // Xvfb picks a free display and writes its number to descriptor 3: "99" becomes DISPLAY ":99".
    m_display = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                      dir + "/display.log", &fd);
    if (m_display < 0)
        return QStringLiteral("Xvfb did not start");
    const std::string display = firstLine(fd, 20000);
    if (display.empty())
        return QStringLiteral("Xvfb gave no display: ") + logOf(m_base, "display.log");
    ::setenv("DISPLAY", (":" + display).c_str(), 1);

    // Without --nofork the daemon would detach, and the id kept for end() would be that of a
    // finished process.
    m_bus = spawn({"dbus-daemon", "--session", "--nofork", "--print-address=3"}, dir + "/bus.log", &fd);
    if (m_bus < 0)
        return QStringLiteral("dbus-daemon did not start");
    const std::string address = firstLine(fd, 20000);
    if (address.empty())
        return QStringLiteral("dbus-daemon gave no address: ") + logOf(m_base, "bus.log");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

    // The accessibility bus is started as the desktop starts it, by asking
    // the session bus for its address: the toolkit's bridge joins it only
    // when it is there as the program starts.
    pid_t ask = spawn({"dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                       "org.a11y.Bus.GetAddress"},
                      dir + "/activation.log", &fd);
    ::close(fd);
    // Only a normal exit with status 0 counts as a reply.
    int status = -1;
    if (ask < 0 || ::waitpid(ask, &status, 0) != ask || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the accessibility bus did not start: ") + logOf(m_base, "activation.log") + QLatin1Char(' ')
               + logOf(m_base, "bus.log");

    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The bridge joins the bus whether or not a screen reader said it runs.
    ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    return QString();
}

void AccessibilityDesktop::stop()
{
    // The session bus takes the accessibility bus and its registry with it.
    end(m_bus);
    end(m_display);
    // The directory goes last, as the servers keep their logs and sockets in it.
    if (!m_base.isEmpty()) {
        QDir(QString::fromLocal8Bit(m_base)).removeRecursively();
        m_base.clear();
    }
}

BusReader::~BusReader()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.write("quit\n");
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

QString BusReader::start()
{
    const QString script = qEnvironmentVariable("QUORVANE_TEST_SOURCE_DIR")
        + QStringLiteral("/tests/mainwindow/comboboxesheard_reader.py");
    // Errors stay apart from the JSON lines and are quoted when no answer comes.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setReadChannel(QProcess::StandardOutput);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {script, QString::number(QCoreApplication::applicationPid())});
    if (!m_process.waitForStarted(10000))
        return QStringLiteral("the reader did not start: ") + m_process.errorString();
    // Timeouts and early exits also arrive as an object with "error", so this one check covers
    // them.
    const QJsonObject first = readLine(60);
    if (!first.value(QStringLiteral("ready")).toBool())
        return QStringLiteral("the reader is not ready: ") + first.value(QStringLiteral("error")).toString();
    return QString();
}

QJsonObject BusReader::ask(const QByteArray& command, int seconds)
{
    if (m_process.state() != QProcess::Running)
        return {{QStringLiteral("error"), QStringLiteral("the reader has ended")}};
    m_process.write(command + '\n');
    return readLine(seconds);
}

QJsonObject BusReader::readLine(int seconds)
{
    // The bridge answers the reader on this thread: its events go on while
    // the answer is awaited.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
    QObject::connect(&m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    limit.start(seconds * 1000);
    for (;;) {
        // Output is drained before waiting, since it may have come before the loop runs. A chunk
        // can hold part of a line or more than one; the rest stays in m_pending for the next call.
        m_pending += m_process.readAllStandardOutput();
        const int end = m_pending.indexOf('\n');
        if (end >= 0) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            QJsonParseError error{};
            const QJsonDocument document = QJsonDocument::fromJson(line, &error);
            if (!document.isObject())
                return {{QStringLiteral("error"), QStringLiteral("unreadable answer: ") + QString::fromUtf8(line.left(200))}};
            return document.object();
        }
        // Tested only after draining, so a last line from a reader that has just ended is still
        // returned. The limit covers the whole wait, not each chunk.
        if (!limit.isActive() || m_process.state() != QProcess::Running)
            break;
        loop.exec();
    }
    return {{QStringLiteral("error"),
             QStringLiteral("no answer from the reader: ")
                 + QString::fromLocal8Bit(m_process.readAllStandardError()).right(2000)}};
}
