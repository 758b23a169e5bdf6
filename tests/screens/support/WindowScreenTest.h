#pragma once

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {

/// A screen case drawn with OpenGL in a real window (under Xvfb in CI). `OpenWindow` skips the case without a
/// display; otherwise it gives the case a data folder of its own and the clean process state (see
/// `ResetScreenTestState`), opens the window with the renderer, the interface and the input layer on it, and
/// registers the interface art. The caller returns when `IsSkipped()` or `HasFatalFailure()` says so.
class WindowScreenTest : public ::testing::Test {
protected:
    /// Opens a `width` × `height` window titled `title`, as the class says.
    void OpenWindow(const char* title, int width, int height);
    /// Clears the process state, shuts the renderer and the interface down and closes the window.
    void TearDown() override;

private:
    std::unique_ptr<TempDir> _data;
};

} // namespace velmora::test
