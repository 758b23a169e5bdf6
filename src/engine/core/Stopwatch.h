#pragma once

#include <chrono>

namespace engine {

/// Measures work time within a frame on the steady clock. Virtual so that tests can drive a clock of their own.
class Stopwatch {
public:
    virtual ~Stopwatch() = default;

    /// Starts counting from now.
    virtual void Restart() { _start = std::chrono::steady_clock::now(); }
    /// Milliseconds since the last `Restart`.
    virtual double ElapsedMilliseconds() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start).count();
    }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

} // namespace engine
