/*
 * Gives tests private D-Bus session buses with a Secret Service on them: a real
 * gnome-keyring-daemon, an object that takes calls and never replies, or a relay in front of the
 * real daemon that can delay, refuse or cut off calls. Starting one moves this process's home, XDG
 * directories and session bus address into a temporary directory, and stopping it does not put
 * them back. Code under test must therefore look up its session bus after start(), and the last
 * bus started is the one it finds. The relay counts calls as they come and again as they are
 * settled, so a test can tell when nothing is in flight.
 */
#include "KeyStoreTestSupport.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QDir>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QThread>
#include <QTimer>
#include <QFile>

namespace {

// %1 takes the socket path. The policy lets any client own any name, which is what allows the test
// process itself to claim org.freedesktop.secrets.
const char kBusConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

void stopProcess(QProcess& process)
{
    // Makes a second stop harmless: the destructors call stop() again after a test may have done
    // so, and a start() that failed early leaves processes that never ran.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // A process that ignores the polite request is killed after three seconds, so stopping one
    // takes about six seconds at worst.
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// A private session bus in base, and this process pointed at it; empty on
// success, else what went wrong.
QString startPrivateBus(const QString& base, QProcess& bus, QByteArray& address)
{
    const QString socket = base + QStringLiteral("/bus");
    const QString config = base + QStringLiteral("/bus.conf");
    QFile configFile(config);
    if (!configFile.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write the bus configuration");
    configFile.write(QString::fromLatin1(kBusConfig).arg(socket).toUtf8());
    configFile.close();

    bus.setProgram(QStringLiteral("dbus-daemon"));
    // With --nofork the daemon stays our direct child, so that stopProcess reaches it;
    // --print-address=1 puts the address on standard output, where the loop below reads it.
    bus.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
    bus.start();
    if (!bus.waitForStarted(5000))
        return QStringLiteral("dbus-daemon did not start: ") + bus.errorString();
    QDeadlineTimer deadline(10000);
    // The address may arrive in pieces, so reading goes on until its newline. A daemon that exits
    // early, say over a bad configuration, ends the loop at once instead of using up the ten
    // seconds.
    while (!address.contains('\n') && !deadline.hasExpired() && bus.state() == QProcess::Running) {
        bus.waitForReadyRead(200);
        address += bus.readAllStandardOutput();
    }
    address = address.trimmed();
    if (address.isEmpty())
        return QStringLiteral("dbus-daemon gave no address: ") + QString::fromLocal8Bit(bus.readAllStandardError());
    // Set for the whole process: child processes started after this inherit it, which is how the
    // keyring daemon finds this bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    return QString();
}

} // namespace

// Points the home and XDG variables into base, so that neither this process nor the daemons it
// starts later touch the user's real files or keyrings. It has to run before those daemons start,
// as they take their environment at that moment.
void useTemporaryHome(const QString& base)
{
    const QString home = base + QStringLiteral("/home");
    const QString runtime = base + QStringLiteral("/run");
    for (const QString& dir : {home, runtime, home + QStringLiteral("/.local/share"),
                               home + QStringLiteral("/.config"), home + QStringLiteral("/.cache")})
        QDir().mkpath(dir);
    // The runtime directory must be open to its owner alone, as the XDG base directory rules
    // demand; mkpath leaves the mode to the umask.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
}

KeyStoreSession::~KeyStoreSession()
{
    stop();
}

// Brings up the home, then the bus, then the keyring daemon, each needing the one before, and
// returns once the Secret Service name is on the bus. An empty string means success; after an
// error, whatever did start runs on until stop().
QString KeyStoreSession::start()
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary directory");
    const QString base = m_dir.path();
    useTemporaryHome(base);
    QByteArray address;
    const QString busError = startPrivateBus(base, m_bus, address);
    if (!busError.isEmpty())
        return busError;

    // Kept for lock() and unlock(), which connect by address and so do not depend on the
    // application's own session bus connection.
    m_address = address;
    m_keyring.setProgram(QStringLiteral("gnome-keyring-daemon"));
    m_keyring.setArguments({QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                            QStringLiteral("--components=secrets"),
                            QStringLiteral("--control-directory=") + base + QStringLiteral("/run/keyring")});
    // Both streams go into one, so that the error text below can show whatever the daemon said
    // before it failed.
    m_keyring.setProcessChannelMode(QProcess::MergedChannels);
    m_keyring.start();
    if (!m_keyring.waitForStarted(5000))
        return QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring.errorString();
    // The login keyring is created with, and unlocked by, this password.
    m_keyring.write("test-only-keyring-password");
    m_keyring.waitForBytesWritten(5000);
    // With --unlock the daemon reads the password up to the end of its input, so it waits until
    // this channel is closed.
    m_keyring.closeWriteChannel();

    // A connection of our own: the application may have set up its session
    // bus connection before the address above was known.
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(address),
                                                        QStringLiteral("keystore-session-probe"));
    if (!bus.isConnected())
        return QStringLiteral("cannot reach the test bus: ") + bus.lastError().message();
    QDeadlineTimer deadline(15000);
    QByteArray output;
    // A started process is not yet a ready one: the service counts as up when its name has an
    // owner. The wait for output inside the loop also paces the polling, at most 50 ms a round.
    while (!bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))) {
        if (deadline.hasExpired() || m_keyring.state() != QProcess::Running)
            return QStringLiteral("the Secret Service did not appear on the test bus: ")
                   + QString::fromLocal8Bit(output + m_keyring.readAll());
        m_keyring.waitForReadyRead(50);
        output += m_keyring.readAll();
    }
    // Its chatter from here on is of no interest.
    m_keyring.setReadChannel(QProcess::StandardOutput);
    // Reads and drops the output whenever the event loop runs, so that it does not pile up in the
    // process's buffer during a long test.
    QObject::connect(&m_keyring, &QProcess::readyRead, &m_keyring, [this] { m_keyring.readAll(); });
    return QString();
}

