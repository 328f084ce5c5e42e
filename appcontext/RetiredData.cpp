#include "RetiredData.h"

namespace veltrano::kmqquorvane {

RetiredData::~RetiredData()
{
    stop();
}

void RetiredData::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
}

void RetiredData::start()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!worker_.joinable())
        worker_ = std::thread([this] { run(); });
}

void RetiredData::handOver()
{
    if (pending_.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(pending_));
        if (!worker_.joinable())
            worker_ = std::thread([this] { run(); });
    }
    pending_.clear();
    wake_.notify_one();
}

void RetiredData::waitUntilIdle()
{
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void RetiredData::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) // stopping, and nothing left
            break;
        Values values = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        values.clear();
        lock.lock();
        busy_ = false;
        if (queue_.empty())
            idle_.notify_all();
    }
    idle_.notify_all();
}

} // namespace veltrano::kmqquorvane
