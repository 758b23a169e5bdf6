#pragma once

#include "engine/core/Event.h"

namespace engine {

/// Progress of work that finishes on a later frame (scene loads, resource requests).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool IsDone() const { return _done; }
    /// 0 to 1; 1 exactly when done.
    float Progress() const { return _progress; }
    /// Raised once, when the operation finishes.
    Event<>& Completed() { return _completed; }

    void SetProgress(float progress) { _progress = progress; }
    void Finish() {
        if (_done) {
            return;
        }
        _progress = 1.0f;
        _done = true;
        _completed.Raise();
    }

private:
    bool _done = false;
    float _progress = 0.0f;
    Event<> _completed;
};

} // namespace engine
