#include "VaultFixture.h"

#include "tools/visuals/AuthoredToolVisual.h"
#include "tools/visuals/HeldToolDisplay.h"
#include "tools/visuals/models/AuthoredToolModels.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

TEST_F(VaultTest, ThePlayerHoldsTheAuthoredModelOfEveryToolThatHasOne) {
    LoadVault();
    Frames(2);
    auto* display = engine::SceneManager::FindObjectOfType<HeldToolDisplay>();
    ASSERT_NE(display, nullptr);
    for (const ToolId tool : AuthoredToolModels::Tools()) {
        SCOPED_TRACE(ItemIdName(ToItemId(tool)));
        display->Show(tool);
        const auto* art = dynamic_cast<const AuthoredToolVisual*>(display->ActiveArt());
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->Item(), ToItemId(tool));
        EXPECT_TRUE(art->GetGameObject().ActiveInHierarchy());
        ASSERT_NE(display->ActiveIntake(), nullptr);
        EXPECT_EQ(display->ActiveIntake()->Name(), "SOCKET_Intake");
    }
}

TEST_F(VaultTest, ThePlacedPocketBankIsTheAuthoredBankBoundToThePlayersTools) {
    LoadVault();
    Frames(2);
    auto* tools = engine::SceneManager::FindObjectOfType<ToolController>();
    ASSERT_NE(tools, nullptr);
    tools->Bank().EnsureBankVisual();
    engine::GameObject* intake = tools->Bank().BankIntake();
    ASSERT_NE(intake, nullptr);
    EXPECT_EQ(intake->Name(), "SOCKET_Intake");
    engine::GameObject* root = intake;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    const auto* art = root->GetComponent<AuthoredToolVisual>();
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->Item(), ItemId::Cyclone);
}

} // namespace
} // namespace velmora::test
