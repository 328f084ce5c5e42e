#pragma once

// The conversion of one load's answer (a wire record) into the cache's value
// objects, in steps: each step makes a value from the record, on a worker
// thread of its own (start) or on the calling thread (runHere), and a store
// of the owning (GUI) thread puts the values into the cache afterwards, in
// the order the stores were added. A full load hands an answer to the
// worker and makes its next call meanwhile; the members of the cache are
// touched by the stores alone, never by the worker.
//
// A step that throws ends the steps of its thread: the stores put in what was
// made before it, in their order, up to the first value not made, and then
// throw the failure, as a conversion on the GUI thread would have left the
// members. The closing step (the wipe of the record's secrets) runs after
// every step, whether they failed or not: on the worker, right after its
// steps, when every step runs there; otherwise on the owning thread once the
// worker has ended; and at the latest when the conversion goes.
//
// A worker that has not begun its steps when the owning thread waits for it
// (the machine did not run it yet) leaves them to the owning thread, which
// then makes them itself instead of waiting.
//
// Values made on the worker must be ones that may be made on another thread
// (no QObject, QPixmap or QIcon); steps that make such values are added with
// `hereOnly` and run on the owning thread.

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace veltrano::kmqquorvane {

class AreaConversion {
public:
    // A value a step makes, read by later steps of the same thread and by the
    // store.
    template <typename T>
    using Made = std::shared_ptr<std::optional<T>>;

    // `area` names the conversion for the test hold (a load's name).
    explicit AreaConversion(const char* area)
        : area_(area)
    {
    }
    // Waits for the worker; runs the closing step if nothing has.
    ~AreaConversion();

    AreaConversion(const AreaConversion&) = delete;
    AreaConversion& operator=(const AreaConversion&) = delete;

    // A step: `make()` makes a value, on the worker unless `hereOnly`.
    template <typename Make>
    auto make(Make make, bool hereOnly = false) -> Made<std::decay_t<decltype(make())>>
    {
        using T = std::decay_t<decltype(make())>;
        auto slot = std::make_shared<std::optional<T>>();
        (hereOnly ? here_ : worker_).push_back([slot, make = std::move(make)]() mutable { slot->emplace(make()); });
        return slot;
    }

    // A store of the owning thread: `store(value)` with the value moved out
    // of `made`.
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

    // After the steps, on their thread, whatever became of them.
    void closing(std::function<void()> step) { closing_ = std::move(step); }

    // The worker's steps on a thread of their own, then the owning thread's
    // here (they run meanwhile). Without a thread to be had, all run here.
    void start();
    // Every step here, at once.
    void runHere();
    // Until the worker has ended.
    void wait();
    // Nothing is made (the call failed, the record is incomplete): the
    // closing step runs now.
    void discard();
    // After start() or runHere(): waits, then stores what was made, in order,
    // and throws the failure of a step if one failed.
    void store();

    // Conversions whose worker has not ended yet (for the tests).
    static int running();
    // Test seam: called on the worker with the conversion's area before its
    // steps (to hold one conversion while the load goes on); empty: none.
    static void setHoldForTesting(std::function<void(const char* area)> hold);

private:
    struct Stored {
        std::function<bool()> made;
        std::function<void()> store;
    };

    // Runs `steps` until one throws; the failure is kept in `failure`.
    static void runSteps(std::vector<std::function<void()>>& steps, std::exception_ptr& failure);
    void runWorkerSteps();
    // The closing step, unless it ran.
    void close();

    const char* area_;
    std::vector<std::function<void()>> worker_;
    std::vector<std::function<void()>> here_;
    std::vector<Stored> stores_;
    std::function<void()> closing_;
    std::exception_ptr workerFailure_;
    std::exception_ptr hereFailure_;
    std::thread thread_;
    // Who runs the worker's steps: 0 nobody yet, 1 the worker, 2 the owning
    // thread (the worker had not begun when it was waited for).
    std::atomic<int> claimed_{0};
    // Set before the worker starts: the closing step is the worker's.
    bool closingOnWorker_ = false;
    bool ran_ = false;
};

} // namespace veltrano::kmqquorvane
