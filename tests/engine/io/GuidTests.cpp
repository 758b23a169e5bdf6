#include "engine/io/Guid.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

TEST(GuidTests, NewGuidsAre32LowercaseHexDigitsOfVersion4) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const std::string guid = Guid::NewGuid();
        ASSERT_EQ(guid.size(), 32u);
        EXPECT_EQ(guid.find_first_not_of("0123456789abcdef"), std::string::npos) << guid;
        EXPECT_EQ(guid[12], '4') << guid;
        EXPECT_NE(std::string("89ab").find(guid[16]), std::string::npos) << guid;
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 64u);
}

} // namespace
} // namespace engine
