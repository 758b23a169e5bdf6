#pragma once

#include "mine/MineRunSave.h"

#include "run/SaveWorker.h"

#include "engine/core/Component.h"
#include "engine/io/AtomicReplaceSteps.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
} // namespace engine

namespace velmora {

class GameProgressManager;
class LevelDefinition;
class MineCart;
class MineCoinField;

/// The owner of the mine's run save in the selected slot: one `MineRunSave` record with the run state, the coin
/// inventory, the player's pose and the cart flags. It loads the record when initialised (with its checks and the
/// fallback to ".bak"), keeps the status text the HUD shows, writes through ".tmp" and an atomic replace that keeps
/// ".bak", and prepares the file of a fresh or of the next run through ".new-game.tmp". A save is snapshotted on
/// the main thread and finished (inventory compression, JSON, the replace) on the store's save worker; its result
/// is raised on the main thread by `Poll` or `WaitForPendingSave`. When the coins stop adding up to 1,000,000 the
/// store holds: it never writes again in this scene, so the last good save stays. Main thread only.
class MineSaveStore : public engine::Component {
public:
    static constexpr std::string_view LevelId = "level-2";
    static constexpr std::string_view NewerVersionText = "This Mine save needs a newer game version.";
    static constexpr std::string_view RecoveredText = "Recovered the Mine backup.";
    static constexpr std::string_view UnreadableText =
        "The Mine save could not be loaded. It has been preserved. Use New Game to start again.";
    static constexpr std::string_view SaveFailedText = "Mine save failed. Your progress is not on disk.";
    static constexpr std::string_view PrepareFailedText =
        "Could not prepare the Mine run. Your current session is still open.";
    static constexpr std::string_view HeldText =
        "Mine coins no longer add up. Your last good save is kept: leave without saving to continue from it.";
    /// Room the restored position may have beyond the field's bounds: x and z, then y (m); and the lowest y.
    static constexpr float PositionMarginXZ = 40.0f;
    static constexpr float PositionMarginY = 20.0f;
    static constexpr float LowestPositionY = -1.0f;

    ~MineSaveStore() override;

    /// Once per scene (a second call does nothing): keeps the references, records the spawn pose, resets the run
    /// state to a fresh run, and loads the slot's file (`path` when given, else the selected slot's path), or on a
    /// fresh start from the menu writes the fresh run at once. Throws std::logic_error "Mine saves cannot be used by
    /// the Vault." when the run state's level is not the mine.
    void Initialize(GameProgressManager* progress, MineCoinField* field, engine::Transform* player,
                    std::vector<MineCart*> carts, std::optional<std::filesystem::path> path);

    /// Snapshots the run and writes it on the worker, waiting for the write; true when it reached the disk. False
    /// with nothing written when saving is off, and, when the coins do not add up, the store holds.
    bool Save();
    /// `Save` without waiting: true when a write was queued; its result arrives with `Poll`.
    bool QueueSave();
    /// Waits for the write in flight and raises its result; true when nothing failed.
    bool WaitForPendingSave();
    /// Raises the results of the writes finished since the last call (their log lines, status text).
    void Poll();
    /// Writes a fresh run into the slot's file (the live run is not touched); true when written.
    bool StartNewGame();
    /// Writes the next run of a completed one, keeping skills and carts; true when written.
    bool ContinueCompletedRun();
    /// Stops every further write in this scene after the coins stopped adding up, keeping the files as they are.
    void Hold();

    /// The record of the current run, inventory text included.
    MineRunSave Capture() const;
    /// Validates `run` and, when every check passes, applies it; false with nothing changed otherwise.
    bool Restore(const MineRunSave& run);

    bool CanSave() const { return _canSave && !_held; }
    bool IsHeld() const { return _held; }
    const std::filesystem::path& SavePath() const { return _savePath; }
    std::int32_t Slot() const { return _slot; }
    const std::optional<std::string>& StatusMessage() const { return _statusMessage; }
    bool HasRestoredPosition() const { return _hasRestoredPosition; }
    const engine::Vector3& RestoredPosition() const { return _restoredPosition; }
    float RestoredYaw() const { return _restoredYaw; }

    /// Tests: told after each step of every atomic replace, and may stop it there; null for none.
    static void SetReplaceInterruption(engine::File::AtomicReplaceObserver observer);

private:
    bool TryLoad(const std::filesystem::path& path);
    bool ValidProgress(const GameSaveData& data, const LevelDefinition& level) const;
    bool CoinsAddUp() const;
    MineRunSave Header() const;
    GameSaveData ProgressRecord() const;
    bool PrepareRun(bool continuation);
    std::filesystem::path Side(std::string_view suffix) const;

    GameProgressManager* _progress = nullptr;
    MineCoinField* _field = nullptr;
    engine::Transform* _player = nullptr;
    std::vector<MineCart*> _carts;
    bool _canSave = false;
    bool _recoveredBackup = false;
    bool _held = false;
    engine::Vector3 _spawnPosition{};
    float _spawnYaw = 0.0f;
    std::filesystem::path _savePath;
    std::int32_t _slot = 1;
    std::optional<std::string> _statusMessage;
    bool _hasRestoredPosition = false;
    engine::Vector3 _restoredPosition{};
    float _restoredYaw = 0.0f;
    bool _lastWriteOk = true;
    SaveWorker _worker;
};

} // namespace velmora
