#include "KeyStore.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <qt5keychain/keychain.h>

#include <algorithm>
#include <utility>

namespace veltrano::kmqquorvane {

const char* const KeyStore::kLimitSetting = "connection/keyStoreTimeoutSeconds";

namespace {

// A job shows its wait once it lasts this long; a store that answers at
// once shows nothing.
constexpr int kShowWaitAfterMs = 250;
// A call to the session bus that gets no reply ends with an error after
// about 25 s.
constexpr qint64 kBusGivesUpAfterMs = 20000;

// Every key store of the process, for the work of one service to run one
// after the other.
QList<KeyStore*>& allStores()
{
    static QList<KeyStore*> stores;
    return stores;
}

// On Linux the key store is the desktop's Secret Service. When it cannot be
// reached (no session bus, no service on it) qtkeychain reports a general
// error instead of "no back end", so both mean that nothing can be stored.
// A missing entry or a refused access is a different matter.
// The one entry that holds the logon.
const QLatin1String kLogonEntryName("logon");

bool isBackendMissing(int error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::OtherError;
}

} // namespace

KeyStore::KeyStore(QString service, int limitMs, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_limitMs(std::max(1, limitMs))
{
    qRegisterMetaType<Logon>();
    allStores().append(this);
    m_limit.setSingleShot(true);
    // The limit the administrator set, not up to a twentieth less: a coarse
    // timer may end a wait of seconds that much early.
    m_limit.setTimerType(Qt::PreciseTimer);
    m_showWait.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        const QString what = m_callKind == Call::Read    ? tr("reading")
                             : m_callKind == Call::Write ? tr("writing")
                                                         : tr("removing");
        abandon(tr("the key store had not finished %1 an entry when the %n s that one read or write of an entry "
                   "may take ran out (each is a few calls to the store); the setting \"%2\" gives more time",
                   nullptr, (m_limitMs + 999) / 1000)
                    .arg(what, QLatin1String(kLimitSetting)));
    });
    connect(&m_showWait, &QTimer::timeout, this, [this] {
        if (m_waitShown)
            return;
        m_waitShown = true;
        emit waitChanged(true);
    });
}

KeyStore::~KeyStore()
{
    allStores().removeAll(this);
    // A job left running ends on its own and deletes itself; work of the
    // same service waiting behind this object goes on.
    if (m_running) {
        const QString service = m_service;
        for (KeyStore* other : allStores()) {
            if (other->m_service == service)
                QMetaObject::invokeMethod(other, &KeyStore::startNext, Qt::QueuedConnection);
        }
    }
}

bool KeyStore::serviceBusy(const QString& service)
{
    for (const KeyStore* store : allStores()) {
        if (store->m_running && store->m_service == service)
            return true;
    }
    return false;
}

void KeyStore::enqueue(std::function<void()> work)
{
    m_queue.append(std::move(work));
    // Work that waits behind another object's shows its wait as a job does.
    if (!m_waitShown && !m_showWait.isActive())
        m_showWait.start(kShowWaitAfterMs);
    // Never at once: the caller connects to the result first.
    QMetaObject::invokeMethod(this, &KeyStore::startNext, Qt::QueuedConnection);
}

void KeyStore::startNext()
{
    if (m_running || m_queue.isEmpty() || serviceBusy(m_service))
        return;
    m_running = true;
    const auto work = m_queue.takeFirst();
    work();
}

void KeyStore::endWork()
{
    m_running = false;
    m_showWait.stop();
    if (m_waitShown) {
        m_waitShown = false;
        emit waitChanged(false);
    }
    // The next work of this service, in any object, whoever asked first.
    const QString service = m_service;
    for (KeyStore* store : allStores()) {
        if (store->m_service == service)
            QMetaObject::invokeMethod(store, &KeyStore::startNext, Qt::QueuedConnection);
    }
}

void KeyStore::call(Call kind, const QString& name, const QString& value, Then then)
{
    // A store that let its time pass is not asked again, nor is anything
    // asked once the connect was cancelled.
    if (!m_silence.isEmpty() || m_cancelled) {
        then(Answer{});
        return;
    }
    QKeychain::Job* job = nullptr;
    if (kind == Call::Read) {
        job = new QKeychain::ReadPasswordJob(m_service);
    } else if (kind == Call::Write) {
        auto* write = new QKeychain::WritePasswordJob(m_service);
        write->setTextData(value);
        job = write;
    } else {
        job = new QKeychain::DeletePasswordJob(m_service);
    }
    job->setKey(m_service + name);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    m_job = job;
    m_callKind = kind;
    m_callName = name;
    m_then = std::move(then);
    connect(job, &QKeychain::Job::finished, this, &KeyStore::jobEnded);
    m_clock.start();
    m_limit.start(m_limitMs);
    if (!m_waitShown)
        m_showWait.start(kShowWaitAfterMs);
    job->start();
}

