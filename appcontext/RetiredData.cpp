#include "RetiredData.h"

#include "WorkerPool.h"

#include <QtConcurrent/QtConcurrentRun>

namespace veltrano::kmqquorvane {

RetiredData::~RetiredData()
{
    stop();
}

void RetiredData::start()
{
    QtConcurrent::run(&veltrano::data::workerPool(), [] {});
}

void RetiredData::handOver()
{
    if (pending_.empty())
        return;
    auto values = std::make_shared<Values>(std::move(pending_));
    pending_.clear();
    {
        const std::lock_guard<std::mutex> lock(dropping_->mutex);
        ++dropping_->running;
    }
    // Waited for by the count, not by the future: waiting for a future
    // whose work the pool has not begun runs it on the waiting thread.
    QtConcurrent::run(&veltrano::data::workerPool(), [values, dropping = dropping_] {
        values->clear();
        const std::lock_guard<std::mutex> lock(dropping->mutex);
        if (--dropping->running == 0)
            dropping->idle.notify_all();
    });
}

void RetiredData::waitUntilIdle()
{
    std::unique_lock<std::mutex> lock(dropping_->mutex);
    dropping_->idle.wait(lock, [this] { return dropping_->running == 0; });
}

} // namespace veltrano::kmqquorvane
