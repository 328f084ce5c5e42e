#include "StandinFaults.h"

namespace quorvane::standin {

void StandinFaults::throwDeclared(const std::string& serviceMethod, int16_t exceptionId,
                                  std::optional<std::string> message, int times)
{
    Fault fault;
    fault.kind = Fault::Kind::DeclaredException;
    fault.exceptionId = exceptionId;
    fault.exceptionMessage = std::move(message);
    fault.times = times;
    add(serviceMethod, std::move(fault));
}

void StandinFaults::throwUnauthorized(const std::string& serviceMethod, int times)
{
    throwDeclared(serviceMethod, 1, std::nullopt, times);
}

void StandinFaults::closeConnection(const std::string& serviceMethod, int times)
{
    Fault fault;
    fault.kind = Fault::Kind::CloseConnection;
    fault.times = times;
    add(serviceMethod, std::move(fault));
}

void StandinFaults::delay(const std::string& serviceMethod, std::chrono::milliseconds delay, int times)
{
    Fault fault;
    fault.kind = Fault::Kind::Delay;
    fault.delay = delay;
    fault.times = times;
    add(serviceMethod, std::move(fault));
}

void StandinFaults::stall(const std::string& serviceMethod, std::chrono::milliseconds atMost, int times)
{
    Fault fault;
    fault.kind = Fault::Kind::Stall;
    fault.delay = atMost;
    fault.times = times;
    add(serviceMethod, std::move(fault));
}

void StandinFaults::slowReply(const std::string& serviceMethod, std::chrono::milliseconds interval, int times)
{
    Fault fault;
    fault.kind = Fault::Kind::SlowReply;
    fault.trickle = interval;
    fault.times = times;
    add(serviceMethod, std::move(fault));
}

void StandinFaults::renegotiate(const std::string& serviceMethod, int times)
{
    Fault fault;
    fault.kind = Fault::Kind::Renegotiate;
    fault.times = times;
    add(serviceMethod, std::move(fault));
}

void StandinFaults::noteRenegotiation(bool completed)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++renegotiations_.asked;
    if (completed) {
        ++renegotiations_.completed;
    }
}

StandinFaults::Renegotiations StandinFaults::renegotiations()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return renegotiations_;
}

void StandinFaults::rawReply(const std::string& serviceMethod, std::string body, int times)
{
    Fault fault;
    fault.kind = Fault::Kind::RawReply;
    fault.rawBody = std::move(body);
    fault.times = times;
    add(serviceMethod, std::move(fault));
}

void StandinFaults::rawResponse(const std::string& serviceMethod, std::string response,
                                std::chrono::milliseconds trickle, uint64_t fillerBytes, int times)
{
    Fault fault;
    fault.kind = Fault::Kind::RawResponse;
    fault.rawBody = std::move(response);
    fault.trickle = trickle;
    fault.fillerBytes = fillerBytes;
    fault.times = times;
    add(serviceMethod, std::move(fault));
}

void StandinFaults::add(const std::string& serviceMethod, Fault fault)
{
    if (fault.times == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[serviceMethod].push_back(std::move(fault));
}

void StandinFaults::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
    renegotiations_ = {};
}

std::optional<Fault> StandinFaults::take(const std::string& serviceMethod)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = faults_.find(serviceMethod);
    if (it == faults_.end() || it->second.empty()) {
        return std::nullopt;
    }
    Fault& front = it->second.front();
    Fault fault = front;
    if (front.times != Fault::Always && --front.times <= 0) {
        it->second.pop_front();
        if (it->second.empty()) {
            faults_.erase(it);
        }
    }
    return fault;
}

} // namespace quorvane::standin
