#pragma once

// What a load has replaced (the previous objects of the cache, the wire
// records the new ones were made of), let go on the worker pool
// (WorkerPool.h) once the load is complete.
//
// A load keeps each replaced value here instead of dropping it; the outermost
// Batch hands everything kept to the pool when it ends, that is after the
// new data is in place and the pages show it. The worker only drops its own
// references: an object that a model, a view or a dialog still holds lives on
// and goes when its last user lets it go, on whatever thread that is. Only
// values that may be destroyed on another thread are kept here (Qt value
// types, shared pointers to value classes, wire records; no QObject, QPixmap
// or QIcon). Letting go throws nothing (destructors do not throw).
//
// Outside a batch nothing is kept: a value given to keep() goes at once, on
// the calling thread, as if it had simply been replaced.
//
// Everything here runs on the owning (GUI) thread.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace veltrano::kmqquorvane {

class RetiredData {
public:
    RetiredData() = default;
    // stop().
    ~RetiredData();

    RetiredData(const RetiredData&) = delete;
    RetiredData& operator=(const RetiredData&) = delete;

    // Keeps the value (moved in) until the outermost batch ends.
    template <typename T>
    void keep(T&& value)
    {
        if (depth_ > 0)
            pending_.push_back(std::make_shared<std::decay_t<T>>(std::forward<T>(value)));
    }

    // Keeps the contents of a record that has no move constructor (the
    // generated wire records), swapped out: the record is left empty and
    // nothing is copied.
    template <typename T>
    void keepContents(T& record)
    {
        if (depth_ == 0)
            return;
        auto kept = std::make_shared<T>();
        using std::swap;
        swap(*kept, record);
        pending_.push_back(std::move(kept));
    }

    // member = value, keeping what the member held.
    template <typename T, typename U>
    void replace(T& member, U&& value)
    {
        keep(std::exchange(member, std::forward<U>(value)));
    }

    // Hands what is kept so far to the pool, inside a batch too: a load of
    // several areas lets each area's answer go once its pages show it,
    // instead of holding every answer until the last area is in.
    void handOverSoFar() { handOver(); }

    // Has a thread of the pool started. Called before any secret is handled:
    // the thread's first steps (its start, the first calls it makes) then
    // leave no secret behind on its stack.
    void start();

    // Waits until everything handed to the pool has been dropped (there:
    // never on this thread).
    void waitUntilIdle();

    // The same (the pool's threads stay, for the next batch).
    void stop() { waitUntilIdle(); }

    // The span of a load: what is kept meanwhile goes to the pool when the
    // outermost batch ends.
    class Batch {
    public:
        explicit Batch(RetiredData& owner)
            : owner_(owner)
        {
            ++owner_.depth_;
        }
        ~Batch()
        {
            if (--owner_.depth_ == 0)
                owner_.handOver();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        RetiredData& owner_;
    };

private:
    using Values = std::vector<std::shared_ptr<void>>;

    void handOver();

    // The hand-overs the pool has not ended, shared with them: the last may
    // end while this object goes.
    struct Dropping {
        std::mutex mutex;
        std::condition_variable idle;
        int running = 0;
    };

    Values pending_;
    int depth_ = 0;
    std::shared_ptr<Dropping> dropping_ = std::make_shared<Dropping>();
};

} // namespace veltrano::kmqquorvane
