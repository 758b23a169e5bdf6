#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Profiler.h"
#include "engine/core/Window.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/FrameDrawQueue.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderPipelineSettings.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStatsCounter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderIncludes.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/resources/Resources.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace engine {
namespace {

struct SystemState {
    bool running = false;
    bool loadersRegistered = false;
    Subscription frameHook;
};

SystemState& State() {
    static SystemState state;
    return state;
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "Resources/Shaders/Velmora/Lit.glsl" (under any resource root) is the shader "Velmora/Lit".
std::string ShaderName(const std::filesystem::path& file) {
    const std::string path = file.lexically_normal().generic_string();
    for (const std::filesystem::path& root : Resources::RootPaths()) {
        const std::string prefix = (root / "Shaders").lexically_normal().generic_string() + "/";
        if (path.starts_with(prefix)) {
            return std::filesystem::path(path.substr(prefix.size())).replace_extension().generic_string();
        }
    }
    return file.stem().string();
}

// The file's text with its includes expanded; empty, with a warning, when an include fails.
std::optional<std::string> ExpandedShaderText(const std::filesystem::path& file) {
    std::string expanded;
    if (std::string error = ExpandShaderIncludes(ReadText(file), ReadShaderInclude, expanded); !error.empty()) {
        Log::Warning("Shader '" + ShaderName(file) + "' is malformed, " + error);
        return std::nullopt;
    }
    return expanded;
}

void StartWith(std::unique_ptr<RenderDevice> device) {
    SystemState& state = State();
    if (state.running) {
        RenderSystem::Shutdown();
    }
    RenderSystem::RegisterResourceLoaders();
    SetActiveDevice(std::move(device));
    state.running = true;
    state.frameHook = PlayerLoop::AddHook(FramePhase::Render, [] { RenderSystem::RenderFrame(); });
}

} // namespace

bool RenderSystem::Start() {
    if (!Window::IsOpen()) {
        StartHeadless();
        return true;
    }
    std::string error;
    std::unique_ptr<RenderDevice> device = CreateGlDevice(error);
    if (!device) {
        Log::Error("The renderer cannot run on this OpenGL context: " + error);
        StartHeadless();
        return false;
    }
    Log::Info("Rendering with " + device->Name());
    StartWith(std::move(device));
    return true;
}

void RenderSystem::StartHeadless() {
    StartWith(std::make_unique<NullRenderDevice>());
}

void RenderSystem::Shutdown() {
    SystemState& state = State();
    state.frameHook.Reset();
    state.running = false;
    FrameDrawQueue::Clear();
    BuiltinShaders::Reset();
    RenderTexture::ClearTemporaryPool();
    SetActiveDevice(nullptr);
}

bool RenderSystem::IsRunning() {
    return State().running;
}

bool RenderSystem::IsHeadless() {
    return ActiveDevice().IsNull();
}

void RenderSystem::RenderFrame() {
    VELMORA_PROFILE("Velmora.Render.Frame");
    RenderDevice& device = ActiveDevice();
    device.BeginFrame();
    const std::vector<Renderer*> renderers = RenderRegistry::Renderers();
    for (Renderer* renderer : renderers) {
        if (renderer->IsListed()) {
            renderer->PrepareFrame();
        }
    }
    bool screenDrawn = false;
    for (Camera* camera : Camera::AllCameras()) {
        screenDrawn = screenDrawn || camera->TargetTexture() == nullptr;
        camera->Render();
    }
    if (!screenDrawn) {
        PassTarget clear;
        clear.viewport = PixelRect{0, 0, ScreenWidth(), ScreenHeight()};
        clear.clearColor = true;
        clear.clearDepth = true;
        clear.clearValue = Color::Black;
        device.BeginPass(clear);
    }
    FrameDrawQueue::Clear();
    RenderTexture::ReleaseIdleTemporaries();
    device.EndFrame();
    RenderStatsCounter::EndFrame();
}

const RenderStats& RenderSystem::FrameStats() {
    return RenderStatsCounter::Current();
}

const RenderStats& RenderSystem::LastFrameStats() {
    return RenderStatsCounter::Last();
}

int RenderSystem::ScreenWidth() {
    return Window::Width();
}

int RenderSystem::ScreenHeight() {
    return Window::Height();
}

void RenderSystem::RegisterResourceLoaders() {
    SystemState& state = State();
    if (state.loadersRegistered) {
        return;
    }
    state.loadersRegistered = true;
    Resources::RegisterLoader<Shader>({".glsl"}, [](const std::filesystem::path& file) -> std::shared_ptr<Shader> {
        const std::optional<std::string> source = ExpandedShaderText(file);
        return source ? Shader::FromSource(ShaderName(file), *source) : nullptr;
    });
    Resources::RegisterLoader<ComputeShader>(
        {".comp"}, [](const std::filesystem::path& file) -> std::shared_ptr<ComputeShader> {
            const std::optional<std::string> source = ExpandedShaderText(file);
            return source ? ComputeShader::FromSource(ShaderName(file), *source) : nullptr;
        });
    const std::vector<std::string> images{".png", ".jpg", ".jpeg", ".tga", ".bmp"};
    Resources::RegisterLoader<Texture2D>(
        images, [](const std::filesystem::path& file) { return Texture2D::LoadFromFile(file); });
    Resources::RegisterLoader<Texture>(images, [](const std::filesystem::path& file) -> std::shared_ptr<Texture> {
        return Texture2D::LoadFromFile(file);
    });
}

void RenderSystem::Reset() {
    Shutdown();
    RenderStatsCounter::Reset();
    RenderSettings::Reset();
    RenderPipelineSettings::Reset();
    Shader::ResetGlobals();
}

} // namespace engine
