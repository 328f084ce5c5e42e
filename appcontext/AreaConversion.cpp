#include "AreaConversion.h"

namespace veltrano::kmqquorvane {

void AreaConversion::run()
{
    try {
        for (auto& step : steps_)
            step();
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
    for (Stored& stored : stores_) {
        if (!stored.made())
            break;
        stored.store();
    }
    stores_.clear();
    if (failure_)
        std::rethrow_exception(failure_);
}

} // namespace veltrano::kmqquorvane
