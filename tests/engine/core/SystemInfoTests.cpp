// The processor's name as the machine reports it.
#include "engine/core/SystemInfo.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

TEST(SystemInfo, TheProcessorNameIsTheFirstModelNameLine) {
    const std::string cpuinfo = "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Example CPU @ 3.00GHz  \n"
                                "\nprocessor\t: 1\nmodel name\t: Second\n";
    EXPECT_EQ(SystemInfo::ProcessorNameFrom(cpuinfo), "Example CPU @ 3.00GHz");
    EXPECT_EQ(SystemInfo::ProcessorNameFrom("processor : 0\nflags : fpu\n"), "");
    EXPECT_FALSE(SystemInfo::ProcessorName().empty());
}

} // namespace
} // namespace engine::test
