#include "presentation/MenuCursor.h"

#include "PresentationTestFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <string>
#include <vector>

namespace velmora::test {
namespace {

class MenuCursorTest : public PresentationTest {
protected:
    void TearDown() override {
        engine::Resources::ClearGenerators();
        PresentationTest::TearDown();
    }

    std::vector<std::string> ApplyAndListWarnings() {
        std::vector<std::string> warnings;
        auto listening = engine::Log::MessageLogged().Subscribe([&](engine::LogType type, const std::string& text) {
            if (type == engine::LogType::Warning) {
                warnings.push_back(text);
            }
        });
        MenuCursor::Apply();
        return warnings;
    }
};

TEST_F(MenuCursorTest, ThePointerTextureBecomesThePlatformPointer) {
    engine::Resources::RegisterGenerator<engine::Texture2D>(std::string(MenuCursor::ResourcePath),
                                                            [] { return std::make_shared<engine::Texture2D>(32, 32); });
    EXPECT_TRUE(ApplyAndListWarnings().empty());
    EXPECT_TRUE(engine::Cursor::HasImage());
}

TEST_F(MenuCursorTest, AMissingTextureKeepsTheSystemPointerWithOneWarning) {
    engine::Resources::ClearGenerators();
    EXPECT_EQ(ApplyAndListWarnings(),
              (std::vector<std::string>{"Menu cursor texture is missing: UI/Cursors/WarmGoldPointer"}));
    EXPECT_FALSE(engine::Cursor::HasImage());
}

} // namespace
} // namespace velmora::test
