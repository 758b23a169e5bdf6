#pragma once

#include "engine/render/Texture2D.h"

#include <filesystem>
#include <memory>
#include <string>

namespace velmora::test {

/// Where a screenshot named `fileName` is written to be looked at: the folder VELMORA_TEST_ARTIFACTS names, or the
/// working folder without it.
std::filesystem::path ArtifactPath(const std::string& fileName);

/// Copies `file` into the VELMORA_TEST_ARTIFACTS folder as `fileName` when that folder is named.
void KeepArtifact(const std::filesystem::path& file, const std::string& fileName);

/// Decodes the picture in `file`; a file that is missing or not a picture fails the test and gives a 1 × 1 texture.
std::unique_ptr<engine::Texture2D> LoadScreenshot(const std::filesystem::path& file);

/// Reads back what the window shows now into `fileName` among the artefacts and decodes it; a capture that fails
/// fails the test.
std::unique_ptr<engine::Texture2D> CaptureWindow(const std::string& fileName);

/// Runs `framesBefore` frames of `frameSeconds` s, captures the next frame into a temporary `fileName` (kept among
/// the artefacts) and loads it; null when the frame wrote no file.
std::shared_ptr<engine::Texture2D> CaptureNextFrame(const std::string& fileName, int framesBefore, double frameSeconds);

} // namespace velmora::test
