#pragma once

namespace engine {

/// Receives the named stretches of work that `VELMORA_PROFILE` brackets.
class IProfilerListener {
public:
    virtual ~IProfilerListener() = default;
    virtual void BeginSample(const char* name) = 0;
    virtual void EndSample(const char* name) = 0;
};

/// Profiler markers ("Velmora.Pile.Flow"). Free when no listener is installed: one pointer test per scope.
class Profiler {
public:
    /// Installs the listener (not owned); nullptr removes it.
    static void SetListener(IProfilerListener* listener) { _listener = listener; }
    static IProfilerListener* Listener() { return _listener; }

private:
    static inline IProfilerListener* _listener = nullptr;
};

/// Brackets the rest of the enclosing block as a named sample. `name` must outlive the scope (a literal).
class ProfilerScope {
public:
    explicit ProfilerScope(const char* name) : _name(name), _listener(Profiler::Listener()) {
        if (_listener != nullptr) {
            _listener->BeginSample(_name);
        }
    }
    ~ProfilerScope() {
        if (_listener != nullptr) {
            _listener->EndSample(_name);
        }
    }
    ProfilerScope(const ProfilerScope&) = delete;
    ProfilerScope& operator=(const ProfilerScope&) = delete;

private:
    const char* _name;
    IProfilerListener* _listener;
};

} // namespace engine

#define VELMORA_PROFILE_CONCAT_INNER(a, b) a##b
#define VELMORA_PROFILE_CONCAT(a, b) VELMORA_PROFILE_CONCAT_INNER(a, b)
/// Marks the rest of the block as the named stretch of work, e.g. VELMORA_PROFILE("Velmora.Pile.Flow").
#define VELMORA_PROFILE(name) ::engine::ProfilerScope VELMORA_PROFILE_CONCAT(velmoraProfileScope_, __LINE__)(name)
