// The delay proxy on its own, for trying the console by hand against a slow
// server: start the stand-in (scripts/run or build/standin/quorvane-standin),
// then this, and connect the console to the port it prints.
//
//   bench_delayproxy <server-host> <server-port> pass
//   bench_delayproxy <server-host> <server-port> trickle <bytes per second>
//   bench_delayproxy <server-host> <server-port> hold <ms>
//   bench_delayproxy <server-host> <server-port> link <bytes per second>
//
// "trickle" and "hold" let the TLS handshake's answer pass at once; "link"
// slows both ways, the handshake included (see DelayProxy.h).

#include "DelayProxy.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using quorvane::bench::DelayProxy;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <server-host> <server-port> pass|trickle <B/s>|hold <ms>|link <B/s>\n",
                     argv[0]);
        return 2;
    }
    const int value = argc > 4 ? std::atoi(argv[4]) : 0;
    DelayProxy::Mode mode = DelayProxy::pass();
    if (std::strcmp(argv[3], "trickle") == 0)
        mode = DelayProxy::trickle(std::max(1, value));
    else if (std::strcmp(argv[3], "hold") == 0)
        mode = DelayProxy::hold(std::max(0, value));
    else if (std::strcmp(argv[3], "link") == 0)
        mode = DelayProxy::link(std::max(50, value));
    else if (std::strcmp(argv[3], "pass") != 0) {
        std::fprintf(stderr, "unknown mode %s\n", argv[3]);
        return 2;
    }
    DelayProxy proxy(QString::fromLocal8Bit(argv[1]), quint16(std::atoi(argv[2])));
    proxy.setMode(mode);
    if (!proxy.start()) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }
    std::printf("delay proxy on 127.0.0.1:%u -> %s:%s, %s\n", unsigned(proxy.port()), argv[1], argv[2],
                qPrintable(DelayProxy::describe(mode)));
    std::fflush(stdout);
    return app.exec();
}
