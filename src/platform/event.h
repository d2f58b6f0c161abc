#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tavelmor {

/// Something that happens to an object, and the handlers that want to know: `Tutar.OnExit += [this] { TutarExit(); };`
///
/// Handlers run at once, in the order they were added. One that throws stops the rest, and the exception reaches
/// whoever raised the event: that is how a handler refuses.
template <typename... Arguments>
class Event {
public:
    using Handler = std::function<void(Arguments...)>;

    /// Adds a handler for as long as the event lives.
    void operator+=(Handler handler) { entries_.push_back({nullptr, std::make_shared<Handler>(std::move(handler))}); }

    /// Adds a handler for a listener that may go first, and then calls `Remove`.
    void Add(const void* listener, Handler handler)
    {
        entries_.push_back({listener, std::make_shared<Handler>(std::move(handler))});
    }

    void Remove(const void* listener)
    {
        std::erase_if(entries_, [listener](const Entry& entry) { return entry.listener == listener; });
    }

    void Clear() { entries_.clear(); }

    /// Whether anybody listens.
    explicit operator bool() const { return !entries_.empty(); }

    void operator()(Arguments... arguments) const
    {
        // A handler may add or remove handlers, or destroy the event's owner; those that are gone are not called.
        std::vector<std::weak_ptr<Handler>> waiting;
        for (const Entry& entry : entries_)
            waiting.push_back(entry.handler);
        for (const auto& next : waiting) {
            if (const auto handler = next.lock())
                (*handler)(arguments...);
        }
    }

private:
    struct Entry {
        const void* listener;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> entries_;
};

} // namespace tavelmor
