#include "screens/menu/MainMenuUI.h"
#include "screens/menu/TrophyArt.h"

#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(TrophyArtTest, TheTrophyIsALightCupOnAClearGroundAnsweredByItsPath) {
    engine::Resources::Reset();
    TrophyArt::Register();
    const auto trophy = engine::Resources::Load<engine::Texture2D>(MainMenuUI::TrophyResource);
    ASSERT_NE(trophy, nullptr);
    EXPECT_EQ(trophy->Width(), TrophyArt::Size);
    EXPECT_EQ(trophy->Height(), TrophyArt::Size);
    // Texture rows run bottom-up: the cup's middle is near the top of the picture, the plinth near the bottom.
    const engine::Color cup = trophy->GetPixel(32, TrophyArt::Size - 1 - 20);
    EXPECT_GT(cup.a, 0.99f);
    EXPECT_GT(cup.r, 0.6f) << "light, so the gold tint colours it";
    EXPECT_GT(trophy->GetPixel(32, TrophyArt::Size - 1 - 51).a, 0.99f) << "the plinth";
    EXPECT_LT(trophy->GetPixel(1, 1).a, 0.01f) << "clear corners";
    engine::Resources::Reset();
}

} // namespace
} // namespace velmora
