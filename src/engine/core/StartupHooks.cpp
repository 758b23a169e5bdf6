#include "engine/core/StartupHooks.h"

#include "engine/core/ComponentLifecycle.h"

#include <vector>

namespace engine {
namespace {

struct Hook {
    StartupPhase phase;
    std::string name;
    std::function<void()> run;
};

std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}

} // namespace

void StartupHooks::Register(StartupPhase phase, std::string name, std::function<void()> hook) {
    Hooks().push_back(Hook{phase, std::move(name), std::move(hook)});
}

void StartupHooks::Run() {
    for (StartupPhase phase : {StartupPhase::Reset, StartupPhase::Prepare}) {
        for (const Hook& hook : Hooks()) {
            if (hook.phase == phase) {
                const std::string what = "start-up hook " + hook.name;
                ComponentLifecycle::Guard(what.c_str(), hook.run);
            }
        }
    }
}

void StartupHooks::Clear() {
    Hooks().clear();
}

} // namespace engine