void KeyStore::jobEnded(QKeychain::Job* job)
{
    // A job left behind ends later, its wait gone.
    if (job != m_job)
        return;
    m_job = nullptr;
    m_limit.stop();
    m_showWait.stop();
    Answer answer;
    answer.answered = true;
    answer.error = job->error();
    answer.errorText = job->errorString();
    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job))
        answer.text = read->textData();
    // The bus gives up on a call after its own time and the store reports a
    // general error then: that is a store that did not answer, not one
    // that is missing.
    const qint64 waited = m_clock.elapsed();
    if (answer.error == QKeychain::OtherError && waited >= kBusGivesUpAfterMs) {
        qDebug().noquote() << "QKeychain: no answer:" << answer.errorText;
        m_changeUnderWay = m_callKind != Call::Read && m_callName == kLogonEntryName;
        becomeSilent(tr("the key store did not answer within %n s", nullptr, int(waited / 1000)));
        answer = Answer{};
    }
    const Then then = std::move(m_then);
    m_then = nullptr;
    then(answer);
}

void KeyStore::abandon(const QString& reason)
{
    if (!m_job)
        return;
    // The job is left to end on its own and delete itself.
    disconnect(m_job, nullptr, this, nullptr);
    m_job = nullptr;
    m_limit.stop();
    m_showWait.stop();
    m_changeUnderWay = m_callKind != Call::Read && m_callName == kLogonEntryName;
    qDebug().noquote() << "QKeychain: no answer:" << reason;
    becomeSilent(reason);
    const Then then = std::move(m_then);
    m_then = nullptr;
    then(Answer{});
}

void KeyStore::becomeSilent(const QString& reason)
{
    if (!m_silence.isEmpty())
        return;
    m_silence = reason;
    if (!m_cancelled)
        emit silent(reason);
}

void KeyStore::stopWaiting()
{
    const QString reason = tr("the wait for the key store was stopped");
    if (m_job) {
        abandon(reason);
        return;
    }
    // Waiting behind the work of another object: that is not waited for,
    // and the work here ends at once without calling the store.
    becomeSilent(reason);
    while (!m_running && !m_queue.isEmpty()) {
        m_running = true;
        m_queue.takeFirst()();
    }
}

void KeyStore::cancel()
{
    m_cancelled = true;
    m_queue.clear();
    abandon(tr("the connect was cancelled while the key store was asked"));
}

bool KeyStore::readOk(const Answer& answer)
{
    if (!answer.answered)
        return false;
    if (answer.error != QKeychain::NoError) {
        if (isBackendMissing(answer.error))
            emit unavailable();
        qDebug().noquote() << "QKeychain::ReadPasswordJob: Error was: " + answer.errorText;
        return false;
    }
    return true;
}

bool KeyStore::writeOk(const Answer& answer)
{
    if (!answer.answered) {
        m_error = m_silence;
        return false;
    }
    if (answer.error != QKeychain::NoError) {
        if (isBackendMissing(answer.error))
            emit unavailable();
        m_error = answer.errorText;
        qDebug().noquote() << "QKeychain::WritePasswordJob: Error was: " + answer.errorText;
        return false;
    }
    return true;
}

bool KeyStore::removeOk(const Answer& answer)
{
    if (!answer.answered) {
        m_error = m_silence;
        return false;
    }
    // An entry that is not there is as good as removed.
    if (answer.error != QKeychain::NoError && answer.error != QKeychain::EntryNotFound) {
        m_error = answer.errorText;
        qDebug().noquote() << "QKeychain::deleteValue: Error was: " + answer.errorText;
        return false;
    }
    return true;
}

// ---- the logon entry ----------------------------------------------------------------

