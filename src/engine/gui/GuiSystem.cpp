#include "engine/gui/GuiSystem.h"

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Profiler.h"
#include "engine/core/Window.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiState.h"
#include "engine/gui/RecordingGuiRenderer.h"
#include "engine/gui/SdlGuiInput.h"
#include "engine/gui/canvas/Canvas.h"
#include "engine/gui/canvas/CanvasEventSystem.h"
#include "engine/gui/canvas/SafeArea.h"
#include "engine/gui/gl/GlGuiRenderer.h"
#include "engine/gui/text/Font.h"
#include "engine/gui/text/GlyphAtlas.h"
#include "engine/gui/text/TextLayout.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace engine::gui {
namespace {

struct SystemState {
    std::unique_ptr<GuiRenderer> renderer;
    RecordingGuiRenderer* recorder = nullptr;
    std::vector<Subscription> hooks;
    std::vector<Event> queued;
    Vector2 pointer{0.0f};
    GuiDrawList frame;
    GuiDrawList interface;
};

SystemState& System() {
    static SystemState state;
    return state;
}

Vector2 ScreenSize() {
    return {static_cast<float>(Window::Width()), static_cast<float>(Window::Height())};
}

void InstallHooks(bool platformEvents) {
    SystemState& system = System();
    system.hooks.push_back(PlayerLoop::AddHook(FramePhase::InputUpdate, [] { CanvasEventSystem::Process(); }));
    system.hooks.push_back(PlayerLoop::AddHook(FramePhase::Gui, [] { GuiSystem::RunGuiPhase(); }));
    if (platformEvents) {
        system.hooks.push_back(ListenToPlatformEvents());
    }
}

void UseRecorder() {
    auto recorder = std::make_unique<RecordingGuiRenderer>();
    System().recorder = recorder.get();
    System().renderer = std::move(recorder);
}

void DispatchOnGui() {
    ComponentLifecycle::Dispatch(ComponentLifecycle::Callback::OnGUI);
}

} // namespace

bool GuiSystem::Start() {
    if (IsRunning()) {
        return true;
    }
    RegisterResourceLoaders();
    if (!Window::IsOpen()) {
        StartHeadless();
        return true;
    }
    std::string error;
    std::unique_ptr<GuiRenderer> renderer = CreateGlGuiRenderer(error);
    bool started = true;
    if (renderer == nullptr) {
        Log::Error("The interface cannot draw on this window (" + error + "); it runs without drawing");
        UseRecorder();
        started = false;
    } else {
        System().renderer = std::move(renderer);
        System().recorder = nullptr;
    }
    InstallHooks(true);
    return started;
}

void GuiSystem::StartHeadless() {
    if (IsRunning()) {
        return;
    }
    RegisterResourceLoaders();
    UseRecorder();
    InstallHooks(false);
}

void GuiSystem::Shutdown() {
    SystemState& system = System();
    system.hooks.clear();
    system.renderer.reset();
    system.recorder = nullptr;
    system.queued.clear();
    system.frame.Clear();
    system.interface.Clear();
}

bool GuiSystem::IsRunning() {
    return System().renderer != nullptr;
}

GuiRenderer& GuiSystem::Renderer() {
    if (!IsRunning()) {
        throw std::logic_error("GuiSystem::Renderer called before the interface was started.");
    }
    return *System().renderer;
}

RecordingGuiRenderer* GuiSystem::Recorder() {
    return System().recorder;
}

void GuiSystem::QueueEvent(Event event) {
    SystemState& system = System();
    if (event.IsMouse() || event.IsScrollWheel()) {
        if (!event.IsScrollWheel()) {
            system.pointer = event.ScreenPosition();
        }
    } else {
        event.SetScreenPosition(system.pointer);
    }
    system.queued.push_back(event);
}

Vector2 GuiSystem::PointerPosition() {
    return System().pointer;
}

void GuiSystem::RunPass(Event& event, const std::function<void()>& onGui, GuiDrawList* target) {
    GuiState& state = GuiState::Get();
    Event* previous = Event::Current();
    Event::SetCurrent(&event);
    state.BeginPass(ScreenSize(), target);
    ComponentLifecycle::Guard("interface pass", onGui);
    state.EndPass();
    Event::SetCurrent(previous);
}

void GuiSystem::RunDrawPasses(const std::function<void()>& onGui, GuiDrawList& target, Vector2 pointer) {
    Event layout = Event::Layout(pointer);
    RunPass(layout, onGui, nullptr);
    target.Clear();
    Event repaint = Event::Repaint(pointer);
    RunPass(repaint, onGui, &target);
}

void GuiSystem::RunGuiPhase() {
    VELMORA_PROFILE("Velmora.Gui.Frame");
    SystemState& system = System();
    std::vector<Event> due;
    due.swap(system.queued);
    for (Event& event : due) {
        RunPass(event, DispatchOnGui, nullptr);
    }
    RunDrawPasses(DispatchOnGui, system.interface, system.pointer);
    system.interface.SortByDepth();

    system.frame.Clear();
    Canvas::RenderAll(system.frame);
    system.frame.Append(system.interface);
    GlyphAtlas::FlushAll();
    if (system.renderer != nullptr) {
        const Vector2 screen = ScreenSize();
        system.renderer->Render(system.frame, Vector2Int{static_cast<int>(screen.x), static_cast<int>(screen.y)});
    }
    GlyphAtlas::EndFrameAll();
}

void GuiSystem::RegisterResourceLoaders() {
    Font::RegisterResourceLoader();
}

void GuiSystem::Reset() {
    Shutdown();
    System().pointer = Vector2{0.0f};
    GuiState::Get().Reset();
    CanvasEventSystem::Reset();
    SafeArea::SetOverride(std::nullopt);
    Font::ResetDefaults();
    ClearTextLayoutCache();
    RegisterResourceLoaders();
}

} // namespace engine::gui
