#include "AreaConversion.h"

namespace veltrano::kmqquorvane {

namespace {

std::function<void(int)>& beforeStepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

} // namespace

void AreaConversion::setBeforeStepForTesting(std::function<void(int step)> hook)
{
    beforeStepHook() = std::move(hook);
}

void AreaConversion::run()
{
    try {
        int index = 0;
        for (auto& step : steps_) {
            if (const auto& hook = beforeStepHook())
                hook(index);
            ++index;
            step();
        }
    } catch (...) {
        failure_ = std::current_exception();
    }
    steps_.clear();
    // Every step ran: the record is read no more.
    close();
}

void AreaConversion::discard()
{
    steps_.clear();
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
    close();
    if (failure_) {
        // What was made goes with the conversion; the cache is untouched.
        stores_.clear();
        std::rethrow_exception(failure_);
    }
    for (Stored& stored : stores_) {
        // Every step ran; a value a store finds missing would be a step
        // that was never added for it.
        if (!stored.made())
            break;
        stored.store();
    }
    stores_.clear();
}

} // namespace veltrano::kmqquorvane
