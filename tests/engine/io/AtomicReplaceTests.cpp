#include "engine/io/AtomicReplaceSteps.h"
#include "engine/io/File.h"

#include "support/ScopedWriteFault.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using File::AtomicReplaceStep;
using velmora::test::ScopedWriteFault;
using velmora::test::TempDir;

struct Interruption {
    AtomicReplaceStep stopAfter;
    const char* targetAfterwards;
    const char* backupAfterwards; // nullptr: no backup yet
    bool tempLeft;
};

class AtomicReplaceInterruptedTests : public ::testing::TestWithParam<Interruption> {};

TEST_P(AtomicReplaceInterruptedTests, LeavesTheOldOrTheNewFileReadableAndNeverNeither) {
    const Interruption& interruption = GetParam();
    TempDir scratch;
    const auto target = scratch / "save.json";
    const auto temp = scratch / "save.json.tmp";
    const auto backup = scratch / "save.json.bak";
    ASSERT_TRUE(File::WriteAllText(target, "old"));
    ASSERT_TRUE(File::WriteAllText(temp, "new"));

    std::vector<std::string> seenAtEachStep;
    const bool finished = File::AtomicReplaceObserved(temp, target, backup, [&](AtomicReplaceStep completed) {
        seenAtEachStep.push_back(File::ReadAllText(target).value_or("unreadable"));
        return completed != interruption.stopAfter;
    });

    EXPECT_EQ(finished, false);
    for (const std::string& seen : seenAtEachStep) {
        EXPECT_TRUE(seen == "old" || seen == "new") << seen;
    }
    EXPECT_EQ(File::ReadAllText(target), interruption.targetAfterwards);
    if (interruption.backupAfterwards != nullptr) {
        EXPECT_EQ(File::ReadAllText(backup), interruption.backupAfterwards);
    } else {
        EXPECT_FALSE(File::Exists(backup));
    }
    EXPECT_EQ(File::Exists(temp), interruption.tempLeft);
}

INSTANTIATE_TEST_SUITE_P(EachStep, AtomicReplaceInterruptedTests,
                         ::testing::Values(Interruption{AtomicReplaceStep::FlushTemp, "old", nullptr, true},
                                           Interruption{AtomicReplaceStep::KeepBackup, "old", "old", true},
                                           Interruption{AtomicReplaceStep::SwapIn, "new", "old", false},
                                           Interruption{AtomicReplaceStep::FlushFolder, "new", "old", false}));

class ReplaceWithTextFaultTests : public ::testing::TestWithParam<File::WriteStep> {};

TEST_P(ReplaceWithTextFaultTests, AFailedStepLeavesNoTemporaryFileAndTheLastGoodFiles) {
    TempDir scratch;
    const auto target = scratch / "save.json";
    const auto temp = scratch / "save.json.tmp";
    const auto backup = scratch / "save.json.bak";
    ASSERT_TRUE(File::WriteAllText(target, "good"));
    ASSERT_TRUE(File::WriteAllText(backup, "older"));
    {
        const ScopedWriteFault fault(GetParam(), ENOSPC);
        EXPECT_FALSE(File::ReplaceWithText(temp, target, backup, "new"));
    }
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_FALSE(std::filesystem::exists(scratch / "save.json.bak.partial"));
    EXPECT_EQ(File::ReadAllText(target), "good");
    // The swap is the last step: when it fails, the backup already holds the target it replaced.
    EXPECT_EQ(File::ReadAllText(backup), GetParam() == File::WriteStep::Rename ? "good" : "older");

    EXPECT_TRUE(File::ReplaceWithText(temp, target, backup, "new")) << "nothing is left in the way";
    EXPECT_EQ(File::ReadAllText(target), "new");
}

INSTANTIATE_TEST_SUITE_P(EachStep, ReplaceWithTextFaultTests,
                         ::testing::Values(File::WriteStep::Open, File::WriteStep::Write, File::WriteStep::Flush,
                                           File::WriteStep::Rename),
                         [](const ::testing::TestParamInfo<File::WriteStep>& info) {
                             return std::string(File::StepName(info.param));
                         });

