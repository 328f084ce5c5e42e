#pragma once

// A TCP proxy that slows the server's answers down, for measuring what a
// slow or hostile server costs the console's window. It sits between the
// console and the server (the TLS bytes pass through it untouched) on a
// thread of its own, so that it keeps working while the window waits for an
// answer, and its way of slowing can be changed while connections are open.
//
// Ways of slowing the server's bytes (the console's bytes always pass at
// once, unless `paceRequests` is set):
//
//   Pass      every byte at once
//   Pace      `bytesPerTick` every `tickMs`: a trickle (1 byte every 1000 ms)
//             or a steady link (1000 bytes every 20 ms = 50 KB/s)
//   Hold      each answer whole, but only `holdMs` after the request it
//             answers began to arrive
//
// An answer is what the server sends after a burst of the console's bytes.
// The first `spareAnswers` answers of each connection pass at once (1 spares
// the TLS handshake's answer, so that the connect limit is not what ends
// the run); 0 slows the handshake too.
//
//     DelayProxy proxy("127.0.0.1", serverPort);
//     proxy.start();                    // listens on proxy.port()
//     proxy.setMode(DelayProxy::hold(115000));

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>

#include <algorithm>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace quorvane::bench {

class DelayProxy {
public:
    struct Mode {
        enum Kind { Pass, Pace, Hold };
        Kind kind = Pass;
        int bytesPerTick = 0;
        int tickMs = 0;
        int holdMs = 0;
        int spareAnswers = 1;
        bool paceRequests = false;
    };
    static Mode pass() { return Mode{}; }
    static Mode trickle(int bytesPerSecond = 1)
    {
        Mode m;
        m.kind = Mode::Pace;
        m.bytesPerTick = bytesPerSecond;
        m.tickMs = 1000;
        return m;
    }
    // A steady link of `bytesPerSecond` each way, the handshake included.
    static Mode link(int bytesPerSecond)
    {
        Mode m;
        m.kind = Mode::Pace;
        m.tickMs = 20;
        m.bytesPerTick = std::max(1, bytesPerSecond / 50);
        m.spareAnswers = 0;
        m.paceRequests = true;
        return m;
    }
    static Mode hold(int holdMs)
    {
        Mode m;
        m.kind = Mode::Hold;
        m.holdMs = holdMs;
        return m;
    }
    static QString describe(const Mode& mode);

    DelayProxy(QString serverHost, quint16 serverPort);
    ~DelayProxy();
    DelayProxy(const DelayProxy&) = delete;
    DelayProxy& operator=(const DelayProxy&) = delete;

    // Listens on a free loopback port, on the proxy's own thread.
    bool start();
    void stop();
    quint16 port() const { return port_; }

    // Takes effect for every open connection at the next tick.
    void setMode(const Mode& mode);
    Mode mode() const;

    // Bytes of the server's answers handed to the console so far.
    quint64 answerBytes() const { return answerBytes_; }
    int connections() const { return connections_; }

private:
    struct Pair;
    void listen();
    void accept();
    void pump();
    void clientData(Pair* pair);
    void serverData(Pair* pair);
    void drop(Pair* pair);

    QString serverHost_;
    quint16 serverPort_;
    quint16 port_ = 0;
    QThread thread_;
    // Lives on thread_: the sockets, the listener and the ticker are its children.
    QObject* worker_ = nullptr;
    QTcpServer* listener_ = nullptr;
    QTimer* ticker_ = nullptr;
    QElapsedTimer clock_;
    std::list<std::unique_ptr<Pair>> pairs_;
    mutable std::mutex mutex_;
    Mode mode_;
    std::atomic<quint64> answerBytes_{0};
    std::atomic<int> connections_{0};
};

} // namespace quorvane::bench
