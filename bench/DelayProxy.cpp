/*
 * Runs a local TCP proxy on its own thread that passes bytes between a console and a server, and
 * can slow the server's answers by rate or by a fixed wait. Each accepted connection gets a second
 * socket to the server, and the two form a pair. Arriving answers are queued as segments, and
 * pump(), run by a timer and by socket events, decides from the current mode how much of each
 * queue may leave. Sockets, timer and pairs are touched only on the worker thread, so start() and
 * stop() hand their work to it and wait. The mode is guarded by a mutex.
 */
#include "DelayProxy.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace quorvane::bench {

namespace {

// The pace of the proxy's clock: fine enough for a 20 ms tick.
constexpr int kPumpMs = 5;

} // namespace

// One console connection and the proxy's connection to the server for it.
struct DelayProxy::Pair {
    // One read from the server's socket, not a whole answer: a long answer becomes several
    // segments sharing the same answerStart.
    struct Segment {
        QByteArray bytes;
        qint64 answerStart = 0; // when the request it answers began to arrive
        bool spared = false;    // passes at once whatever the mode
    };

    QTcpSocket* client = nullptr;
    QTcpSocket* server = nullptr;
    std::deque<Segment> toClient;
    QByteArray toServer;
    // Counted when a request begins, so it is already the number of the answer that the server's
    // next bytes belong to.
    int answers = 0;
    bool serverSpoke = true; // the next bytes of the console begin a request
    qint64 answerStart = 0;
    // Far enough in the past that the first tick is due at once.
    qint64 lastAnswerTick = -1000000;
    qint64 lastRequestTick = -1000000;
    bool serverGone = false;
};

QString DelayProxy::describe(const Mode& mode)
{
    switch (mode.kind) {
    case Mode::Pass:
        return QStringLiteral("pass-through");
    case Mode::Pace:
        // The rate is worked out in 64 bits: 25000 bytes every 20 ms gives 1250000 B/s. A tick of
        // 0 is divided as 1.
        return QStringLiteral("%1 bytes every %2 ms (%3 B/s)%4%5")
            .arg(mode.bytesPerTick)
            .arg(mode.tickMs)
            .arg(qint64(mode.bytesPerTick) * 1000 / std::max(1, mode.tickMs))
            .arg(mode.paceRequests ? QStringLiteral(", both ways") : QString())
            .arg(mode.spareAnswers > 0 ? QStringLiteral(", handshake spared") : QString());
    case Mode::Hold:
        return QStringLiteral("each answer whole after %1 ms").arg(mode.holdMs);
    }
    return QString();
}

DelayProxy::DelayProxy(QString serverHost, quint16 serverPort)
    : serverHost_(std::move(serverHost))
    , serverPort_(serverPort)
{
}

DelayProxy::~DelayProxy()
{
    stop();
}

bool DelayProxy::start()
{
    // A repeated start changes nothing and reports the first one's result.
    if (worker_)
        return port_ != 0;
    worker_ = new QObject;
    worker_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
    // Blocks until listen() has run on the worker, so port_ is settled when it is read below.
    QMetaObject::invokeMethod(worker_, [this] { listen(); }, Qt::BlockingQueuedConnection);
    return port_ != 0;
}