TEST(AtomicReplaceTests, AWriteStoppedLikeACrashLeavesItsTemporaryFileForTheNextStart) {
    TempDir scratch;
    ASSERT_TRUE(File::WriteAllText(scratch / "save.json", "good"));
    EXPECT_FALSE(File::ReplaceWithTextObserved(scratch / "save.json.tmp", scratch / "save.json", {}, "new",
                                               [](AtomicReplaceStep) { return false; }));
    EXPECT_EQ(File::ReadAllText(scratch / "save.json.tmp"), "new");
    EXPECT_EQ(File::ReadAllText(scratch / "save.json"), "good");
}

TEST(AtomicReplaceTests, ReplacesTheTargetAndKeepsThePreviousOneAsBackup) {
    TempDir scratch;
    ASSERT_TRUE(File::WriteAllText(scratch / "save.json", "first"));
    ASSERT_TRUE(File::WriteAllText(scratch / "save.json.bak", "ancient"));
    ASSERT_TRUE(File::WriteAllText(scratch / "save.json.tmp", "second"));
    ASSERT_TRUE(File::AtomicReplace(scratch / "save.json.tmp", scratch / "save.json", scratch / "save.json.bak"));
    ASSERT_TRUE(File::WriteAllText(scratch / "save.json.tmp", "third"));
    ASSERT_TRUE(File::AtomicReplace(scratch / "save.json.tmp", scratch / "save.json", scratch / "save.json.bak"));

    EXPECT_EQ(File::ReadAllText(scratch / "save.json"), "third");
    EXPECT_EQ(File::ReadAllText(scratch / "save.json.bak"), "second");
    EXPECT_FALSE(File::Exists(scratch / "save.json.tmp"));
    EXPECT_FALSE(File::Exists(scratch / "save.json.bak.partial"));
}

TEST(AtomicReplaceTests, WithoutATargetItIsAPlainMove) {
    TempDir scratch;
    ASSERT_TRUE(File::WriteAllText(scratch / "save.json.tmp", "new"));
    ASSERT_TRUE(File::AtomicReplace(scratch / "save.json.tmp", scratch / "save.json", scratch / "save.json.bak"));
    EXPECT_EQ(File::ReadAllText(scratch / "save.json"), "new");
    EXPECT_FALSE(File::Exists(scratch / "save.json.bak"));
    EXPECT_FALSE(File::Exists(scratch / "save.json.tmp"));
}

TEST(AtomicReplaceTests, AnEmptyBackupPathKeepsNoBackup) {
    TempDir scratch;
    ASSERT_TRUE(File::WriteAllText(scratch / "save.json", "old"));
    ASSERT_TRUE(File::WriteAllText(scratch / "save.json.tmp", "new"));
    ASSERT_TRUE(File::AtomicReplace(scratch / "save.json.tmp", scratch / "save.json", {}));
    EXPECT_EQ(File::ReadAllText(scratch / "save.json"), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path()), {}), 1);
}

TEST(AtomicReplaceTests, AMissingTempFileLeavesTheTargetAlone) {
    TempDir scratch;
    ASSERT_TRUE(File::WriteAllText(scratch / "save.json", "old"));
    EXPECT_FALSE(File::AtomicReplace(scratch / "save.json.tmp", scratch / "save.json", scratch / "save.json.bak"));
    EXPECT_EQ(File::ReadAllText(scratch / "save.json"), "old");
}

TEST(AtomicReplaceTests, ThePathsMustBeDistinct) {
    TempDir scratch;
    EXPECT_THROW(File::AtomicReplace(scratch / "a", scratch / "a", scratch / "b"), std::invalid_argument);
    EXPECT_THROW(File::AtomicReplace(scratch / "a", scratch / "b", scratch / "x" / ".." / "b"), std::invalid_argument);
}

} // namespace
} // namespace engine
