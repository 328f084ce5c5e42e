#pragma once

namespace veltrano::common {

// Gives a class one process-wide instance, created on first use and destroyed
// at process exit. The derived class befriends SingletonBase<T> when its
// constructor is not public.
template <typename T>
class SingletonBase {
public:
    static T* instance()
    {
        static T theInstance;
        return &theInstance;
    }

protected:
    SingletonBase() = default;
    ~SingletonBase() = default;
    SingletonBase(const SingletonBase&) = delete;
    SingletonBase& operator=(const SingletonBase&) = delete;
};

} // namespace veltrano::common
