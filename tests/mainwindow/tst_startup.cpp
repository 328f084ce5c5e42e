// The console as the user starts it: before it holds a token or a password,
// its process writes no core dump and is closed to the other processes of
// the user (it is not dumpable).

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The soft and hard limits of a process's core dumps, as /proc shows them
// ("0", "unlimited", ...); empty when the process is gone.
QStringList coreLimits(pid_t pid)
{
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : limits.readAll().split('\n')) {
        if (line.startsWith("Max core file size")) {
            const QList<QByteArray> fields = line.mid(int(qstrlen("Max core file size"))).simplified().split(' ');
            return {QString::fromLatin1(fields.value(0)), QString::fromLatin1(fields.value(1))};
        }
    }
    return {};
}

// The owner of a process's /proc files: the process's own user while it is
// dumpable, root once it is not.
long procOwner(pid_t pid)
{
    struct stat info {};
    const QByteArray path = QStringLiteral("/proc/%1/status").arg(pid).toLocal8Bit();
    if (::stat(path.constData(), &info) != 0)
        return -1;
    return long(info.st_uid);
}

// The user the console runs as: this one, or "nobody" when the test runs as
// root (a root process's /proc files belong to root either way).
constexpr uid_t kNobody = 65534;

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void noCoreDumpAndNotDumpable();
};

// The console started as a child of the test, offscreen, with its own home
// and no desktop bus; the child allows core dumps before it runs the
// console, so that only the console's own start-up can forbid them.
void TestStartup::noCoreDumpAndNotDumpable()
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../../quorvane-manager");
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const bool asRoot = ::getuid() == 0;
    const uid_t user = asRoot ? kNobody : ::getuid();
    const gid_t group = asRoot ? gid_t(kNobody) : ::getgid();
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("runtime"))));
    QVERIFY(QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    for (const QString& path : {home.path(), home.filePath(QStringLiteral("runtime"))})
        QCOMPARE(::chown(path.toLocal8Bit().constData(), user, group), 0);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_DATA_HOME"),
                                QStringLiteral("XDG_CACHE_HOME"), QStringLiteral("DISPLAY"),
                                QStringLiteral("WAYLAND_DISPLAY")})
        environment.remove(name);
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));

    // The console runs from a copy in its home: "nobody" may not reach the
    // build folder (a checkout under a private folder), and the copy is all
    // it needs (its libraries are the system's, its resources built in).
    const QString copy = home.filePath(QStringLiteral("quorvane-manager"));
    QVERIFY(QFile::copy(program, copy));
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));

    // Everything the child needs, made before the fork.
    const std::string path = copy.toStdString();
    std::vector<std::string> variables;
    for (const QString& entry : environment.toStringList())
        variables.push_back(entry.toStdString());
    std::vector<char*> envp;
    for (std::string& entry : variables)
        envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    std::string argument0 = path;
    char* argv[] = {&argument0[0], nullptr};
    rlimit core{};
    QCOMPARE(::getrlimit(RLIMIT_CORE, &core), 0);
    core.rlim_cur = core.rlim_max;

    const pid_t pid = ::fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        ::setrlimit(RLIMIT_CORE, &core);
        if (asRoot && (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0))
            ::_exit(126);
        ::execve(path.c_str(), argv, envp.data());
        ::_exit(127);
    }
    const auto stop = qScopeGuard([pid] {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    });

    // The console forbids both as the first thing it does; until it has
    // come that far the process is the child's. A console that never does
    // fails here after the deadline.
    const QStringList none{QStringLiteral("0"), QStringLiteral("0")};
    QStringList limits;
    long owner = -1;
    int status = 0;
    bool ended = false;
    for (QDeadlineTimer deadline(30000); !deadline.hasExpired();) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        limits = coreLimits(pid);
        owner = procOwner(pid);
        if (limits == none && owner == 0)
            break;
        QThread::msleep(20);
    }
    QVERIFY2(!ended, qPrintable(QStringLiteral("the console ended at start-up (status %1)").arg(status)));
    if (core.rlim_max != 0)
        QCOMPARE(limits, none);
    // Not dumpable: its /proc files belong to root, not to its user.
    QVERIFY2(owner == 0, qPrintable(QStringLiteral("/proc/%1 belongs to user %2").arg(pid).arg(owner)));
    // And it goes on running.
    QVERIFY(::waitpid(pid, &status, WNOHANG) == 0);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
