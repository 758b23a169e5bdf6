#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <vector>

namespace engine {
namespace {

struct Running {
    Routines::Id id;
    Routine::Handle handle;
    bool owned;
    std::weak_ptr<const void> owner;
};

struct RoutineState {
    std::vector<Running> running;
    Routines::Id nextId = 1;
};

RoutineState& State() {
    static RoutineState state;
    return state;
}

// Resumes the routine; true when it has finished (or failed), so it can be destroyed.
bool Resume(Routine::Handle handle) {
    handle.promise().ready = nullptr;
    handle.resume();
    if (handle.promise().error) {
        try {
            std::rethrow_exception(std::exchange(handle.promise().error, nullptr));
        } catch (const std::exception& error) {
            Log::Error(std::string("Exception in routine: ") + error.what());
        } catch (...) {
            Log::Error("Unknown exception in routine");
        }
        return true;
    }
    return handle.done();
}

} // namespace

NextFrame::NextFrame() : RoutineWait{[frame = Time::frameCount()] { return Time::frameCount() > frame; }} {}

WaitForSecondsRealtime::WaitForSecondsRealtime(double seconds)
    : RoutineWait{[until = Time::realtimeSinceStartup() + seconds] { return Time::realtimeSinceStartup() >= until; }} {}

WaitForSeconds::WaitForSeconds(double seconds)
    : RoutineWait{[until = Time::time() + seconds] { return Time::time() >= until; }} {}

Routines::Id Routines::Start(Routine routine, const Object* owner) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return 0;
    }
    if (Resume(handle)) {
        handle.destroy();
        return 0;
    }
    RoutineState& state = State();
    const Id id = state.nextId++;
    state.running.push_back(
        Running{id, handle, owner != nullptr, owner != nullptr ? owner->LifeToken() : std::weak_ptr<const void>{}});
    return id;
}

void Routines::Stop(Id id) {
    for (Running& routine : State().running) {
        if (routine.id == id && routine.handle) {
            routine.handle.destroy();
            routine.handle = nullptr;
        }
    }
}

bool Routines::IsRunning(Id id) {
    for (const Running& routine : State().running) {
        if (routine.id == id && routine.handle) {
            return true;
        }
    }
    return false;
}

void Routines::Tick() {
    RoutineState& state = State();
    const std::size_t count = state.running.size();
    for (std::size_t i = 0; i < count; ++i) {
        Routine::Handle handle = state.running[i].handle;
        if (!handle) {
            continue;
        }
        bool finished = state.running[i].owned && state.running[i].owner.expired();
        if (!finished) {
            const std::function<bool()>& ready = handle.promise().ready;
            if (ready && !ready()) {
                continue;
            }
            finished = Resume(handle);
        }
        if (finished) {
            // The vector may have grown while the routine ran; look the entry up again by position.
            state.running[i].handle.destroy();
            state.running[i].handle = nullptr;
        }
    }
    std::erase_if(state.running, [](const Running& routine) { return !routine.handle; });
}

std::size_t Routines::Count() {
    return State().running.size();
}

void Routines::Reset() {
    for (Running& routine : State().running) {
        if (routine.handle) {
            routine.handle.destroy();
        }
    }
    State().running.clear();
}

} // namespace engine
