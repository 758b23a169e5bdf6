#include "SandboxFixture.h"

namespace velmora::test {
namespace {

TEST_F(SandboxTest, DiggingWithTheHandsMovesEveryCoinFromThePileIntoTheBagUntilItIsFull) {
    ASSERT_EQ(tools->CurrentTool().id, ToolId::Hands);
    ASSERT_EQ(initialCoins, ToolSandbox::PileCoins);
    WalkUntil(*body, -3.0f);
    LookDown(40.0f);
    engine::ScriptedInput::PressMouseButton("leftButton");
    const int capacity = run->CarryCapacity();
    ASSERT_EQ(capacity, 25);
    int frames = 0;
    for (; frames < 60 * 40 && run->CarriedCoins() < capacity; ++frames) {
        Frame();
        const int removed = initialCoins - field->TotalRemaining();
        ASSERT_EQ(removed, run->CarriedCoins()) << "frame " << frames;
        ASSERT_EQ(removed, run->CollectedCoins()) << "frame " << frames;
        ASSERT_EQ(run->ReservedCarryCoins(), 0) << "frame " << frames;
    }
    EXPECT_EQ(run->CarriedCoins(), capacity);
    EXPECT_LE(frames, 60 * 26) << "one coin a second";
    // Holding on past the full bag takes nothing more.
    Frames(180);
    EXPECT_EQ(run->CarriedCoins(), capacity);
    EXPECT_EQ(initialCoins - field->TotalRemaining(), capacity);
    EXPECT_EQ(run->ReservedCarryCoins(), 0);
}

} // namespace
} // namespace velmora::test
