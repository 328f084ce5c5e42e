#include "keystore.h"

#include <QDebug>
#include <QPointer>

#include <qt5keychain/keychain.h>

#include <algorithm>
#include <utility>

namespace veltrano::gui {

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

// What an entry holds, in the administrator's words.
QString entryInWords(const QString& name)
{
    if (name == QLatin1String("save"))
        return KeyStore::tr("the choice of what to store");
    if (name == QLatin1String("username"))
        return KeyStore::tr("the user name");
    if (name == QLatin1String("password"))
        return KeyStore::tr("the password");
    if (name == QLatin1String("host"))
        return KeyStore::tr("the host");
    return KeyStore::tr("the port");
}

QString entriesInWords(const QStringList& names)
{
    QStringList words;
    for (const QString& name : names)
        words << entryInWords(name);
    return words.join(QStringLiteral(", "));
}

// On Linux the key store is the desktop's Secret Service. When it cannot be
// reached (no session bus, no service on it) qtkeychain reports a general
// error instead of "no back end", so both mean that nothing can be stored.
// A missing entry or a refused access is a different matter.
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
        m_underWay = m_callKind == Call::Write ? m_callName : QString();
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
    m_underWay = m_callKind == Call::Write ? m_callName : QString();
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

bool KeyStore::removeOk(const Answer& answer, bool mustExist)
{
    if (!answer.answered) {
        m_error = m_silence;
        return false;
    }
    // An entry that is not there is as good as removed, unless it was just
    // written: a locked store answers so for the entries it keeps locked.
    if (answer.error != QKeychain::NoError && (mustExist || answer.error != QKeychain::EntryNotFound)) {
        m_error = answer.errorText;
        qDebug().noquote() << "QKeychain::deleteValue: Error was: " + answer.errorText;
        return false;
    }
    return true;
}

// ---- reading ------------------------------------------------------------------------

void KeyStore::read()
{
    enqueue([this] {
        call(Call::Read, QStringLiteral("save"), QString(), [this](const Answer& answer) {
            Logon logon;
            if (!readOk(answer)) {
                endWork();
                emit readEnded(logon);
                return;
            }
            bool ok = false;
            const int mode = answer.text.toInt(&ok, 10);
            logon.mode = ok ? mode : 0;
            logon.modeRead = true;
            readRest(logon);
        });
    });
}

void KeyStore::readRest(Logon logon)
{
    // The entries the choice names, in this order; the first that fails
    // ends the read.
    m_logon = logon;
    m_readNames.clear();
    if (logon.mode == 1)
        m_readNames = QStringList{QStringLiteral("username"), QStringLiteral("password")};
    if (logon.mode == 1 || logon.mode == 2)
        m_readNames << QStringLiteral("host") << QStringLiteral("port");
    readStep(0);
}

void KeyStore::readStep(int index)
{
    if (index == m_readNames.size()) {
        m_logon.complete = !m_readNames.isEmpty();
        endWork();
        emit readEnded(m_logon);
        return;
    }
    call(Call::Read, m_readNames.at(index), QString(), [this, index](const Answer& answer) {
        if (!readOk(answer)) {
            m_logon.username.clear();
            m_logon.password.clear();
            m_logon.host.clear();
            m_logon.port.clear();
            endWork();
            emit readEnded(m_logon);
            return;
        }
        const QString& name = m_readNames.at(index);
        if (name == QLatin1String("username"))
            m_logon.username = answer.text;
        else if (name == QLatin1String("password"))
            m_logon.password = answer.text;
        else if (name == QLatin1String("host"))
            m_logon.host = answer.text;
        else
            m_logon.port = answer.text;
        readStep(index + 1);
    });
}

// ---- forgetting ---------------------------------------------------------------------

void KeyStore::forget(Keep keep, int storedMode)
{
    enqueue([this, keep, storedMode] {
        m_error.clear();
        m_forgetDone = true;
        // Keeping the password out of the store (storing nothing, or only
        // host and port) holds at once; host and port are written only
        // after a logon that worked.
        m_steps.clear();
        if (keep == Keep::Nothing) {
            m_steps = {{QStringLiteral("save"), QStringLiteral("0")},
                       {QStringLiteral("username"), QString()},
                       {QStringLiteral("password"), QString()},
                       {QStringLiteral("host"), QString()},
                       {QStringLiteral("port"), QString()}};
        } else if (forgets(keep, storedMode)) {
            m_steps = {{QStringLiteral("save"), QStringLiteral("2")},
                       {QStringLiteral("username"), QString()},
                       {QStringLiteral("password"), QString()}};
        }
        forgetStep(0);
    });
}

void KeyStore::forgetStep(int index)
{
    if (index == m_steps.size()) {
        endWork();
        emit forgetEnded(m_forgetDone);
        return;
    }
    const auto& step = m_steps.at(index);
    const bool isWrite = step.first == QLatin1String("save");
    call(isWrite ? Call::Write : Call::Remove, step.first, step.second, [this, index, isWrite](const Answer& answer) {
        const bool done = isWrite ? writeOk(answer) : removeOk(answer, false);
        m_forgetDone = done && m_forgetDone;
        forgetStep(index + 1);
    });
}

// ---- saving -------------------------------------------------------------------------

void KeyStore::save(Keep keep, const QString& username, const QString& password, const QString& host, int port)
{
    // The entries in the order they are written; those the choice does not
    // store are removed.
    QList<QPair<QString, QString>> writes;
    QStringList removals;
    if (keep == Keep::HostAndPort) {
        writes = {{QStringLiteral("save"), QStringLiteral("2")},
                  {QStringLiteral("host"), host},
                  {QStringLiteral("port"), QString::number(port)}};
        removals = QStringList{QStringLiteral("username"), QStringLiteral("password")};
    } else if (keep == Keep::Credentials) {
        writes = {{QStringLiteral("save"), QStringLiteral("1")},
                  {QStringLiteral("username"), username},
                  {QStringLiteral("password"), password},
                  {QStringLiteral("host"), host},
                  {QStringLiteral("port"), QString::number(port)}};
    } else {
        writes = {{QStringLiteral("save"), QStringLiteral("0")}};
        removals = QStringList{QStringLiteral("username"), QStringLiteral("password"), QStringLiteral("host"),
                               QStringLiteral("port")};
    }
    enqueue([this, writes, removals] {
        m_error.clear();
        m_partialSaveNote.clear();
        m_underWay.clear();
        m_writes = writes;
        m_removals = removals;
        m_written.clear();
        m_stays.clear();
        writeStep(0);
    });
}

void KeyStore::writeStep(int index)
{
    if (index == m_writes.size()) {
        removeStep(0);
        return;
    }
    const auto& entry = m_writes.at(index);
    call(Call::Write, entry.first, entry.second, [this, index](const Answer& answer) {
        if (!writeOk(answer)) {
            undoStep(0);
            return;
        }
        m_written << m_writes.at(index).first;
        writeStep(index + 1);
    });
}

void KeyStore::removeStep(int index)
{
    if (index == m_removals.size()) {
        endSave(true);
        return;
    }
    call(Call::Remove, m_removals.at(index), QString(), [this, index](const Answer& answer) {
        // What is not removed stays as it was, unread by the next dialog.
        const QString error = m_error;
        removeOk(answer, false);
        m_error = error;
        removeStep(index + 1);
    });
}

void KeyStore::undoStep(int index)
{
    // Half a logon is worse than none: what this save wrote goes again, so
    // that no entry of it is filled in beside an older one.
    if (index == m_written.size()) {
        endSave(false);
        return;
    }
    const QString name = m_written.at(index);
    const bool isSave = name == QLatin1String("save");
    const QString error = m_error;
    call(isSave ? Call::Write : Call::Remove, name, QStringLiteral("0"), [this, index, isSave, error](const Answer& answer) {
        const bool done = isSave ? writeOk(answer) : removeOk(answer, true);
        m_error = error;
        if (!done)
            m_stays << m_written.at(index);
        undoStep(index + 1);
    });
}

void KeyStore::endSave(bool done)
{
    if (!done) {
        QStringList notes;
        if (!m_written.isEmpty() && m_stays.isEmpty())
            notes << tr("What this connect stored before the refusal (%1) was taken out again, so nothing will be "
                        "filled in the next time.")
                         .arg(entriesInWords(m_written));
        else if (!m_stays.isEmpty())
            notes << tr("Of what this connect stored before the refusal, %1 could not be taken out again and stays "
                        "in the key store.")
                         .arg(entriesInWords(m_stays));
        // The write that ran when the store fell silent may still land.
        if (!m_underWay.isEmpty())
            notes << tr("The key store was still writing %1 when the wait for it ended: that may be stored too.")
                         .arg(entryInWords(m_underWay));
        m_partialSaveNote = notes.join(QLatin1Char(' '));
    }
    endWork();
    emit saveEnded(done);
}

QString KeyStore::refusal(bool removing) const
{
    if (removing)
        return tr("The key store did not remove the stored logon information (%1). The stored password may still "
                  "be there, and be filled in the next time this dialog opens.")
            .arg(m_error);
    if (m_partialSaveNote.isEmpty())
        return tr("The key store did not store the logon information (%1), so it will not be filled in the next "
                  "time.")
            .arg(m_error);
    return tr("The key store did not store all of the logon information (%1).").arg(m_error) + QLatin1Char(' ')
        + m_partialSaveNote;
}

} // namespace veltrano::gui
