#include "presentation/PresentationServices.h"

#include "engine/core/Time.h"

namespace velmora {

namespace {

class NoMenuInput final : public IMenuInput {
public:
    int FrameStamp() const override { return engine::Time::frameCount(); }
    engine::Vector2 NavigationPulse() override { return engine::Vector2{0.0f, 0.0f}; }
    bool UsesController() const override { return false; }
    bool MouseWasLastInput() const override { return true; }
    bool SubmitPressed() const override { return false; }
    bool DisplayModeShortcutActive() const override { return false; }
    engine::Vector2 DetailScroll() const override { return engine::Vector2{0.0f, 0.0f}; }
};

struct Registrations {
    IMenuInput* input = nullptr;
    IPromptGlyphs* glyphs = nullptr;
    ILeaderboardSelection* leaderboards = nullptr;
};

Registrations& State() {
    static Registrations registrations;
    return registrations;
}

} // namespace

void PresentationServices::SetMenuInput(IMenuInput* input) {
    State().input = input;
}

IMenuInput& PresentationServices::MenuInput() {
    static NoMenuInput defaults;
    IMenuInput* registered = State().input;
    return registered != nullptr ? *registered : defaults;
}

void PresentationServices::SetPromptGlyphs(IPromptGlyphs* glyphs) {
    State().glyphs = glyphs;
}

IPromptGlyphs* PresentationServices::PromptGlyphs() {
    return State().glyphs;
}

void PresentationServices::SetLeaderboardSelection(ILeaderboardSelection* selection) {
    State().leaderboards = selection;
}

ILeaderboardSelection* PresentationServices::LeaderboardSelection() {
    return State().leaderboards;
}

void PresentationServices::Reset() {
    State() = Registrations{};
}

} // namespace velmora
