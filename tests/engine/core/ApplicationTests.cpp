#include "engine/core/Application.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ApplicationTests, TheVersionIsTheBuildsProjectVersion) {
    EXPECT_EQ(Application::Version(), VELMORA_EXPECTED_VERSION);
}

} // namespace
} // namespace engine