bool KeyStoreSession::lock()
{
    // Locks the login collection, where the entries are, as a screen lock
    // would: every write or removal then needs an unlock prompt, which no
    // one can answer here.
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(m_address),
                                                        QStringLiteral("keystore-session-probe"));
    QDBusInterface service(QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                           QStringLiteral("org.freedesktop.Secret.Service"), bus);
    const QDBusMessage reply = service.call(
        QStringLiteral("Lock"),
        QVariant::fromValue(QList<QDBusObjectPath>{
            QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login"))}));
    // True when the service answered without an error; the list of locked objects in its answer is
    // not looked at.
    return reply.type() == QDBusMessage::ReplyMessage;
}

namespace {

// A secret as the Secret Service carries it: (session, parameters, value,
// content type).
struct ServiceSecret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

// The order of the fields is the wire format, (oayays). The reading operator below must keep the
// same order, or the daemon and this code disagree on the type.
QDBusArgument& operator<<(QDBusArgument& argument, const ServiceSecret& secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ServiceSecret& secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

} // namespace

// Has to stand at global scope, outside the unnamed namespace, and before the first use of the
// type in a QVariant, which is in unlock() below.
Q_DECLARE_METATYPE(ServiceSecret)

bool KeyStoreSession::unlock()
{
    // With the keyring's password, through the daemon's own interface: the
    // standard unlock would need a prompt that no one can answer here.
    qDBusRegisterMetaType<ServiceSecret>();
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(m_address),
                                                        QStringLiteral("keystore-session-probe"));
    const QString path = QStringLiteral("/org/freedesktop/secrets");
    QDBusInterface service(QStringLiteral("org.freedesktop.secrets"), path,
                           QStringLiteral("org.freedesktop.Secret.Service"), bus);
    // The plain algorithm agrees on no key, so the password travels as its own bytes with empty
    // parameters. The input is wrapped in a QDBusVariant because the method takes a variant; a
    // bare string would give the call another signature.
    const QDBusMessage opened = service.call(QStringLiteral("OpenSession"), QStringLiteral("plain"),
                                             QVariant::fromValue(QDBusVariant(QString())));
    // The answer holds the algorithm's output and then the session path; the count is checked
    // before the second is taken.
    if (opened.type() != QDBusMessage::ReplyMessage || opened.arguments().size() != 2)
        return false;
    // Must be the same password that start() wrote to the daemon, since that one created the login
    // keyring.
    const ServiceSecret password{opened.arguments().at(1).value<QDBusObjectPath>(), QByteArray(),
                                 QByteArrayLiteral("test-only-keyring-password"), QStringLiteral("text/plain")};
    QDBusInterface internal(QStringLiteral("org.freedesktop.secrets"), path,
                            QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"), bus);
    const QDBusMessage reply =
        internal.call(QStringLiteral("UnlockWithMasterPassword"),
                      QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login"))),
                      QVariant::fromValue(password));
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Lets go of the probe connection first, then ends the daemon while its bus still runs, and the
// bus last.
void KeyStoreSession::stop()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("keystore-session-probe"));
    stopProcess(m_keyring);
    stopProcess(m_bus);
}

// ---- a key store that never answers ------------------------------------------------

namespace {

// Connection names are shared by the whole process: claim() and stop() find the same connection by
// this one.
const QString kSilentConnection = QStringLiteral("silent-keystore");

} // namespace

class SilentKeyStore::NeverAnswers : public QDBusVirtualObject
{
public:
    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        // Taken, and left without a reply: the caller waits.
        if (message.type() == QDBusMessage::MethodCallMessage)
            ++calls;
        // True tells QtDBus that the message is dealt with. With false it would send an error
        // reply itself, and the caller would fail at once instead of waiting.
        return true;
    }
    std::atomic<int> calls{0};
};

SilentKeyStore::SilentKeyStore()
    : m_object(std::make_unique<NeverAnswers>())
{
}

SilentKeyStore::~SilentKeyStore()
{
    stop();
}

// With claimNow false the bus comes up without a Secret Service on it, and the test can make the
// silent one appear later through claim().
QString SilentKeyStore::start(bool claimNow)
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary directory");
    useTemporaryHome(m_dir.path());
    const QString busError = startPrivateBus(m_dir.path(), m_bus, m_address);
    if (!busError.isEmpty())
        return busError;
    if (claimNow && !claim())
        return QStringLiteral("cannot put the silent key store on the test bus");
    return QString();
}

