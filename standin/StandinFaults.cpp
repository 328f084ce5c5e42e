/*
 * Keeps the faults that tests plan for service methods and hands them out as calls arrive. Each
 * planning method fills in a Fault and passes it to add, which queues it under the method's name;
 * take later serves that queue from the front. Resets of large requests stand apart: they go by
 * size, not by method, and have their own counter. One mutex guards the queues and counters, so
 * planning and serving may happen on different threads.
 */
#include "StandinFaults.h"

namespace quorvane::standin {

namespace {

Fault ofKind(Fault::Kind kind, int times)
{
    Fault fault;
    fault.kind = kind;
    fault.times = times;
    return fault;
}

// A fault whose `delay` is how long it waits or holds the connection.
Fault withDelay(Fault::Kind kind, std::chrono::milliseconds delay, int times)
{
    Fault fault = ofKind(kind, times);
    fault.delay = delay;
    return fault;
}

} // namespace

// A message left as nullopt stays distinct from an empty one in the queued fault.
void StandinFaults::throwDeclared(const std::string& serviceMethod, int16_t exceptionId,
                                  std::optional<std::string> message, int times)
{
    Fault fault = ofKind(Fault::Kind::DeclaredException, times);
    fault.exceptionId = exceptionId;
    fault.exceptionMessage = std::move(message);
    add(serviceMethod, std::move(fault));
}

void StandinFaults::throwUnauthorized(const std::string& serviceMethod, int times)
{
    throwDeclared(serviceMethod, 1, std::nullopt, times);
}

void StandinFaults::closeConnection(const std::string& serviceMethod, int times)
{
    add(serviceMethod, ofKind(Fault::Kind::CloseConnection, times));
}

void StandinFaults::delay(const std::string& serviceMethod, std::chrono::milliseconds delay, int times)
{
    add(serviceMethod, withDelay(Fault::Kind::Delay, delay, times));
}

void StandinFaults::stall(const std::string& serviceMethod, std::chrono::milliseconds atMost, int times)
{
    add(serviceMethod, withDelay(Fault::Kind::Stall, atMost, times));
}

// A steady reply of one byte per interval.
void StandinFaults::slowReply(const std::string& serviceMethod, std::chrono::milliseconds interval, int times)
{
    steadyReply(serviceMethod, 1, interval, times);
}

void StandinFaults::steadyReply(const std::string& serviceMethod, uint32_t bytes, std::chrono::milliseconds interval,
                                int times)
{
    Fault fault = ofKind(Fault::Kind::SlowReply, times);
    fault.trickle = interval;
    fault.trickleBytes = bytes;
    add(serviceMethod, std::move(fault));
}

void StandinFaults::withholdAnswer(const std::string& serviceMethod, std::chrono::milliseconds atMost, int times)
{
    add(serviceMethod, withDelay(Fault::Kind::Withhold, atMost, times));
}

void StandinFaults::renegotiate(const std::string& serviceMethod, int times)
{
    add(serviceMethod, ofKind(Fault::Kind::Renegotiate, times));
}

// Every attempt counts as asked, and only a successful one also as completed, so the difference is
// the number that did not complete.
void StandinFaults::noteRenegotiation(bool completed)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++renegotiations_.asked;
    if (completed) {
        ++renegotiations_.completed;
    }
}

// Returns a copy taken under the lock, so both counts belong to the same moment.
StandinFaults::Renegotiations StandinFaults::renegotiations()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return renegotiations_;
}

void StandinFaults::rawReply(const std::string& serviceMethod, std::string body, int times)
{
    Fault fault = ofKind(Fault::Kind::RawReply, times);
    fault.rawBody = std::move(body);
    add(serviceMethod, std::move(fault));
}

void StandinFaults::rawResponse(const std::string& serviceMethod, std::string response,
                                std::chrono::milliseconds trickle, uint64_t fillerBytes, int times)
{
    Fault fault = ofKind(Fault::Kind::RawResponse, times);
    fault.rawBody = std::move(response);
    fault.trickle = trickle;
    fault.fillerBytes = fillerBytes;
    add(serviceMethod, std::move(fault));
}

// There is a single rule and no queue: a second call replaces the size and the count of the first,
// and a count of 0 turns it off.
void StandinFaults::resetLargeRequest(uint64_t bytes, int times)
{
    std::lock_guard<std::mutex> lock(mutex_);
    resetAbove_ = bytes;
    resets_ = times;
}

bool StandinFaults::takeLargeRequestReset(uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The limit itself still passes: with 1000 set, a request of 1000 bytes goes through and one
    // of 1001 is reset.
    if (resets_ == 0 || bytes <= resetAbove_) {
        return false;
    }
    if (resets_ != Fault::Always) {
        --resets_;
    }
    return true;
}

// The mutex is not recursive and is taken here, so the planning methods must call this without
// holding it. A fault planned for zero times is dropped, since take would otherwise serve it once.
void StandinFaults::add(const std::string& serviceMethod, Fault fault)
{
    if (fault.times == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[serviceMethod].push_back(std::move(fault));
}

// Forgets the renegotiation counts along with the planned faults, so a test that needs them must
// read them first.
void StandinFaults::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
    renegotiations_ = {};
    resetAbove_ = 0;
    resets_ = 0;
}

// Faults of one method are served in the order they were planned, each until its count is used up.
// With one planned twice and then another once, the first two calls get the first fault, the third
// gets the second, and the fourth gets nothing.
std::optional<Fault> StandinFaults::take(const std::string& serviceMethod)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = faults_.find(serviceMethod);
    if (it == faults_.end() || it->second.empty()) {
        return std::nullopt;
    }
    Fault& front = it->second.front();
    // Copied before the count goes down, because pop_front destroys the queued one. The copy
    // therefore carries the count as it stood before this call.
    Fault fault = front;
    // A fault planned for Always is never removed here, so those queued behind it wait until clear
    // drops them all.
    if (front.times != Fault::Always && --front.times <= 0) {
        it->second.pop_front();
        if (it->second.empty()) {
            faults_.erase(it);
        }
    }
    return fault;
}

} // namespace quorvane::standin