namespace {

const QString kLogonEntry = QString(kLogonEntryName);
const QString kEarlierSave = QStringLiteral("save");
// The entries of an earlier version besides "save".
const QStringList kEarlierEntries{QStringLiteral("username"), QStringLiteral("password"), QStringLiteral("host"),
                                  QStringLiteral("port")};
// The largest logon entry read: the fields hold at most 256 + 256 + 512
// characters, each escaped to at most six. Anything longer is no logon of
// ours and is not decoded.
constexpr int kLogonMaxLength = 16384;
constexpr int kLogonFormat = 1;

QString encodeLogon(int mode, const QString& username, const QString& password, const QString& host, int port)
{
    QJsonObject object{{QStringLiteral("format"), kLogonFormat}};
    if (mode == 0) {
        object.insert(QStringLiteral("keep"), QStringLiteral("nothing"));
    } else {
        object.insert(QStringLiteral("keep"), mode == 1 ? QStringLiteral("credentials") : QStringLiteral("host"));
        object.insert(QStringLiteral("host"), host);
        object.insert(QStringLiteral("port"), QString::number(port));
    }
    if (mode == 1) {
        object.insert(QStringLiteral("username"), username);
        object.insert(QStringLiteral("password"), password);
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The logon an entry holds; false when it holds none that this version
// wrote.
bool decodeLogon(const QString& text, KeyStore::Logon& logon)
{
    if (text.size() > kLogonMaxLength)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonObject object = document.object();
    if (!document.isObject() || object.value(QStringLiteral("format")).toInt() != kLogonFormat)
        return false;
    const QString keep = object.value(QStringLiteral("keep")).toString();
    // Nothing kept: the entry says so until it is removed.
    if (keep == QLatin1String("nothing"))
        return true;
    const int mode = keep == QLatin1String("credentials") ? 1 : keep == QLatin1String("host") ? 2 : 0;
    const QJsonValue host = object.value(QStringLiteral("host"));
    const QJsonValue port = object.value(QStringLiteral("port"));
    const QJsonValue username = object.value(QStringLiteral("username"));
    const QJsonValue password = object.value(QStringLiteral("password"));
    if (mode == 0 || !host.isString() || !port.isString()
        || (mode == 1 && (!username.isString() || !password.isString())))
        return false;
    logon.mode = mode;
    logon.host = host.toString();
    logon.port = port.toString();
    logon.username = mode == 1 ? username.toString() : QString();
    logon.password = mode == 1 ? password.toString() : QString();
    logon.complete = true;
    return true;
}

QString serverInWords(const QString& host, const QString& port)
{
    return KeyStore::tr("%1, port %2").arg(host, port);
}

} // namespace

// ---- reading ------------------------------------------------------------------------

void KeyStore::read()
{
    enqueue([this] {
        readLogon([this] {
            endWork();
            emit readEnded(m_found);
        });
    });
}

void KeyStore::readLogon(std::function<void()> done)
{
    m_found = Logon{};
    m_foundEarlier = false;
    call(Call::Read, kLogonEntry, QString(), [this, done](const Answer& answer) {
        if (answer.answered && answer.error == QKeychain::EntryNotFound) {
            m_found.modeRead = true;
            readEarlierForm(done);
            return;
        }
        if (!readOk(answer)) {
            done();
            return;
        }
        m_found.modeRead = true;
        if (!decodeLogon(answer.text, m_found))
            qDebug().noquote() << "QKeychain: the stored logon is not one this version wrote; it is not filled in";
        // Entries an earlier version left beside it are taken out with the
        // next change; they are never filled in.
        readEarlierForm(done);
    });
}

void KeyStore::readEarlierForm(std::function<void()> done)
{
    call(Call::Read, kEarlierSave, QString(), [this, done](const Answer& answer) {
        if (answer.answered && answer.error == QKeychain::NoError) {
            m_foundEarlier = true;
            bool ok = false;
            const int mode = answer.text.toInt(&ok, 10);
            if (!m_found.complete && ok && (mode == 1 || mode == 2)) {
                m_found.mode = mode;
                m_found.earlierForm = true;
            }
        } else if (answer.answered && answer.error != QKeychain::EntryNotFound) {
            readOk(answer);
        }
        done();
    });
}

// ---- forgetting and saving ----------------------------------------------------------

QList<KeyStore::Step> KeyStore::earlierFormRemovals(bool must) const
{
    // "save" = "0" first, as an earlier version wrote it: a store that is
    // locked refuses that write, while it may answer a removal as done and
    // keep the entry. It holds until the rest is gone.
    QList<Step> steps;
    if (!m_foundEarlier && m_found.modeRead)
        return steps;
    steps.append(Step{Call::Write, kEarlierSave, QStringLiteral("0"), must});
    for (const QString& name : kEarlierEntries)
        steps.append(Step{Call::Remove, name, QString(), must});
    steps.append(Step{Call::Remove, kEarlierSave, QString(), false});
    return steps;
}

QList<KeyStore::Step> KeyStore::logonRemoval() const
{
    // The same for the logon: an entry that keeps nothing, then no entry.
    return {Step{Call::Write, kLogonEntry, encodeLogon(0, QString(), QString(), QString(), 0), true},
            Step{Call::Remove, kLogonEntry, QString(), false}};
}

bool KeyStore::forgets(Keep keep) const
{
    // A store that could not be read may hold anything.
    const bool stored = m_found.complete || m_foundEarlier || !m_found.modeRead;
    if (keep == Keep::Nothing)
        return stored;
    return keep == Keep::HostAndPort && (m_found.mode == 1 || m_foundEarlier);
}

void KeyStore::forget(Keep keep)
{
    enqueue([this, keep] {
        m_error.clear();
        // Keeping the password out of the store (storing nothing, or only
        // host and port) holds at once; host and port are written only
        // after a logon that worked.
        m_steps = earlierFormRemovals(true);
        if (keep == Keep::Nothing && (m_found.complete || !m_found.modeRead))
            m_steps.append(logonRemoval());
        else if (keep == Keep::HostAndPort && m_found.complete && m_found.mode == 1)
            m_steps.append(Step{Call::Write, kLogonEntry,
                                encodeLogon(2, QString(), QString(), m_found.host, m_found.port.toInt()), true});
        runSteps(0, [this](bool done) {
            endWork();
            emit forgetEnded(done);
        });
    });
}

void KeyStore::save(Keep keep, const QString& username, const QString& password, const QString& host, int port)
{
    QList<Step> steps;
    if (keep == Keep::Nothing) {
        steps = logonRemoval();
    } else {
        steps.append(Step{Call::Write, kLogonEntry,
                          encodeLogon(keep == Keep::Credentials ? 1 : 2, username, password, host, port), true});
    }
    const QString server = serverInWords(host, QString::number(port));
    const QString account = keep == Keep::Credentials ? username : QString();
    // Once the logon is stored, what an earlier version left is only
    // tidied away; when nothing is to be stored its password must go too.
    const bool earlierMust = keep == Keep::Nothing;
    enqueue([this, steps, server, account, earlierMust] {
        m_error.clear();
        m_changeUnderWay = false;
        m_heldRead = false;
        m_savedServer = server;
        m_savedAccount = account;
        // The logon first, in one call: whatever ends the program after it,
        // the store holds the new logon whole. What an earlier version left
        // goes after it (its password too, when nothing is to be stored).
        m_steps = steps;
        m_steps.append(earlierFormRemovals(earlierMust));
        runSteps(0, [this](bool done) {
            if (done) {
                endWork();
                emit saveEnded(true);
                return;
            }
            // What the store holds now, for the administrator to be told.
            if (!m_silence.isEmpty()) {
                endWork();
                emit saveEnded(false);
                return;
            }
            readLogon([this] {
                m_heldRead = m_found.modeRead;
                m_held = m_found;
                m_found.password.clear();
                m_held.password.clear();
                endWork();
                emit saveEnded(false);
            });
        });
    });
}

void KeyStore::runSteps(int index, std::function<void(bool)> done)
{
    // The first `must` step that fails ends the work: nothing after it is
    // changed.
    if (index == m_steps.size()) {
        done(true);
        return;
    }
    const Step step = m_steps.at(index);
    call(step.kind, step.name, step.value, [this, index, step, done](const Answer& answer) {
        const bool ok = step.kind == Call::Write ? writeOk(answer) : removeOk(answer);
        if (!ok && step.must) {
            done(false);
            return;
        }
        runSteps(index + 1, done);
    });
}

QString KeyStore::refusal(bool removing) const
{
    if (removing)
        return tr("The key store did not remove the stored logon information (%1). The stored password may still "
                  "be there, and be filled in the next time this dialog opens.")
            .arg(m_error);
    const QString what = m_savedAccount.isEmpty()
                             ? tr("The key store did not store the logon information for %1 (%2).")
                                   .arg(m_savedServer, m_error)
                             : tr("The key store did not store the logon information of %1 for %2 (%3).")
                                   .arg(m_savedAccount, m_savedServer, m_error);
    QString held;
    if (m_changeUnderWay)
        held = tr("It was still being written when the wait for the key store ended, so the key store holds either "
                  "it or the logon information stored before it, each whole.");
    else if (!m_heldRead)
        held = tr("What the key store holds now could not be read.");
    else if (m_held.complete && m_held.mode == 1)
        held = tr("The key store still holds the logon of %1 for %2, which the next connect dialog fills in.")
                   .arg(m_held.username, serverInWords(m_held.host, m_held.port));
    else if (m_held.complete)
        held = tr("The key store still holds the host and port %1 without a user name or password, which the next "
                  "connect dialog fills in.")
                   .arg(serverInWords(m_held.host, m_held.port));
    else if (m_held.earlierForm)
        held = tr("The key store holds only a logon stored by an earlier version of the console, which the next "
                  "connect dialog does not fill in.");
    else
        held = tr("The key store holds no logon information, so the next connect dialog fills in none.");
    return what + QLatin1Char(' ') + held;
}

} // namespace veltrano::kmqquorvane
