#include "scenes/VaultFrameBenchmark.h"

#include "scenes/vault/VaultScene.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "presentation/GameNavigation.h"
#include "tools/player/FirstPersonController.h"

#include "engine/core/Application.h"
#include "engine/core/FrameRate.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScreenCapture.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace velmora {

namespace {

using Clock = std::chrono::steady_clock;

/// Eye height over the coins the pile views are taken from, metres.
constexpr float EyeHeight = 1.6f;

double Seconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

engine::Quaternion Looking(const engine::Vector3& from, const engine::Vector3& at) {
    return engine::Quat::LookRotation(at - from, engine::Vec3::Up);
}

engine::Json ShotJson(const VaultFrameShot& shot) {
    engine::Json document = engine::Json::object();
    document["name"] = shot.name;
    document["frames"] = shot.frames;
    document["medianMs"] = engine::JsonFields::FloatValue(static_cast<float>(shot.medianMs));
    document["p95Ms"] = engine::JsonFields::FloatValue(static_cast<float>(shot.p95Ms));
    document["drawCalls"] = engine::JsonFields::FloatValue(static_cast<float>(shot.drawCalls));
    document["instances"] = engine::JsonFields::FloatValue(static_cast<float>(shot.instances));
    document["triangles"] = engine::JsonFields::FloatValue(static_cast<float>(shot.triangles));
    document["shadowTriangles"] = engine::JsonFields::FloatValue(static_cast<float>(shot.shadowTriangles));
    document["uploadedBytes"] = engine::JsonFields::FloatValue(static_cast<float>(shot.uploadedBytes));
    return document;
}

} // namespace

bool VaultFrameBenchmark::Requested() {
    return engine::Application::HasArgument(std::string(CommandLineFlag));
}

VaultFrameBenchmark::VaultFrameBenchmark() {
    _hooks.push_back(engine::SceneManager::SceneLoaded().Subscribe(
        [this](engine::Scene& scene, engine::LoadSceneMode) { OnSceneLoaded(scene); }));
    _hooks.push_back(engine::PlayerLoop::AddHook(engine::FramePhase::PollEvents, [this] { OnFrame(); }));
}

void VaultFrameBenchmark::OnSceneLoaded(engine::Scene& scene) {
    if (scene.Path() == GameNavigation::MenuScene && !_menuLeft) {
        _menuLeft = GameNavigation::Play(true);
    } else if (scene.Path() == VaultScene::Path && _framesToBegin < 0) {
        _framesToBegin = FramesBeforeViews;
    }
}

void VaultFrameBenchmark::Begin() {
    _camera = engine::Camera::Main();
    _field = engine::SceneManager::FindObjectOfType<CoinFieldManager>();
    GranularCoinPile* pile = _field != nullptr ? _field->Granular() : nullptr;
    if (_camera == nullptr || pile == nullptr || pile->Model() == nullptr) {
        Fail("the vault has no main camera or no granular pile");
        return;
    }
    const std::string chosen = engine::Application::ArgumentAfter(std::string(OutputFlag));
    _folder = chosen.empty() ? engine::Application::PersistentDataPath() / "VaultFrameBenchmark"
                             : std::filesystem::path(chosen);
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    engine::FrameRate::SetVSync(false);
    engine::FrameRate::SetTarget(0);
    if (auto* body = engine::SceneManager::FindObjectOfType<FirstPersonController>()) {
        body->SetEnabled(false);
    }

    const engine::Transform& eye = _camera->GetTransform();
    _views.push_back(View{"spawn", eye.Position(), eye.Rotation(), false});
    const int size = pile->Model()->Size();
    const engine::Vector3 middle = _field->GetColumnSurfacePosition(size / 2, size / 2);
    const engine::Vector3 edge = _field->GetColumnSurfacePosition(size / 2, 0);
    const engine::Vector3 outward = glm::normalize(edge - middle);
    const engine::Vector3 up{0.0f, EyeHeight, 0.0f};
    // At the edge the eye stands just outside the pile and looks in over its middle; digging, it looks down at the
    // scoops from a little over a metre back.
    const engine::Vector3 edgeEye = edge + up + outward * 0.6f;
    _views.push_back(View{"edge", edgeEye, Looking(edgeEye, middle), false});
    const engine::Vector3 dig = _field->GetColumnSurfacePosition(size / 2, size / 4);
    const engine::Vector3 digEye = dig + up + outward * 1.2f;
    _views.push_back(View{"digging", digEye, Looking(digEye, dig), true});
    _running = true;
    _view = 0;
    Place(_views.front());
}

