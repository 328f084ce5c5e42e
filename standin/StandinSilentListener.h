#pragma once

// A listener that accepts TCP connections and never says a word: a server
// whose TLS handshake never completes. For tests of the console's connect
// limit; it only ever listens on a loopback address.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorvane::standin {

class StandinSilentListener {
public:
    // Listens on a free port of 127.0.0.1 at once; throws std::runtime_error
    // when it cannot.
    StandinSilentListener();
    ~StandinSilentListener();

    StandinSilentListener(const StandinSilentListener&) = delete;
    StandinSilentListener& operator=(const StandinSilentListener&) = delete;

    int port() const { return port_; }
    // Connections accepted so far.
    int accepted() const;

private:
    void run();

    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<int> connections_;
    std::thread thread_;
};

} // namespace quorvane::standin
