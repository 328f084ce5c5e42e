/*
 * Accepts TCP connections on a loopback port and then leaves them silent, so a client waits in
 * vain for an answer. The constructor makes a wake-up pipe and the listening socket and only then
 * starts the thread, which polls both. The destructor writes to the pipe, joins the thread and
 * closes the descriptors. The connection list is shared by that thread and accepted(), so both use
 * it under the mutex.
 */
#include "StandinSilentListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace quorvane::standin {

StandinSilentListener::StandinSilentListener()
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw std::runtime_error("the silent listener cannot make its wake-up pipe");
    }
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];

    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname() below reads back which one.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 16) != 0
        || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener_ >= 0) {
            ::close(listener_);
        }
        ::close(wakeRead_);
        ::close(wakeWrite_);
        throw std::runtime_error("the silent listener cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

StandinSilentListener::~StandinSilentListener()
{
    const char stop = 's';
    (void)!::write(wakeWrite_, &stop, 1);
    // Once the thread has ended nothing adds connections, so the list is walked without the mutex.
    thread_.join();
    for (int connection : connections_) {
        ::close(connection);
    }
    ::close(listener_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

int StandinSilentListener::accepted() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(connections_.size());
}

void StandinSilentListener::run()
{
    while (true) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            // A poll cut short by a signal is simply started again.
            continue;
        }
        // The stop signal is looked at before the listener, so a waiting connection does not delay
        // the end.
        if (fds[1].revents != 0) {
            return;
        }
        if (fds[0].revents & POLLIN) {
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                // Held open, never read, never written.
                std::lock_guard<std::mutex> lock(mutex_);
                connections_.push_back(connection);
            }
        }
    }
}

} // namespace quorvane::standin
