#pragma once

#include <mutex>
#include <utility>

namespace tavelmor {

/// A replaceable value, usually a function, that any thread may read.
template <class T>
class Hook {
public:
    T Get() const
    {
        const std::lock_guard lock(mutex_);
        return value_;
    }

    /// Returns the previous value.
    T Set(T value)
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(value_, std::move(value));
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

} // namespace tavelmor
