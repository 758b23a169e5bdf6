#pragma once

// The tool sandbox drawn through OpenGL in a real window (under Xvfb with Mesa's software renderer in CI) from the
// player's eye; without a display the cases skip themselves. Screenshots are kept among the test artefacts.

#include "scenes/ToolSandbox.h"
#include "scenes/support/LevelWindowTest.h"

#include "tools/ToolController.h"

#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/render/Texture2D.h"
#include "support/ScenePixels.h"

#include <algorithm>
#include <functional>
#include <string>

namespace velmora::test {

class SandboxScreenshotTest : public LevelWindowTest {
protected:
    void SetUp() override {
        OpenLevel("Velmora tool sandbox test", std::string(ToolSandbox::Path), [] {
            ToolSandbox::Register();
            engine::Random::InitState(3);
        });
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        tools = engine::SceneManager::FindObjectOfType<ToolController>();
        ASSERT_NE(tools, nullptr);
    }

    /// Pixels matching `test` inside the rectangle [x0, x1) x [y0, y1), with y counted from the bottom and the
    /// rectangle clipped to the image.
    static int Count(const engine::Texture2D& image, int x0, int x1, int y0, int y1,
                     const std::function<bool(const engine::Color32&)>& test) {
        int found = 0;
        for (int y = std::max(0, y0); y < std::min(Height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(Width, x1); ++x) {
                found += test(engine::Color32::FromColor(image.GetPixel(x, y))) ? 1 : 0;
            }
        }
        return found;
    }

    ToolController* tools = nullptr;
};

} // namespace velmora::test
