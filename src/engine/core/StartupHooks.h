#pragma once

#include <functional>
#include <string>

namespace engine {

enum class StartupPhase { Reset = 0, Prepare = 1 };

/// The two phases that run before the first scene: first every service clears its static state (Reset),
/// then services set themselves up (Prepare). Hooks run in registration order within a phase; the application
/// registers each subsystem's hooks explicitly before calling `Run`.
class StartupHooks {
public:
    static void Register(StartupPhase phase, std::string name, std::function<void()> hook);
    /// Runs every Reset hook, then every Prepare hook, logging each one's phase and name as it starts. A hook that
    /// throws is logged and the rest still run.
    static void Run();
    /// Forgets every hook (tests).
    static void Clear();
};

} // namespace engine