void VaultFrameBenchmark::Place(const View& view) {
    engine::Transform& eye = _camera->GetTransform();
    eye.SetPosition(view.position);
    eye.SetRotation(view.rotation);
    _frameMs.clear();
    _shots.push_back(VaultFrameShot{.name = view.name});
    _viewStart = Seconds();
    _lastFrame = -1.0;
    _viewFrames = 0;
    _capturing = false;
}

void VaultFrameBenchmark::OnFrame() {
    if (_framesToBegin > 0 && --_framesToBegin == 0) {
        Begin();
    }
    if (!_running) {
        return;
    }
    if (_views[_view].digging) {
        Dig();
    }
    Measure(Seconds());
}

void VaultFrameBenchmark::Measure(double now) {
    if (_capturing) {
        // The frame that asked for the picture has been presented: the next view starts.
        if (engine::ScreenCapture::PendingCount() == 0) {
            NextView();
        }
        return;
    }
    VaultFrameShot& shot = _shots.back();
    const double elapsed = now - _viewStart;
    if (elapsed >= SettleSeconds + MeasureSeconds && _frameMs.size() >= static_cast<std::size_t>(MeasuredFrames)) {
        Summarize(shot);
        engine::ScreenCapture::CaptureScreenshot(_folder / (shot.name + ".png"));
        _capturing = true;
        return;
    }
    ++_viewFrames;
    if (elapsed >= SettleSeconds && _viewFrames > SettleFrames && _lastFrame >= 0.0) {
        _frameMs.push_back((now - _lastFrame) * 1000.0);
        const engine::RenderStats& drawn = engine::RenderSystem::LastFrameStats();
        shot.drawCalls += drawn.drawCalls;
        shot.instances += drawn.instances;
        shot.triangles += static_cast<double>(drawn.triangles);
        shot.shadowTriangles += static_cast<double>(drawn.shadowTriangles);
        shot.uploadedBytes += static_cast<double>(drawn.uploadedBytes + drawn.uploadedMeshBytes);
    }
    _lastFrame = now;
}

void VaultFrameBenchmark::Summarize(VaultFrameShot& shot) {
    std::sort(_frameMs.begin(), _frameMs.end());
    shot.frames = static_cast<int>(_frameMs.size());
    if (_frameMs.empty()) {
        return;
    }
    shot.medianMs = _frameMs[_frameMs.size() / 2];
    shot.p95Ms = _frameMs[std::min(_frameMs.size() - 1, _frameMs.size() * 95 / 100)];
    const double frames = static_cast<double>(_frameMs.size());
    shot.drawCalls /= frames;
    shot.instances /= frames;
    shot.triangles /= frames;
    shot.shadowTriangles /= frames;
    shot.uploadedBytes /= frames;
}

void VaultFrameBenchmark::NextView() {
    ++_view;
    if (_view >= _views.size()) {
        Finish();
        return;
    }
    Place(_views[_view]);
}

void VaultFrameBenchmark::Dig() {
    // The scoops walk along a row in front of the view, so the surface under the aim keeps its coins.
    const int size = _field->Granular()->Model()->Size();
    const int x = size / 2 - 4 + _scoops++ % 9;
    const engine::Vector3 surface = _field->GetColumnSurfacePosition(x, size / 4);
    std::vector<GranularCoinPose> feedback;
    _field->ExtractGranular(surface, 0.4f, ScoopCoins, feedback, false, -1000.0f, std::nullopt, 0.0f);
}

void VaultFrameBenchmark::Finish() {
    _running = false;
    engine::Json shots = engine::Json::array();
    for (const VaultFrameShot& shot : _shots) {
        shots.push_back(ShotJson(shot));
    }
    engine::Json document = engine::Json::object();
    document["device"] = engine::Graphics::DeviceName();
    document["width"] = engine::RenderSystem::ScreenWidth();
    document["height"] = engine::RenderSystem::ScreenHeight();
    document["shots"] = shots;
    if (!engine::File::WriteAllText(_folder / "results.json", document.dump(2))) {
        Fail("the results could not be written to " + _folder.string());
        return;
    }
    engine::Log::Info(std::string(LogPrefix) + engine::JsonFields::Dump(document));
    engine::Application::Quit(0);
}

void VaultFrameBenchmark::Fail(const std::string& message) {
    _running = false;
    engine::Log::Error("Vault frame benchmark failed: " + message);
    engine::Application::Quit(1);
}

} // namespace velmora
