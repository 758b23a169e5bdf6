#pragma once

// One mine session on a small real layout: the run state of "level-2", the field on a 40 m floor, the player's body
// at the spawn, two carts and the save store over files in a temporary folder. `Open` starts a new scene over the
// files as they are, as the next load of the level would.

#include "mine/MineCart.h"
#include "mine/MineCoinField.h"
#include "mine/MineSaveStore.h"

#include "mine/MineFieldFixture.h"
#include "support/TempDir.h"

#include "run/GameProgressManager.h"
#include "run/ISaveSelection.h"
#include "run/LevelCatalog.h"
#include "run/SaveFileText.h"
#include "run/SaveServices.h"

#include "engine/core/Transform.h"
#include "engine/io/File.h"

#include <string>
#include <vector>

namespace velmora::test {

/// The menu's choices for the tests: slot 1 and, once when asked, a fresh start.
class TestSelection final : public ISaveSelection {
public:
    std::shared_ptr<const LevelDefinition> SelectedLevel() const override { return nullptr; }
    std::int32_t SelectedSaveSlot() const override { return 1; }
    std::string SelectedVaultRuleset() const override { return "vault-1.2"; }
    bool TestingSavesActive() const override { return false; }
    bool ConsumeFreshStart() override { return std::exchange(freshStart, false); }

    bool freshStart = false;
};

class MineSessionTest : public MineFieldTest {
public:
    void SetUp() override {
        MineFieldTest::SetUp();
        LevelCatalog::Reset();
        SaveServices::Reset();
        SaveServices::SetSelection(&selection);
        MineSaveStore::SetReplaceInterruption(nullptr);
    }
    void TearDown() override {
        MineSaveStore::SetReplaceInterruption(nullptr);
        ResetEngine();
        SaveServices::Reset();
        MineFieldTest::TearDown();
    }

    /// A new scene over the files as they are: run state, built field, player, carts "cart-a" (starts active) and
    /// "cart-b" (or `cartIds`), and the store initialised over `Path()`.
    void Open(std::vector<std::string> cartIds = {"cart-a", "cart-b"}) {
        ResetEngine();
        progress = &engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
        progress->ConfigureLevel(LevelCatalog::Get("level-2"));
        field = &Field();
        field->Initialize();
        player = &engine::GameObject::Create("Player").GetTransform();
        player->SetPosition({1.0f, 0.5f, -14.0f});
        carts.clear();
        for (std::size_t i = 0; i < cartIds.size(); ++i) {
            engine::GameObject& object = engine::GameObject::Create(cartIds[i]);
            object.GetTransform().SetPosition({-3.0f + 6.0f * static_cast<float>(i), 0.0f, -15.0f});
            carts.push_back(&object.AddComponent<MineCart>(cartIds[i], i == 0));
        }
        store = &engine::GameObject::Create("Mine saves").AddComponent<MineSaveStore>();
        store->Initialize(progress, field, player, carts, Path());
    }

    /// Takes up to `count` coins into the bag at the middle of the carpet, as the hands do.
    int Dig(int count) {
        MinePileModel& model = *field->Model();
        int cell = 0;
        model.TryCell(model.Grid({0.0f, 0.0f, 0.0f}), cell);
        const engine::Vector3 centre = model.Center(cell);
        std::vector<MineCoinPose> feedback;
        const int reserved = progress->ReserveCarrySpace(count);
        const int taken = field->ExtractAt({centre.x, model.Height(cell), centre.z}, 1.0f, reserved, feedback);
        progress->CommitCarryReservation(reserved, taken);
        return taken;
    }

    std::filesystem::path Path() const { return folder / "saves" / "level-level-2.json"; }
    std::filesystem::path Side(std::string_view suffix) const { return SaveFileText::WithSuffix(Path(), suffix); }
    static std::string Read(const std::filesystem::path& path) { return SaveFileText::Read(path).value_or(""); }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        engine::File::WriteAllText(path, text);
    }

    TempDir folder;
    TestSelection selection;
    GameProgressManager* progress = nullptr;
    MineCoinField* field = nullptr;
    engine::Transform* player = nullptr;
    std::vector<MineCart*> carts;
    MineSaveStore* store = nullptr;
};

} // namespace velmora::test
