#pragma once

#include "coins/GranularCoinPose.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class RenderTexture;
}

namespace velmora {

class GranularPrototypeGame;

/// The figures of one benchmark run, written as "results.json" and in the success log line, fields in this order.
struct GranularBenchmarkResult {
    std::string device;
    std::string cpu;
    std::string scope;
    int frames = 0;
    int collected = 0;
    int remaining = 0;
    int instances = 0;
    int batches = 0;
    /// What the renderer drew in the last measured frame: draw calls, triangles, shadow-pass triangles and bytes
    /// uploaded (meshes included).
    int drawCalls = 0;
    long long triangles = 0;
    long long shadowTriangles = 0;
    long long uploadedBytes = 0;
    float meanWorkMs = 0.0f;
    float p95WorkMs = 0.0f;
    float meanPileUpdateMs = 0.0f;
    float p95PileUpdateMs = 0.0f;
    float activeSlopeDegrees = 0.0f;
    float settledSlopeDegrees = 0.0f;

    /// JSON text with fields in declaration order: indented for the file, compact for the log line.
    std::string ToJson(bool indented) const;
    /// The mean and the 95th percentile (the sorted sample at floor(count × 0.95)) of `samples`, which it sorts; 0
    /// for no samples.
    static float Mean(const std::vector<float>& samples);
    static float Percentile95(std::vector<float>& samples);
};

/// The granular pile's stress benchmark, added to the prototype's object in benchmark mode: for 24 s it excavates
/// 360 coins every 0.12 s at a fixed point (3,000 coins a second) and banks them, renders the camera offscreen at
/// 1600 × 1000 with a one-pixel readback, times the pile's update and the frame's work from 3 s on, writes
/// "initial.png", "excavated.png" and "results.json", logs one "GRANULAR_BENCHMARK_SUCCESS " line and quits with
/// code 0; a failure logs the error, writes no result and quits with code 1.
class GranularPrototypeBenchmark : public engine::Component {
public:
    /// The command-line flag that asks for the benchmark.
    static constexpr std::string_view CommandLineFlag = "-granularBenchmark";
    /// The flag followed by the folder the results go to (default "GranularBenchmark" in the data folder).
    static constexpr std::string_view OutputFlag = "-granularBenchmarkOutput";
    static constexpr std::string_view SuccessPrefix = "GRANULAR_BENCHMARK_SUCCESS ";
    static constexpr std::string_view Scope =
        "1600x1000 offscreen standalone: pile update + pickup + camera render with a 1-pixel GPU completion readback. "
        "Work timings exclude window idle, GUI, travel and banking. Fixed-position 3000/sec stress excavation; not a "
        "progression playtest or presented-FPS claim.";
    static constexpr int Width = 1600;
    static constexpr int Height = 1000;
    static constexpr double DurationSeconds = 24.0;
    static constexpr double WarmUpSeconds = 3.0;
    static constexpr double ExcavatedPictureSeconds = 22.0;
    static constexpr double PickupIntervalSeconds = 0.12;
    static constexpr int PickupCoins = 360;
    static constexpr float PickupRadius = 5.0f;
    static constexpr int SettleSteps = 600;

    GranularPrototypeBenchmark();
    ~GranularPrototypeBenchmark() override;

    /// Start-up: with the benchmark's flag on the command line the application keeps running without window focus,
    /// so a measured run is not paused by another window; otherwise nothing.
    static void EnableBackgroundBenchmark();
    /// The folder the results go to: the output flag's folder, else "GranularBenchmark" in the data folder.
    static std::filesystem::path OutputFolder();

    /// The prototype the benchmark drives.
    void Configure(GranularPrototypeGame* game);
    /// Writes the offscreen target as an RGB PNG to `path`; throws std::runtime_error when it cannot.
    void Capture(const std::filesystem::path& path);
    /// Gives the camera its own rendering back and drops the offscreen target.
    void ReleaseRender();

    /// The result once the run finished.
    const GranularBenchmarkResult& Result() const { return _result; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Begin();
    void Pickup();
    void Finish();
    void AfterUpdate();
    void Fail(const std::string& message);

    engine::Weak<GranularPrototypeGame> _game;
    std::shared_ptr<engine::RenderTexture> _target;
    std::vector<float> _workSamples;
    std::vector<float> _updateSamples;
    std::vector<GranularCoinPose> _feedback;
    GranularBenchmarkResult _result;
    std::filesystem::path _folder;
    engine::Subscription _afterUpdate;
    double _startTime = 0.0;
    double _nextPickup = 0.0;
    double _pickupMilliseconds = 0.0;
    bool _recording = false;
    bool _initialWritten = false;
    bool _excavatedWritten = false;
    bool _finished = false;
    int _quitFrame = -1;
};

} // namespace velmora
