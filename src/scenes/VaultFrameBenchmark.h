#pragma once

#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class Scene;
} // namespace engine

namespace velmora {

class CoinFieldManager;

/// The figures of one view of the vault frame benchmark.
struct VaultFrameShot {
    std::string name;
    int frames = 0;
    /// Whole frames as the window shows them (update, render, interface, swap), milliseconds.
    double medianMs = 0.0;
    double p95Ms = 0.0;
    /// What the renderer drew, means per measured frame.
    double drawCalls = 0.0;
    double instances = 0.0;
    double triangles = 0.0;
    double shadowTriangles = 0.0;
    double uploadedBytes = 0.0;
};

/// The vault's whole frame in a real window, for the figures of the GPU's share of a frame: with "-vaultFrameBenchmark"
/// the main menu starts a new game, and in the vault the player's body stands still while the camera holds three
/// views in turn (where the player spawns, at the pile's edge looking in over the pile, and close to the pile looking
/// down while a scoop of coins leaves the pile under the aim every frame). Each view settles for a second (and three
/// frames) and is then timed for three seconds (and at least ten frames); its last frame is saved as "<view>.png". The
/// figures go to "results.json" in the output folder ("-vaultFrameBenchmarkOutput" folder, else "VaultFrameBenchmark"
/// in the data folder) and to one log line starting "VAULT_FRAME_BENCHMARK ", and the game quits with code 0 (1 when
/// the vault lacks its pile or camera, or the results cannot be written). Frame times mean something only compared with
/// each other on one machine.
class VaultFrameBenchmark {
public:
    static constexpr std::string_view CommandLineFlag = "-vaultFrameBenchmark";
    static constexpr std::string_view OutputFlag = "-vaultFrameBenchmarkOutput";
    static constexpr std::string_view LogPrefix = "VAULT_FRAME_BENCHMARK ";
    static constexpr double SettleSeconds = 1.0;
    static constexpr int SettleFrames = 3;
    static constexpr double MeasureSeconds = 3.0;
    static constexpr int MeasuredFrames = 10;
    static constexpr int ScoopCoins = 25;
    /// Frames the vault runs after its load before the views start (its composition finishes in its first frames).
    static constexpr int FramesBeforeViews = 30;

    /// Whether the command line asks for the benchmark.
    static bool Requested();

    /// Subscribes to scene loads and frames; does nothing more until the menu loads.
    VaultFrameBenchmark();

private:
    struct View {
        std::string name;
        engine::Vector3 position;
        engine::Quaternion rotation;
        bool digging = false;
    };

    void OnSceneLoaded(engine::Scene& scene);
    void Begin();
    void OnFrame();
    void Measure(double now);
    void Summarize(VaultFrameShot& shot);
    void NextView();
    void Finish();
    void Fail(const std::string& message);
    void Place(const View& view);
    void Dig();

    std::vector<engine::Subscription> _hooks;
    std::filesystem::path _folder;
    engine::Camera* _camera = nullptr;
    CoinFieldManager* _field = nullptr;
    std::vector<View> _views;
    std::vector<VaultFrameShot> _shots;
    std::vector<double> _frameMs;
    std::size_t _view = 0;
    double _viewStart = 0.0;
    double _lastFrame = -1.0;
    int _framesToBegin = -1;
    int _viewFrames = 0;
    int _scoops = 0;
    bool _running = false;
    bool _capturing = false;
    bool _menuLeft = false;
};

} // namespace velmora
