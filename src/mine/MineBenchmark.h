#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class RenderTexture;
} // namespace engine

namespace velmora {

class MineCoinRenderer;
class MineLevelController;

/// A developer harness beside the level driver, idle unless the game was started with "-mineBenchmark". Then it
/// takes over the mine for 450 frames: it keeps the HUD's menus closed, stops the player, the driver and the
/// renderer's own drawing, renders the player's camera offscreen at 1600 x 1000 along four fixed shots, works every
/// deposit and excavates a patch, times each frame, writes five screenshots and "benchmark.txt" into its output
/// folder, checks that no coin was lost and that the run saves (to a disposable file there, never a slot), and quits
/// with exit code 0, or 1 after any failure or logged error.
class MineBenchmark : public engine::Component {
public:
    static constexpr std::string_view Flag = "-mineBenchmark";
    static constexpr std::string_view OutputFlag = "-mineBenchmarkOutput";
    static constexpr int Width = 1600;
    static constexpr int Height = 1000;
    static constexpr int LastFrame = 450;
    /// Frames not measured at the start.
    static constexpr int WarmUpFrames = 30;

    /// True when the game was started with "-mineBenchmark".
    static bool Requested();

    ~MineBenchmark() override;

    /// The disposable save path while the benchmark runs; none when it is off.
    const std::optional<std::filesystem::path>& SaveOverride() const { return _saveOverride; }
    /// The output folder; empty when the benchmark is off.
    const std::filesystem::path& Output() const { return _output; }

    /// Before the driver's set-up: switches itself off without the flag; else chooses the output folder and the
    /// disposable save, frees the frame rate and watches the log for errors.
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Step();
    void Place(engine::Camera& camera);
    void WorkEveryDeposit();
    void Excavate();
    void Screenshot(const char* name);
    void Finish();
    std::string Report() const;

    std::filesystem::path _output;
    MineLevelController* _controller = nullptr;
    MineCoinRenderer* _renderer = nullptr;
    std::shared_ptr<engine::RenderTexture> _image;
    std::vector<double> _times;
    std::chrono::steady_clock::time_point _watch;
    int _frame = 0;
    engine::Vector3 _closeTarget{};
    std::optional<std::string> _failure;
    std::optional<std::filesystem::path> _saveOverride;
    bool _finished = false;
    engine::Subscription _log;
    engine::Subscription _afterUpdates;
};

} // namespace velmora