void DelayProxy::stop()
{
    if (!worker_)
        return;
    QMetaObject::invokeMethod(
        worker_,
        [this] {
            // The signals are cut first because abort() can emit disconnected at once, and drop()
            // would then erase from pairs_ during this loop.
            for (auto& pair : pairs_) {
                QObject::disconnect(pair->client, nullptr, worker_, nullptr);
                QObject::disconnect(pair->server, nullptr, worker_, nullptr);
                pair->client->abort();
                pair->server->abort();
            }
            pairs_.clear();
            delete listener_;
            listener_ = nullptr;
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    worker_ = nullptr;
}

void DelayProxy::setMode(const Mode& mode)
{
    std::lock_guard<std::mutex> lock(mutex_);
    mode_ = mode;
}

DelayProxy::Mode DelayProxy::mode() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return mode_;
}

void DelayProxy::listen()
{
    clock_.start();
    listener_ = new QTcpServer(worker_);
    QObject::connect(listener_, &QTcpServer::newConnection, worker_, [this] { accept(); });
    // Port 0 lets the system choose a free one; port_ is set only on success.
    if (listener_->listen(QHostAddress::LocalHost, 0))
        port_ = listener_->serverPort();
    ticker_ = new QTimer(worker_);
    ticker_->setTimerType(Qt::PreciseTimer);
    QObject::connect(ticker_, &QTimer::timeout, worker_, [this] { pump(); });
    ticker_->start(kPumpMs);
}

void DelayProxy::accept()
{
    while (QTcpSocket* client = listener_->nextPendingConnection()) {
        auto pair = std::make_unique<Pair>();
        Pair* p = pair.get();
        p->client = client;
        p->server = new QTcpSocket(worker_);
        // A pending connection belongs to the listener, so it is reparented to outlive it.
        client->setParent(worker_);
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        p->server->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QObject::connect(client, &QTcpSocket::readyRead, worker_, [this, p] { clientData(p); });
        QObject::connect(p->server, &QTcpSocket::readyRead, worker_, [this, p] { serverData(p); });
        QObject::connect(p->server, &QTcpSocket::connected, worker_, [this, p] { clientData(p); });
        QObject::connect(client, &QTcpSocket::disconnected, worker_, [this, p] { drop(p); });
        // A hang-up only marks the pair; pump() closes the console's side once the queue is empty,
        // now or at a later tick.
        QObject::connect(p->server, &QTcpSocket::disconnected, worker_, [this, p] {
            p->serverGone = true;
            pump();
        });
        pairs_.push_back(std::move(pair));
        ++connections_;
        p->server->connectToHost(serverHost_, serverPort_);
    }
}

// Also runs when the server's socket connects, to send what the console wrote before then; that
// call usually reads nothing and so starts no new request.
void DelayProxy::clientData(Pair* pair)
{
    const QByteArray bytes = pair->client->readAll();
    // Requests are told apart by changes of direction, not by parsing, so the round trips of a TLS
    // handshake count too.
    if (!bytes.isEmpty() && pair->serverSpoke) {
        // A new request: the server's next bytes answer it.
        pair->serverSpoke = false;
        ++pair->answers;
        pair->answerStart = clock_.elapsed();
    }
    pair->toServer += bytes;
    if (pair->server->state() != QAbstractSocket::ConnectedState)
        return;
    if (!mode().paceRequests) {
        pair->server->write(pair->toServer);
        pair->toServer.clear();
    }
}

void DelayProxy::serverData(Pair* pair)
{
    const QByteArray bytes = pair->server->readAll();
    if (bytes.isEmpty())
        return;
    pair->serverSpoke = true;
    const Mode m = mode();
    Pair::Segment segment;
    segment.bytes = bytes;
    segment.answerStart = pair->answerStart;
    // Settled on arrival: with spareAnswers at 2, the answers to the first two requests pass at
    // once and the third is slowed, even if the mode changes while they are queued.
    segment.spared = pair->answers <= m.spareAnswers;
    pair->toClient.push_back(std::move(segment));
    pump();
}

void DelayProxy::pump()
{
    // One copy serves the whole pass, so a concurrent setMode() cannot mix two modes in it.
    const Mode m = mode();
    const qint64 now = clock_.elapsed();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair* p = it->get();
        // The server's answers.
        int budget = 0;
        if (m.kind == Mode::Pace && now - p->lastAnswerTick >= m.tickMs) {
            budget = m.bytesPerTick;
            // The tick is used up only when something is waiting, so an answer after a pause
            // starts without delay. Unused budget is not saved up.
            if (!p->toClient.empty())
                p->lastAnswerTick = now;
        }
        // With 1000 bytes per tick and two segments of 600, the first leaves whole and 400 of the
        // second follow; its last 200 wait for the next tick. Under Hold with 50 ms, an answer
        // whose request began at 100 leaves at the first pass from 150 on.
        while (!p->toClient.empty()) {
            Pair::Segment& s = p->toClient.front();
            qint64 take = 0;
            if (s.spared || m.kind == Mode::Pass)
                take = s.bytes.size();
            else if (m.kind == Mode::Hold)
                take = now >= s.answerStart + m.holdMs ? s.bytes.size() : 0;
            else
                take = std::min<qint64>(budget, s.bytes.size());
            // Stopping at the first segment that may not leave keeps the bytes in order, even if a
            // spared one is queued behind it.
            if (take == 0)
                break;
            p->client->write(s.bytes.constData(), take);
            answerBytes_ += quint64(take);
            if (m.kind == Mode::Pace && !s.spared)
                budget -= int(take);
            if (take == s.bytes.size())
                p->toClient.pop_front();
            else {
                s.bytes.remove(0, int(take));
                break;
            }
        }
        // The console's requests, when they are paced as well.
        if (!p->toServer.isEmpty() && p->server->state() == QAbstractSocket::ConnectedState) {
            // Unless requests are paced, all that is buffered goes now, including what was left
            // from an earlier paced mode.
            qint64 take = p->toServer.size();
            if (m.paceRequests && m.kind == Mode::Pace) {
                take = 0;
                if (now - p->lastRequestTick >= m.tickMs) {
                    take = std::min<qint64>(m.bytesPerTick, p->toServer.size());
                    p->lastRequestTick = now;
                }
            }
            if (take > 0) {
                p->server->write(p->toServer.constData(), take);
                p->toServer.remove(0, int(take));
            }
        }
        // A server that hung up: the console learns it once it has all the
        // server sent.
        if (p->serverGone && p->toClient.empty()) {
            // Disconnected first, so that closing the client cannot call drop() and erase the pair
            // this loop still holds.
            QObject::disconnect(p->client, nullptr, worker_, nullptr);
            QObject::disconnect(p->server, nullptr, worker_, nullptr);
            p->client->disconnectFromHost();
            // Deletion is deferred because this pass may be running inside a signal of one of
            // these sockets.
            p->client->deleteLater();
            p->server->deleteLater();
            it = pairs_.erase(it);
            continue;
        }
        ++it;
    }
}

// The console has gone, so answers still queued for it are discarded and the server's connection
// is aborted. The pair is destroyed here and must not be used afterwards.
void DelayProxy::drop(Pair* pair)
{
    for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
        if (it->get() != pair)
            continue;
        QObject::disconnect(pair->client, nullptr, worker_, nullptr);
        QObject::disconnect(pair->server, nullptr, worker_, nullptr);
        pair->server->abort();
        pair->server->deleteLater();
        pair->client->deleteLater();
        pairs_.erase(it);
        return;
    }
}

} // namespace quorvane::bench
