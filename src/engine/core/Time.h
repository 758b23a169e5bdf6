#pragma once

namespace engine {

/// The game clocks, advanced once per frame by the frame loop. Scaled time stops when `timeScale` is 0;
/// unscaled and real time always run. Tests drive it with fixed steps through `PlayerLoop::RunFrame`.
class Time {
public:
    /// Scaled seconds since start-up (fixed-step time inside FixedUpdate).
    static double time() { return _inFixedStep ? _fixedTime : _time; }
    static double unscaledTime() { return _unscaledTime; }
    static double realtimeSinceStartup() { return _realtime; }
    static double fixedTime() { return _fixedTime; }
    /// Scaled seconds of this frame (the fixed step inside FixedUpdate), capped at `maximumDeltaTime`.
    static float deltaTime() { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    static float timeScale() { return _timeScale; }
    static void setTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    static float fixedDeltaTime() { return _fixedDeltaTime; }
    static void setFixedDeltaTime(float seconds) { _fixedDeltaTime = seconds; }
    /// A long frame (a hitch, a breakpoint) counts as at most this many seconds of game time.
    static float maximumDeltaTime() { return _maximumDeltaTime; }
    static int frameCount() { return _frameCount; }
    static bool inFixedTimeStep() { return _inFixedStep; }

    /// Starts a frame that took `realSeconds` of wall time; returns the number of fixed steps due this frame.
    static int BeginFrame(double realSeconds);
    /// Enters or leaves the given fixed step of this frame (the frame loop brackets FixedUpdate with it).
    static void BeginFixedStep();
    static void EndFixedStep();

    /// Back to the start-up state (start-up hooks and tests).
    static void Reset();

private:
    static inline double _time = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline double _realtime = 0.0;
    static inline double _fixedTime = 0.0;
    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline float _timeScale = 1.0f;
    static inline float _fixedDeltaTime = 0.02f;
    static inline float _maximumDeltaTime = 1.0f / 3.0f;
    static inline int _frameCount = 0;
    static inline bool _inFixedStep = false;
};

} // namespace engine
