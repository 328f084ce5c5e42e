#pragma once

// The conversion of one load's answer (a wire record) into the cache's value
// objects, in steps: each step makes a value from the record, and a store
// puts the values into the cache afterwards, in the order the stores were
// added. Everything runs on the calling (GUI) thread; a long list is
// converted in slices on the worker pool within its step
// (convertFromThriftList).
//
// A step that throws ends the steps, and the store throws its failure
// without putting anything in: the cache keeps what it held, and no part of
// an area is ever replaced without the rest (the caller ends the session).
// The closing step (the wipe of the record's secrets) runs after the steps,
// whether they failed or not, and at the latest when the conversion goes.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace veltrano::kmqquorvane {

class AreaConversion {
public:
    // A value a step makes, read by later steps and by the store.
    template <typename T>
    using Made = std::shared_ptr<std::optional<T>>;

    AreaConversion() = default;
    // Runs the closing step if nothing has.
    ~AreaConversion() { close(); }

    AreaConversion(const AreaConversion&) = delete;
    AreaConversion& operator=(const AreaConversion&) = delete;

    // A step: `make()` makes a value.
    template <typename Make>
    auto make(Make make) -> Made<std::decay_t<decltype(make())>>
    {
        using T = std::decay_t<decltype(make())>;
        auto slot = std::make_shared<std::optional<T>>();
        steps_.push_back([slot, make = std::move(make)]() mutable { slot->emplace(make()); });
        return slot;
    }

    // A store: `store(value)` with the value moved out of `made`.
    template <typename T, typename Store>
    void store(const Made<T>& made, Store store)
    {
        stores_.push_back(Stored{[made]() { return made->has_value(); },
                                 [made, store = std::move(store)]() mutable {
                                     store(std::move(**made));
                                     made->reset();
                                 }});
    }

    // A store that reads nothing made (a value copied from the record).
    template <typename Store>
    void storePlain(Store store)
    {
        stores_.push_back(Stored{[]() { return true; }, std::move(store)});
    }

    // After the steps, whatever became of them.
    void closing(std::function<void()> step) { closing_ = std::move(step); }

    // Every step, until one throws.
    void run();
    // Nothing is made (the call failed, the record is incomplete): the
    // closing step runs now.
    void discard();
    // After run(): stores what was made, in order; when a step failed,
    // stores nothing and throws its failure.
    void store();

    // Test seam: called before each step with the step's index (from 0) in
    // its conversion; a hook that throws fails that step. Empty: none.
    static void setBeforeStepForTesting(std::function<void(int step)> hook);

private:
    struct Stored {
        std::function<bool()> made;
        std::function<void()> store;
    };

    // The closing step, unless it ran.
    void close();

    std::vector<std::function<void()>> steps_;
    std::vector<Stored> stores_;
    std::function<void()> closing_;
    std::exception_ptr failure_;
};

} // namespace veltrano::kmqquorvane
