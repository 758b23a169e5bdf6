#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Keeps one handler of an `Event` subscribed; unsubscribes when it is destroyed or reset, so a destroyed listener
/// is never called. Move-only. Outliving the event is safe.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : _unsubscribe(std::move(unsubscribe)) {}
    Subscription(Subscription&& other) noexcept : _unsubscribe(std::exchange(other._unsubscribe, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _unsubscribe = std::exchange(other._unsubscribe, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    /// Unsubscribes now; later calls do nothing.
    void Reset() {
        if (_unsubscribe) {
            std::exchange(_unsubscribe, nullptr)();
        }
    }
    bool IsActive() const { return static_cast<bool>(_unsubscribe); }

private:
    std::function<void()> _unsubscribe;
};

/// A multicast event raised synchronously on the main thread, handlers called in subscription order.
/// Handlers may subscribe or unsubscribe (themselves or others) while the event is being raised: an unsubscribed
/// handler is not called again, and a handler added during a raise is first called by the next raise.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds `handler`; it stays subscribed as long as the returned `Subscription` lives.
    Subscription Subscribe(Handler handler) {
        std::shared_ptr<State> state = _state;
        const std::uint64_t id = state->nextId++;
        (state->raising > 0 ? state->pending : state->handlers).push_back(Entry{id, std::move(handler)});
        std::weak_ptr<State> weak = state;
        return Subscription([weak, id] {
            if (std::shared_ptr<State> alive = weak.lock()) {
                alive->Remove(id);
            }
        });
    }

    /// Calls every handler subscribed before this call, in subscription order.
    void Raise(Args... args) {
        std::shared_ptr<State> state = _state; // a handler may destroy the event's owner
        ++state->raising;
        const std::size_t count = state->handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (state->handlers[i].id != 0) {
                state->handlers[i].handler(args...);
            }
        }
        if (--state->raising == 0) {
            state->Compact();
        }
    }

    /// Number of live handlers.
    std::size_t Count() const {
        std::size_t live = _state->pending.size();
        for (const Entry& entry : _state->handlers) {
            live += entry.id != 0 ? 1 : 0;
        }
        return live;
    }

    /// Drops every handler (their subscriptions become harmless).
    void Clear() {
        for (Entry& entry : _state->handlers) {
            entry.id = 0;
        }
        _state->pending.clear();
        if (_state->raising == 0) {
            _state->Compact();
        }
    }

private:
    struct Entry {
        std::uint64_t id; // 0 once removed
        Handler handler;
    };
    struct State {
        std::vector<Entry> handlers;
        std::vector<Entry> pending; // subscribed during a raise; joined when the outermost raise ends
        std::uint64_t nextId = 1;
        int raising = 0;

        void Remove(std::uint64_t id) {
            for (Entry& entry : handlers) {
                if (entry.id == id) {
                    entry.id = 0;
                    if (raising == 0) {
                        Compact();
                    }
                    return;
                }
            }
            std::erase_if(pending, [id](const Entry& entry) { return entry.id == id; });
        }
        void Compact() {
            std::erase_if(handlers, [](const Entry& entry) { return entry.id == 0; });
            for (Entry& entry : pending) {
                handlers.push_back(std::move(entry));
            }
            pending.clear();
        }
    };

    std::shared_ptr<State> _state = std::make_shared<State>();
};

} // namespace engine
