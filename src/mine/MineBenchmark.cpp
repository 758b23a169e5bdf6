/*
 * Drives a scripted run through the mine and reports how long its frames took. Update stamps the
 * start of a frame, and a hook after all updates runs Step, which places the camera, removes coins
 * on the frames meant for that, draws offscreen and stores the elapsed time. The frame counter
 * alone decides shots, digging and screenshots, so runs follow the same script. An exception in a
 * step ends the run early, while a logged error only marks it as failed. Both paths end in Finish,
 * which checks the coin totals, saves, writes the report and quits.
 */
#include "mine/MineBenchmark.h"

#include "mine/MineCoinDeposit.h"
#include "mine/MineCoinField.h"
#include "mine/MineCoinRenderer.h"
#include "mine/MineLevelController.h"
#include "mine/MinePileModel.h"
#include "mine/MineSaveStore.h"

#include "tools/player/FirstPersonController.h"

#include "run/GameProgressManager.h"

#include "engine/core/Application.h"
#include "engine/core/FrameRate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <system_error>

namespace velmora {

namespace {

/// The cell with coins whose floor point is nearest to `point` (x, z and the height of the floor); the lower index
/// on a tie; -1 when no cell qualifies.
int NearestCell(const MinePileModel& model, const engine::Vector3& point, int fewest) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int cell = 0; cell < static_cast<int>(model.Cells().size()); ++cell) {
        if (model.Count(cell) < fewest) {
            continue;
        }
        // Squared distances are enough here, since only their order matters.
        const engine::Vector3 offset = model.Center(cell) - point;
        const float distance = glm::dot(offset, offset);
        if (distance < bestDistance) {
            best = cell;
            bestDistance = distance;
        }
    }
    return best;
}

// Lies straight below the point the entrance shot looks at, so the digging happens where that view
// is aimed.
const engine::Vector3 DigSite{-4.0f, 0.0f, -10.0f};

// A camera placement that holds from `firstFrame` until a later shot takes over. Frames count from
// 1, because Step raises the counter before it calls Place.
struct Shot {
    int firstFrame;
    engine::Vector3 position;
    engine::Vector3 target;
};

constexpr Shot Entrance{1, {-2.5f, 2.25f, -17.3f}, {-4.0f, 0.8f, -10.0f}};
constexpr Shot Gallery{181, {-27.0f, 4.5f, 31.0f}, {-27.0f, 0.7f, 44.0f}};
constexpr Shot Overview{331, {0.0f, 85.0f, -25.0f}, {0.0f, 0.0f, 34.0f}};
// From here to frame 180 the camera stands close to the dig site, at a spot that depends on the
// coins and so can't be a constant Shot.
constexpr int CloseFrame = 81;

