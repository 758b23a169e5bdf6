#include "support/ScreenshotCapture.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/ScreenCapture.h"
#include "engine/core/Window.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace velmora::test {

std::filesystem::path ArtifactPath(const std::string& fileName) {
    const char* artifacts = std::getenv("VELMORA_TEST_ARTIFACTS");
    const std::filesystem::path folder = artifacts != nullptr ? artifacts : std::filesystem::current_path();
    return folder / fileName;
}

void KeepArtifact(const std::filesystem::path& file, const std::string& fileName) {
    if (const char* artifacts = std::getenv("VELMORA_TEST_ARTIFACTS")) {
        std::filesystem::copy_file(file, std::filesystem::path(artifacts) / fileName,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

std::unique_ptr<engine::Texture2D> LoadScreenshot(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto shot = std::make_unique<engine::Texture2D>(1, 1);
    EXPECT_TRUE(shot->LoadImage(bytes)) << file;
    return shot;
}

std::unique_ptr<engine::Texture2D> CaptureWindow(const std::string& fileName) {
    const std::filesystem::path file = ArtifactPath(fileName);
    EXPECT_TRUE(engine::Window::CaptureScreenshot(file)) << file;
    return LoadScreenshot(file);
}

std::shared_ptr<engine::Texture2D> CaptureNextFrame(const std::string& fileName, int framesBefore,
                                                    double frameSeconds) {
    TempDir folder;
    const std::filesystem::path file = folder / fileName;
    engine::PlayerLoop::RunFrames(framesBefore, frameSeconds);
    engine::ScreenCapture::CaptureScreenshot(file);
    engine::PlayerLoop::RunFrame(frameSeconds);
    if (!std::filesystem::exists(file)) {
        return nullptr;
    }
    KeepArtifact(file, fileName);
    return engine::Texture2D::LoadFromFile(file);
}

} // namespace velmora::test
