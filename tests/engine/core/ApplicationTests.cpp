#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(ApplicationTests, TheVersionIsTheBuildsProjectVersion) {
    EXPECT_EQ(Application::Version(), VELMORA_EXPECTED_VERSION);
}

TEST(ApplicationTests, OpeningAWebAddressHandsItToTheOpener) {
    std::vector<std::string> opened;
    Application::SetURLOpenerForTests([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(Application::OpenURL("https://example.org/licence"));
    Application::SetURLOpenerForTests(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/licence"});
}

TEST(ApplicationTests, AnEmptyWebAddressIsRefused) {
    EXPECT_FALSE(Application::OpenURL(""));
}

} // namespace
} // namespace engine
