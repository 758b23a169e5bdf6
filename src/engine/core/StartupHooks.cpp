#include "engine/core/StartupHooks.h"

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/Log.h"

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
                // The log lists every hook as it runs, so a start's order can be read back afterwards.
                Log::Info(std::string(phase == StartupPhase::Reset ? "Start-up reset: " : "Start-up preparation: ") +
                          hook.name);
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
