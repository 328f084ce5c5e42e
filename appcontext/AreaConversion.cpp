#include "AreaConversion.h"

#include <system_error>

namespace veltrano::kmqquorvane {

namespace {

std::atomic<int> g_running{0};
std::function<void(const char*)> g_hold;

} // namespace

AreaConversion::~AreaConversion()
{
    wait();
    // Never started (the load ended first), or its closing is the owning
    // thread's: the record's secrets go now.
    close();
}

void AreaConversion::runSteps(std::vector<std::function<void()>>& steps, std::exception_ptr& failure)
{
    try {
        for (auto& step : steps)
            step();
    } catch (...) {
        failure = std::current_exception();
    }
    // What a step captured (the record's address, earlier values) goes with
    // the step, on the thread that ran it.
    steps.clear();
}

void AreaConversion::runWorkerSteps()
{
    // The owning thread may have taken the steps over (the worker came too
    // late): nothing is left to do here.
    int unclaimed = 0;
    if (!claimed_.compare_exchange_strong(unclaimed, 1)) {
        g_running.fetch_sub(1);
        return;
    }
    if (g_hold)
        g_hold(area_);
    runSteps(worker_, workerFailure_);
    // Every step ran here: the record is read no more.
    if (closingOnWorker_ && closing_) {
        closing_();
        closing_ = nullptr;
    }
    g_running.fetch_sub(1);
}

void AreaConversion::start()
{
    if (ran_)
        return;
    ran_ = true;
    if (!worker_.empty()) {
        closingOnWorker_ = here_.empty();
        g_running.fetch_add(1);
        try {
            thread_ = std::thread([this] { runWorkerSteps(); });
        } catch (const std::system_error&) {
            // No thread to be had: the steps run here.
            g_running.fetch_sub(1);
            runSteps(worker_, workerFailure_);
        }
    }
    runSteps(here_, hereFailure_);
}

void AreaConversion::runHere()
{
    if (ran_)
        return;
    ran_ = true;
    runSteps(worker_, workerFailure_);
    runSteps(here_, hereFailure_);
}

void AreaConversion::wait()
{
    if (!thread_.joinable())
        return;
    // A worker that has not begun by now (a busy machine has not run it
    // yet) is not waited for: its steps run here. Not while a test holds
    // conversions, which must run on the worker.
    int unclaimed = 0;
    if (!g_hold && claimed_.compare_exchange_strong(unclaimed, 2)) {
        runSteps(worker_, workerFailure_);
        if (closingOnWorker_)
            close();
    }
    thread_.join();
}

void AreaConversion::discard()
{
    wait();
    ran_ = true;
    worker_.clear();
    here_.clear();
    stores_.clear();
    close();
}

void AreaConversion::close()
{
    if (closing_) {
        std::function<void()> closing = std::move(closing_);
        closing_ = nullptr;
        closing();
    }
}

void AreaConversion::store()
{
    wait();
    close();
    for (Stored& stored : stores_) {
        if (!stored.made())
            break;
        stored.store();
    }
    stores_.clear();
    if (hereFailure_)
        std::rethrow_exception(hereFailure_);
    if (workerFailure_)
        std::rethrow_exception(workerFailure_);
}

int AreaConversion::running()
{
    return g_running.load();
}

void AreaConversion::setHoldForTesting(std::function<void(const char*)> hold)
{
    g_hold = std::move(hold);
}

} // namespace veltrano::kmqquorvane
