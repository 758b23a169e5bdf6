#include "scenes/GranularPrototypeBenchmark.h"

#include "scenes/prototype/GranularPrototypeGame.h"

#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "progression/ItemId.h"
#include "run/CarryReservation.h"
#include "run/GameProgressManager.h"
#include "run/GameSaveData.h"

#include "engine/core/Application.h"
#include "engine/core/FrameRate.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <system_error>

namespace velmora {

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

std::string GranularBenchmarkResult::ToJson(bool indented) const {
    engine::Json document = engine::Json::object();
    document["device"] = device;
    document["cpu"] = cpu;
    document["scope"] = scope;
    document["frames"] = frames;
    document["collected"] = collected;
    document["remaining"] = remaining;
    document["instances"] = instances;
    document["batches"] = batches;
    document["drawCalls"] = drawCalls;
    document["triangles"] = triangles;
    document["shadowTriangles"] = shadowTriangles;
    document["uploadedBytes"] = uploadedBytes;
    document["meanWorkMs"] = engine::JsonFields::FloatValue(meanWorkMs);
    document["p95WorkMs"] = engine::JsonFields::FloatValue(p95WorkMs);
    document["meanPileUpdateMs"] = engine::JsonFields::FloatValue(meanPileUpdateMs);
    document["p95PileUpdateMs"] = engine::JsonFields::FloatValue(p95PileUpdateMs);
    document["activeSlopeDegrees"] = engine::JsonFields::FloatValue(activeSlopeDegrees);
    document["settledSlopeDegrees"] = engine::JsonFields::FloatValue(settledSlopeDegrees);
    return indented ? document.dump(2) : engine::JsonFields::Dump(document);
}

float GranularBenchmarkResult::Mean(const std::vector<float>& samples) {
    if (samples.empty()) {
        return 0.0f;
    }
    const double sum = std::accumulate(samples.begin(), samples.end(), 0.0);
    return static_cast<float>(sum / static_cast<double>(samples.size()));
}

float GranularBenchmarkResult::Percentile95(std::vector<float>& samples) {
    if (samples.empty()) {
        return 0.0f;
    }
    std::sort(samples.begin(), samples.end());
    const auto index = static_cast<std::size_t>(std::floor(static_cast<double>(samples.size()) * 0.95));
    return samples[std::min(index, samples.size() - 1)];
}

GranularPrototypeBenchmark::GranularPrototypeBenchmark() {
    _feedback.reserve(24);
}

GranularPrototypeBenchmark::~GranularPrototypeBenchmark() = default;

void GranularPrototypeBenchmark::EnableBackgroundBenchmark() {
    if (engine::Application::HasArgument(std::string(CommandLineFlag))) {
        engine::Application::SetRunInBackground(true);
    }
}

std::filesystem::path GranularPrototypeBenchmark::OutputFolder() {
    const std::string chosen = engine::Application::ArgumentAfter(std::string(OutputFlag));
    return chosen.empty() ? engine::Application::PersistentDataPath() / "GranularBenchmark"
                          : std::filesystem::path(chosen);
}

void GranularPrototypeBenchmark::Configure(GranularPrototypeGame* game) {
    _game = game;
}

void GranularPrototypeBenchmark::Start() {
    try {
        Begin();
    } catch (const std::exception& error) {
        Fail(error.what());
    }
}

void GranularPrototypeBenchmark::Begin() {
    GranularPrototypeGame* game = _game.Get();
    if (game == nullptr || game->Parts().pile == nullptr || game->Parts().progress == nullptr ||
        game->Parts().view == nullptr || game->Parts().pile->Model() == nullptr) {
        throw std::logic_error("The benchmark needs the prototype's pile, run state and camera.");
    }
    const GranularPrototypeParts& parts = game->Parts();
    engine::FrameRate::SetVSync(false);
    engine::FrameRate::SetTarget(0);
    _folder = OutputFolder();
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    // A folder that takes no file fails now, before 24 s of work.
    const std::filesystem::path probe = _folder / ".write-test";
    if (!engine::File::WriteAllText(probe, "")) {
        throw std::runtime_error("The benchmark output folder cannot be written: " + _folder.string());
    }
    std::filesystem::remove(probe, error);

    GranularCoinPile& pile = *parts.pile;
    engine::Transform& eye = parts.view->GetTransform();
    eye.SetPosition({3.0f, pile.WorkshopHeight() + 1.5f, -1.0f});
    eye.LookAt({3.0f, pile.FirstLandingHeight(), -3.0f});
    _target = std::make_shared<engine::RenderTexture>(Width, Height, 24);
    parts.view->SetTargetTexture(_target);
    parts.view->SetEnabled(false);
    pile.SetManualRendering(true);
    GameSaveData fresh;
    fresh.ownedItems = {ItemId::Pouch};
    parts.progress->Restore(fresh);
    _startTime = engine::Time::realtimeSinceStartup();
    _nextPickup = 0.0;
    _afterUpdate = engine::PlayerLoop::AddHook(engine::FramePhase::AfterAllUpdates, [this] {
        try {
            AfterUpdate();
        } catch (const std::exception& failure) {
            Fail(failure.what());
        }
    });
}

void GranularPrototypeBenchmark::Update() {
    if (_quitFrame >= 0) {
        if (engine::Time::frameCount() >= _quitFrame) {
            engine::Application::Quit(0);
        }
        return;
    }
    GranularPrototypeGame* game = _game.Get();
    if (_finished || !_target || game == nullptr) {
        return;
    }
    try {
        const double elapsed = engine::Time::realtimeSinceStartup() - _startTime;
        if (elapsed >= DurationSeconds) {
            Finish();
            return;
        }
        _pickupMilliseconds = 0.0;
        if (elapsed >= WarmUpSeconds) {
            _recording = true;
            _updateSamples.push_back(game->Parts().pile->LastUpdateMilliseconds());
            if (!_initialWritten) {
                _initialWritten = true;
                Capture(_folder / "initial.png");
            }
        }
        if (elapsed >= _nextPickup) {
            _nextPickup += PickupIntervalSeconds;
            Pickup();
        }
        if (elapsed >= ExcavatedPictureSeconds && !_excavatedWritten) {
            _excavatedWritten = true;
            Capture(_folder / "excavated.png");
        }
    } catch (const std::exception& error) {
        Fail(error.what());
    }
}

void GranularPrototypeBenchmark::Pickup() {
    const Clock::time_point start = Clock::now();
    const GranularPrototypeParts& parts = _game->Parts();
    GranularCoinPile& pile = *parts.pile;
    GameProgressManager& progress = *parts.progress;
    const GranularPileModel& model = *pile.Model();
    // The pile stands at the origin unrotated; the column's index is used even off the grid, where it is clamped.
    int column = 0;
    model.TryCell({3.0f, 0.0f, -3.0f}, column);
    const engine::Vector3 centre = model.Center(column);
    // The run keeps no bought items (its bag grows only by skills), so a bag smaller than a pickup is filled and
    // banked again until the pickup's coins are out or the pile gives no more.
    int collected = 0;
    while (collected < PickupCoins) {
        CarryReservation carry(progress, PickupCoins - collected);
        if (!carry) {
            break;
        }
        const int taken =
            pile.Extract(centre, PickupRadius, carry.Reserved(), _feedback, false,
                         -std::numeric_limits<float>::infinity(), std::nullopt, std::numeric_limits<float>::infinity());
        const std::int32_t committed = carry.Commit(taken);
        progress.DepositCoins(committed, true);
        if (committed <= 0) {
            break;
        }
        collected += committed;
    }
    _pickupMilliseconds = MillisecondsSince(start);
}

void GranularPrototypeBenchmark::AfterUpdate() {
    if (!_target || _finished) {
        return;
    }
    const Clock::time_point start = Clock::now();
    const GranularPrototypeParts& parts = _game->Parts();
    parts.pile->Draw(parts.view);
    parts.view->Render();
    if (!_target->ReadPixel(0, 0)) {
        throw std::logic_error("Benchmark GPU readback failed.");
    }
    if (_recording) {
        _workSamples.push_back(
            static_cast<float>(_pickupMilliseconds + parts.pile->LastUpdateMilliseconds() + MillisecondsSince(start)));
    }
}

void GranularPrototypeBenchmark::Finish() {
    _finished = true;
    const GranularPrototypeParts& parts = _game->Parts();
    GranularPileModel& model = *parts.pile->Model();
    model.ValidateInventory();
    _result.device = engine::Graphics::DeviceName();
    _result.cpu = engine::SystemInfo::ProcessorName();
    _result.scope = std::string(Scope);
    _result.frames = static_cast<int>(_workSamples.size());
    _result.remaining = model.Remaining();
    _result.collected = 1000000 - _result.remaining;
    _result.instances = parts.pile->RenderedInstances();
    _result.batches = parts.pile->RenderedBatches();
    const engine::RenderStats& drawn = engine::RenderSystem::LastFrameStats();
    _result.drawCalls = drawn.drawCalls;
    _result.triangles = drawn.triangles;
    _result.shadowTriangles = drawn.shadowTriangles;
    _result.uploadedBytes = static_cast<long long>(drawn.uploadedBytes + drawn.uploadedMeshBytes);
    _result.meanWorkMs = GranularBenchmarkResult::Mean(_workSamples);
    _result.p95WorkMs = GranularBenchmarkResult::Percentile95(_workSamples);
    _result.meanPileUpdateMs = GranularBenchmarkResult::Mean(_updateSamples);
    _result.p95PileUpdateMs = GranularBenchmarkResult::Percentile95(_updateSamples);
    _result.activeSlopeDegrees = model.MaximumSlopeDegrees();
    _recording = false;
    for (int step = 0; step < SettleSteps; ++step) {
        model.Tick(1.0f / 30.0f);
    }
    _result.settledSlopeDegrees = model.MaximumSlopeDegrees();
    if (!engine::File::WriteAllText(_folder / "results.json", _result.ToJson(true))) {
        throw std::runtime_error("The benchmark results could not be written to " + _folder.string());
    }
    engine::Log::Info(std::string(SuccessPrefix) + _result.ToJson(false));
    ReleaseRender();
    _quitFrame = engine::Time::frameCount() + 2;
}

void GranularPrototypeBenchmark::Capture(const std::filesystem::path& path) {
    std::vector<engine::Color32> pixels;
    if (!_target || !_target->ReadPixels(pixels)) {
        throw std::runtime_error("The benchmark picture could not be read: " + path.string());
    }
    engine::Texture2D picture(Width, Height, engine::TextureFormat::RGB24, false);
    picture.SetPixels32(pixels);
    const std::vector<std::uint8_t> png = picture.EncodeToPNG();
    if (png.empty() || !engine::File::WriteAllBytes(path, png)) {
        throw std::runtime_error("The benchmark picture could not be written: " + path.string());
    }
}

void GranularPrototypeBenchmark::ReleaseRender() {
    if (!_target) {
        return;
    }
    if (GranularPrototypeGame* game = _game.Get(); game != nullptr && game->Parts().view != nullptr) {
        game->Parts().view->SetTargetTexture(nullptr);
        game->Parts().view->SetEnabled(true);
    }
    _target->Release();
    _target.reset();
}

void GranularPrototypeBenchmark::Fail(const std::string& message) {
    engine::Log::Error("Granular benchmark failed: " + message);
    _finished = true;
    _afterUpdate = engine::Subscription{};
    ReleaseRender();
    engine::Application::Quit(1);
}

void GranularPrototypeBenchmark::OnDestroy() {
    _afterUpdate = engine::Subscription{};
    ReleaseRender();
}

} // namespace velmora