// The object is registered before the name is taken, so no call can arrive under the name and find
// nothing there. SubPath at the root makes the one object receive calls for every path below it.
// Needs the address that start() stored.
bool SilentKeyStore::claim()
{
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(m_address), kSilentConnection);
    return bus.isConnected()
           && bus.registerVirtualObject(QStringLiteral("/"), m_object.get(), QDBusConnection::SubPath)
           && bus.registerService(QStringLiteral("org.freedesktop.secrets"));
}

int SilentKeyStore::calls() const
{
    return m_object->calls;
}

void SilentKeyStore::stop()
{
    QDBusConnection::disconnectFromBus(kSilentConnection);
    stopProcess(m_bus);
}

// ---- a key store that answers slowly ------------------------------------------------

namespace {

// The front is the bus the code under test talks to; the back is the bus of the real store. Relay
// looks both connections up by these names.
const QString kRelayFront = QStringLiteral("slow-keystore-front");
const QString kRelayBack = QStringLiteral("slow-keystore-back");

} // namespace

// Takes each call on the front bus, passes it on to the real store on the
// back bus, and answers with the store's answer once both it has come and
// the delay has passed. The calls are passed on from a thread of its own, so
// that the test's own waits hold nothing up.
class SlowKeyStore::Relay : public QDBusVirtualObject
{
public:
    Relay()
    {
        m_thread.start();
        // Work queued to m_worker now runs in m_thread, as do the watchers and timers that pass()
        // ties to it.
        m_worker.moveToThread(&m_thread);
    }
    ~Relay() override
    {
        // The thread must have ended before the members go. Watchers still waiting for an answer
        // are children of m_worker and are deleted with it.
        m_thread.quit();
        m_thread.wait();
    }

    QString introspect(const QString&) const override { return QString(); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        // Counts each method call, refused and cut ones too. Each path below adds to answered once
        // the call is settled, so equal counts mean that nothing is under way.
        ++calls;
        const QString member = message.member();
        // Refuses writes and removals only, as a locked collection would; reads still reach the
        // store. Refused calls return before the cut is looked at, so they do not bring it nearer.
        if (refusing
            && (member == QLatin1String("CreateItem") || member == QLatin1String("SetSecret")
                || member == QLatin1String("Delete"))) {
            QDBusConnection(kRelayFront)
                .send(message.createErrorReply(QStringLiteral("org.freedesktop.Secret.Error.IsLocked"),
                                               QStringLiteral("The collection is locked.")));
            ++answered;
            return true;
        }
        const int at = cutAt;
        if (at > 0) {
            // For cutAt(3, true), calls 1 and 2 pass as usual, call 3 reaches the store but its
            // sender hears nothing, and call 4 onwards is swallowed. With cutAt(3, false) call 3
            // is swallowed as well.
            const int n = ++sinceCut;
            if (n >= at) {
                // The sender ends here: nothing is answered, and only the
                // call it ends at reaches the store, when it lands.
                if (n == at)
                    cutReached = true;
                if (n == at && cutLands) {
                    QMetaObject::invokeMethod(
                        &m_worker, [this, message] { pass(message, 0, false); }, Qt::QueuedConnection);
                } else {
                    ++answered;
                }
                return true;
            }
        }
        // Read on arrival, so a later setDelay() leaves calls already taken as they were.
        const int wait = delay;
        QMetaObject::invokeMethod(&m_worker, [this, message, wait] { pass(message, wait, true); }, Qt::QueuedConnection);
        return true;
    }

