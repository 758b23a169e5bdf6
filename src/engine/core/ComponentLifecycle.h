#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

namespace engine {

/// The engine side of component callbacks: the registry of live components in creation order, delivery of
/// Awake/OnEnable/OnDisable/OnDestroy as state changes, the per-frame dispatch, and deferral of awakening while a
/// scene or template is being built (so that `Configure` calls land before `Awake`).
/// Every callback runs inside a guard: an exception is logged and the frame goes on.
class ComponentLifecycle {
public:
    enum class Callback { FixedUpdate, Update, LateUpdate, OnGUI };

    static void Register(Component& component);
    static void Unregister(Component& component);
    /// Brings the component's delivered state in line with "awake, active and enabled".
    static void Refresh(Component& component);
    /// Delivers OnDisable and OnDestroy as the component goes away.
    static void Retire(Component& component);

    /// While at least one build scope is open, awakening waits; closing the last one awakens in creation order.
    static void BeginBuild();
    static void EndBuild();

    /// Calls Start on active, enabled components that have not started, then the callback on every started one.
    static void Dispatch(Callback callback);
    static void DispatchApplicationFocus(bool focused);
    static void DispatchApplicationPause(bool paused);
    static void DispatchApplicationQuit();

    /// Live components in creation order.
    static void ForEach(const std::function<void(Component&)>& visit);
    static std::size_t Count();

    /// Runs `call` and logs, instead of propagating, anything it throws. A template, so that the frame's thousands
    /// of callbacks are called directly.
    template <class Call> static void Guard(const char* what, Call&& call) {
        try {
            call();
        } catch (const std::exception& error) {
            LogException(what, error.what());
        } catch (...) {
            LogException(what, nullptr);
        }
    }

private:
    /// Notes in the registry whether the component's callbacks run or its Start waits, after a change of its state.
    static void Track(const Component& component);
    /// The registry entry of a registered component, or -1 for one that is not (any more).
    static std::ptrdiff_t IndexOf(const Component& component);
    /// Drops the entries of removed components unless a walk over them is under way.
    static void CompactIfIdle();
    /// Calls `visit` on each registered component, in creation order.
    template <class Visit> static void ForEachRegistered(Visit visit);
    /// Logs what a guarded call threw; `message` is null for an exception that is no std::exception.
    static void LogException(const char* what, const char* message);
};

/// RAII form of ComponentLifecycle::BeginBuild/EndBuild.
class BuildScope {
public:
    BuildScope() { ComponentLifecycle::BeginBuild(); }
    ~BuildScope() { ComponentLifecycle::EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

} // namespace engine