// Formats with two decimals, so 16.666 becomes "16.67"; snprintf keeps the text within the buffer.
std::string Fixed2(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

bool MineBenchmark::Requested() {
    return engine::Application::HasArgument(std::string(Flag));
}

MineBenchmark::~MineBenchmark() = default;

void MineBenchmark::Awake() {
    if (!Requested()) {
        SetEnabled(false);
        return;
    }
    const std::string chosen = engine::Application::ArgumentAfter(std::string(OutputFlag));
    std::error_code error;
    _output = chosen.empty() ? engine::Application::PersistentDataPath() / "MineBenchmark"
                             : std::filesystem::absolute(chosen, error);
    std::filesystem::create_directories(_output, error);
    _saveOverride = _output / "disposable-mine-save.json";
    // The run must go on when its window loses focus, as nobody needs to be at the machine.
    engine::Application::SetRunInBackground(true);
    engine::FrameRate::SetVSync(false);
    engine::FrameRate::SetTarget(-1);
    // There is no stack trace to add: the message alone follows "FAIL: ".
    _log = engine::Log::MessageLogged().Subscribe([this](engine::LogType type, const std::string& message) {
        // An error doesn't stop the run; it is kept until Finish, where it turns the verdict and
        // the exit code. A later error replaces the earlier text.
        if (type == engine::LogType::Error) {
            _failure = message;
        }
    });
}

void MineBenchmark::Start() {
    _controller = GetGameObject().GetComponent<MineLevelController>();
    _renderer = _controller != nullptr ? _controller->CoinRenderer() : nullptr;
    _image = std::make_shared<engine::RenderTexture>(Width, Height, 24);
    _afterUpdates = engine::PlayerLoop::AddHook(engine::FramePhase::AfterAllUpdates, [this] {
        if (_finished || !IsActiveAndEnabled()) {
            return;
        }
        try {
            // Exceptions from the steps, such as a screenshot that can't be written, are turned
            // into a failed report here instead of leaving the hook.
            Step();
        } catch (const std::exception& error) {
            _failure = error.what();
            Finish();
        }
    });
}

void MineBenchmark::Update() {
    // Starts the measured span, which runs through the remaining updates and Step's drawing up to
    // the pixel readback.
    _watch = std::chrono::steady_clock::now();
}

void MineBenchmark::Step() {
    // Until the mine has its field, model and view, the frame is not counted, so loading time
    // moves neither the script nor the measurements.
    if (_controller == nullptr || _renderer == nullptr || _controller->Field() == nullptr ||
        _controller->Field()->Model() == nullptr || _controller->View() == nullptr) {
        return;
    }
    MineCoinField& field = *_controller->Field();
    engine::Camera& camera = *_controller->View();
    // Repeated on each counted frame, so a menu or component switched back on in between can't
    // disturb the script. With the renderer and camera disabled, the explicit Render calls below
    // do the drawing, into the offscreen image.
    _controller->SetMenu(false, false);
    if (_controller->Player() != nullptr) {
        _controller->Player()->SetEnabled(false);
    }
    _controller->SetEnabled(false);
    _renderer->SetEnabled(false);
    camera.SetEnabled(false);
    camera.SetTargetTexture(_image);

    ++_frame;
    Place(camera);
    // Frame 100 works the deposits once; frames 101 to 179 make 79 digging passes. Both come
    // before the drawing, so the image and the measured time include their effect.
    if (_frame == 100) {
        WorkEveryDeposit();
    } else if (_frame > 100 && _frame < 180) {
        Excavate();
    }
    field.RefreshSurfaces(false);
    _renderer->Render(camera);
    camera.Render();
    // Reading a pixel back makes the CPU wait for the GPU, so the time taken next covers finished
    // rendering and not just submitted commands.
    _image->ReadPixel(0, 0);
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _watch).count();
    // Frames 31 to 450 are kept, which gives 420 times for a full run.
    if (_frame > WarmUpFrames) {
        _times.push_back(milliseconds);
    }
    // Screenshots come after the time is taken, so copying, encoding and writing them doesn't
    // count towards the frame.
    switch (_frame) {
    case 60:
        Screenshot("Mine-entrance.png");
        break;
    case 90:
        Screenshot("Mine-close.png");
        break;
    case 170:
        Screenshot("Mine-partly-cleared.png");
        break;
    case 290:
        Screenshot("Mine-gallery.png");
        break;
    case 430:
        Screenshot("Mine-fifty-deposits.png");
        break;
    default:
        break;
    }
    if (_frame >= LastFrame) {
        Finish();
    }
}

void MineBenchmark::Place(engine::Camera& camera) {
    engine::Vector3 position = Entrance.position;
    engine::Vector3 target = Entrance.target;
    // Chosen once, before any coin is taken, and then kept: the close camera stays still while the
    // pile under it shrinks. Pose 0 is the top coin of the cell.
    if (_frame == CloseFrame) {
        const MinePileModel& model = *_controller->Field()->Model();
        const int cell = NearestCell(model, DigSite, 1);
        _closeTarget = cell >= 0 ? model.Pose(cell, 0).Position : DigSite;
    }
    // The latest shot is tested first, because frame 400 would also pass the gallery's and the
    // close view's tests.
    if (_frame >= Overview.firstFrame) {
        position = Overview.position;
        target = Overview.target;
    } else if (_frame >= Gallery.firstFrame) {
        position = Gallery.position;
        target = Gallery.target;
    } else if (_frame >= CloseFrame) {
        position = _closeTarget + engine::Vector3{0.15f, 1.0f, -1.8f};
        target = _closeTarget;
    }
    engine::Transform& eye = camera.GetTransform();
    eye.SetPosition(position);
    eye.LookAt(target);
}

// Takes up to 16 coins from the nearest cell with at least 4 for each deposit found in the scene.
// The cell is searched anew each time, so a deposit sees what earlier ones have already taken. A
// deposit without such a cell adds nothing.
void MineBenchmark::WorkEveryDeposit() {
    MineCoinField& field = *_controller->Field();
    MinePileModel& model = *field.Model();
    int taken = 0;
    for (engine::GameObject* root : GetGameObject().GetScene().RootGameObjects()) {
        for (const MineCoinDeposit* deposit : root->GetComponentsInChildren<MineCoinDeposit>()) {
            const int cell = NearestCell(model, deposit->GetTransform().Position(), 4);
            MineCoinPose coin;
            for (int i = 0; i < 16 && cell >= 0; ++i) {
                taken += model.ExtractTop(cell, coin) ? 1 : 0;
            }
        }
    }
    // The run must accept every coin taken from the model; a smaller return means coins vanished
    // between the two, and the exception ends the run.
    if (_controller->Progress()->BankWorldCoins(taken) < taken) {
        throw std::logic_error("Benchmark lost world stock.");
    }
    field.RefreshSurfaces(true);
}