    std::atomic<int> delay{0};
    std::atomic<bool> refusing{false};
    std::atomic<int> calls{0};
    // Raised in the relay's thread for calls passed on and in handleMessage for the others, hence
    // atomic.
    std::atomic<int> answered{0};
    std::atomic<int> cutAt{0};
    std::atomic<int> sinceCut{0};
    std::atomic<bool> cutLands{false};
    std::atomic<bool> cutReached{false};

private:
    // Passes the call on; its answer goes back after `wait` ms, unless the
    // sender is gone (`reply` false): it then only counts as answered once
    // the store has answered.
    void pass(const QDBusMessage& message, int wait, bool replyToSender)
    {
        // A new call is built because the incoming one belongs to the front bus. The original is
        // kept, since the reply must be made from it to find its way back to the caller.
        QDBusMessage onward = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.secrets"), message.path(), message.interface(), message.member());
        onward.setArguments(message.arguments());
        QDBusConnection back(kRelayBack);
        // A store that stays silent for two minutes yields an error reply here, which goes back to
        // the caller like any other error.
        auto* pending = new QDBusPendingCallWatcher(back.asyncCall(onward, 120000), &m_worker);
        auto answer = std::make_shared<QDBusMessage>();
        // Two events must come before the answer goes out: the store's reply and the end of the
        // delay. With a delay of 200 ms and a store that takes 30, the reply brings the count to 1
        // and the timer sends at 200; with no delay the timer comes first and the reply sends at
        // 30. The count is shared because each connection holds its own copy of the lambda, and it
        // needs no lock as both run in the worker's thread.
        auto both = std::make_shared<int>(2);
        auto reply = [this, message, answer, both, replyToSender] {
            if (--*both > 0)
                return;
            if (!replyToSender) {
                ++answered;
                return;
            }
            QDBusMessage out = answer->type() == QDBusMessage::ErrorMessage
                                   ? message.createErrorReply(answer->errorName(), answer->errorMessage())
                                   : message.createReply(answer->arguments());
            QDBusConnection(kRelayFront).send(out);
            ++answered;
        };
        // The answer is stored before reply() counts down, so whichever event comes last finds it
        // there.
        QObject::connect(pending, &QDBusPendingCallWatcher::finished, &m_worker, [pending, answer, reply] {
            *answer = pending->reply();
            pending->deleteLater();
            reply();
        });
        QTimer::singleShot(wait, &m_worker, reply);
    }

    QThread m_thread;
    QObject m_worker;
};

SlowKeyStore::SlowKeyStore()
    : m_relay(std::make_unique<Relay>())
{
}

SlowKeyStore::~SlowKeyStore()
{
    stop();
}

// The order matters: the real store's start() points the session bus address at its own bus, and
// startPrivateBus then overwrites it with the front bus, so that the code under test meets the
// relay. The back connection is made before the front takes the service name, because a call may
// come as soon as it does. The home directory stays the one the real store set up.
QString SlowKeyStore::start()
{
    const QString storeError = m_store.start();
    if (!storeError.isEmpty())
        return storeError;
    QDBusConnection back = QDBusConnection::connectToBus(QString::fromLocal8Bit(m_store.address()), kRelayBack);
    if (!back.isConnected())
        return QStringLiteral("cannot reach the store's bus");
    if (!m_dir.isValid())
        return QStringLiteral("no temporary directory");
    const QString busError = startPrivateBus(m_dir.path(), m_bus, m_address);
    if (!busError.isEmpty())
        return busError;
    QDBusConnection front = QDBusConnection::connectToBus(QString::fromLocal8Bit(m_address), kRelayFront);
    if (!front.isConnected() || !front.registerVirtualObject(QStringLiteral("/"), m_relay.get(), QDBusConnection::SubPath)
        || !front.registerService(QStringLiteral("org.freedesktop.secrets")))
        return QStringLiteral("cannot put the go-between on its bus");
    return QString();
}

// The front goes first, so that no new calls come in while the store behind it is being shut down.
void SlowKeyStore::stop()
{
    QDBusConnection::disconnectFromBus(kRelayFront);
    QDBusConnection::disconnectFromBus(kRelayBack);
    stopProcess(m_bus);
    m_store.stop();
}

void SlowKeyStore::setDelay(int ms)
{
    m_relay->delay = ms;
}

void SlowKeyStore::setRefusing(bool refusing)
{
    m_relay->refusing = refusing;
}

// Counts from the next call that is not refused, at being 1 for the very next one. cutAt is stored
// last because it arms the cut: while it is 0, handleMessage leaves the other values alone.
void SlowKeyStore::cutAt(int at, bool lands)
{
    m_relay->cutReached = false;
    m_relay->sinceCut = 0;
    m_relay->cutLands = lands;
    m_relay->cutAt = at;
}

// Calls pass again from here on; cutReached() keeps its result until the next cutAt().
void SlowKeyStore::clearCut()
{
    m_relay->cutAt = 0;
}

bool SlowKeyStore::cutReached() const
{
    return m_relay->cutReached;
}

int SlowKeyStore::calls() const
{
    return m_relay->calls;
}

// Calls that were refused or swallowed count too, so this tells how many are settled, not how many
// the store has answered.
int SlowKeyStore::answered() const
{
    return m_relay->answered;
}