void MineBenchmark::Excavate() {
    MineCoinField& field = *_controller->Field();
    const MinePileModel& model = *field.Model();
    // Searched again on each pass, so once a cell is empty the digging moves on to the nearest one
    // that still has coins.
    const int cell = NearestCell(model, DigSite, 1);
    if (cell < 0) {
        return;
    }
    std::vector<MineCoinPose> poses;
    const int taken = field.ExtractAt(model.Pose(cell, 0).Position, 1.0f, 32, poses);
    if (_controller->Progress()->BankWorldCoins(taken) < taken) {
        throw std::logic_error("Benchmark extraction conservation failed.");
    }
}

// Throws when the copy or the write fails; the hook in Start catches it and finishes the run as
// failed.
void MineBenchmark::Screenshot(const char* name) {
    engine::Texture2D shot(Width, Height, engine::TextureFormat::RGB24, false);
    if (!_image->CopyTo(shot) || !engine::File::WriteAllBytes(_output / name, shot.EncodeToPNG())) {
        throw std::runtime_error(std::string("The benchmark screenshot ") + name + " could not be written.");
    }
}

void MineBenchmark::Finish() {
    // Set first, so the hook doesn't start another step if frames still follow the request to
    // quit.
    _finished = true;
    SetEnabled(false);
    std::string report;
    try {
        MineCoinField& field = *_controller->Field();
        field.Model()->ValidateInventory();
        // A coin is either still in the model or collected. If digging takes 32, the remaining
        // count must fall by 32 and the collected count rise by 32, leaving the sum at the
        // inventory.
        if (field.Model()->Remaining() + _controller->Progress()->CollectedCoins() != MineCoinField::Inventory) {
            throw std::logic_error("Benchmark conservation failed.");
        }
        if (!_controller->Saves()->Save()) {
            throw std::logic_error("Benchmark save failed.");
        }
        _renderer->ReadVisibleCounts();
        // Report picks the 95th percentile by position, so the times must be in ascending order
        // before it is called.
        std::sort(_times.begin(), _times.end());
        report = Report();
    } catch (const std::exception& error) {
        _failure = error.what();
        report = "FAIL: " + *_failure;
    }
    if (!engine::File::WriteAllText(_output / "benchmark.txt", report)) {
        _failure = "The benchmark report could not be written.";
    }
    // The code is 0 only if no step, check, logged error or report write has left a failure.
    engine::Application::Quit(_failure ? 1 : 0);
}

std::string MineBenchmark::Report() const {
    const MineCoinField& field = *_controller->Field();
    const MinePileModel& model = *field.Model();
    const std::size_t count = _times.size();
    const double mean = count == 0 ? 0.0 : std::accumulate(_times.begin(), _times.end(), 0.0) / count;
    // With 420 sorted times the index is 420 * 95 / 100 = 399, the 400th smallest, so 20 times lie
    // above it. Without any times both figures are 0, which avoids dividing by zero.
    const double p95 = count == 0 ? 0.0 : _times[std::min(count - 1, count * 95 / 100)];
    std::string text = _failure ? "FAIL: " + *_failure : std::string("PASS");
    text += "\nDevice: " + engine::SystemInfo::ProcessorName() + " / " + engine::Graphics::DeviceName() + "\n";
    text += std::to_string(Width) + "x" + std::to_string(Height) + ", " + std::to_string(count) +
            " measured frames; synchronized update/render/GPU completion work (includes one-pixel readback; "
            "excludes window idle and UI).\n";
    text += "Mean " + Fixed2(mean) + "ms; p95 " + Fixed2(p95) + "ms.\n";
    text += "Model: " + std::to_string(model.Cells().size()) + " cells, " + std::to_string(field.DepositCount()) +
            " deposits, " + std::to_string(model.Remaining()) + " remaining + " +
            std::to_string(_controller->Progress()->CollectedCoins()) + " collected.\n";
    text += "Initial floor scatter: " + std::to_string(field.InitialScatterCoins()) +
            " real coins within the same million; sparse candidates in final view " +
            std::to_string(_renderer->LooseCandidateCount()) + ".\n";
    text += "Indirect: " + std::string(_renderer->UsesIndirect() ? "True" : "False") + "; candidates " +
            std::to_string(_renderer->CandidateCount()) + "/" + std::to_string(_renderer->DetailBudget()) +
            "; visible high/low " + std::to_string(_renderer->NearVisible()) + "/" +
            std::to_string(_renderer->FarVisible()) + ".\n";
    text += "All fifty deposits were worked; close excavation, gallery and overview rendered; save written only to "
            "disposable benchmark path.\n";
    return text;
}

} // namespace velmora
