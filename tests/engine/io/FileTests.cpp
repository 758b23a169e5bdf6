#include "engine/io/File.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace engine {
namespace {

using velmora::test::TempDir;

TEST(FileTests, TextWrittenIntoMissingFoldersReadsBack) {
    TempDir scratch;
    const auto path = scratch / "a" / "b" / "notes.txt";
    ASSERT_TRUE(File::WriteAllText(path, "gold · 金"));
    EXPECT_EQ(File::ReadAllText(path), "gold · 金");
}

TEST(FileTests, BytesRoundTripIncludingZeros) {
    TempDir scratch;
    const std::vector<std::uint8_t> bytes{0, 1, 0xFF, 0, 42};
    ASSERT_TRUE(File::WriteAllBytes(scratch / "data.bin", bytes));
    EXPECT_EQ(File::ReadAllBytes(scratch / "data.bin"), bytes);
}

TEST(FileTests, ReadingTextDropsAByteOrderMark) {
    TempDir scratch;
    ASSERT_TRUE(File::WriteAllText(scratch / "bom.json", "\xEF\xBB\xBF{}"));
    EXPECT_EQ(File::ReadAllText(scratch / "bom.json"), "{}");
    EXPECT_EQ(File::ReadAllBytes(scratch / "bom.json")->size(), 5u);
}

TEST(FileTests, MissingFilesAndFoldersReadAsEmpty) {
    TempDir scratch;
    EXPECT_FALSE(File::ReadAllText(scratch / "missing.txt"));
    EXPECT_FALSE(File::ReadAllBytes(scratch.Path()));
    EXPECT_FALSE(File::Exists(scratch / "missing.txt"));
    EXPECT_FALSE(File::Exists(scratch.Path()));
}

TEST(FileTests, DeleteSucceedsWhenTheFileIsGone) {
    TempDir scratch;
    ASSERT_TRUE(File::WriteAllText(scratch / "x", "x"));
    EXPECT_TRUE(File::Delete(scratch / "x"));
    EXPECT_FALSE(File::Exists(scratch / "x"));
    EXPECT_TRUE(File::Delete(scratch / "x"));
}

TEST(FileTests, AFileKeptAsideMovesToANameOfItsOwnEachTime) {
    TempDir scratch;
    const auto file = scratch / "ledger.json";
    std::vector<std::filesystem::path> asides;
    for (const char* text : {"first", "second"}) {
        ASSERT_TRUE(File::WriteAllText(file, text));
        const std::optional<std::filesystem::path> aside = File::KeepAside(file);
        ASSERT_TRUE(aside);
        EXPECT_TRUE(aside->filename().string().starts_with("ledger.json.unreadable-")) << *aside;
        EXPECT_EQ(File::ReadAllText(*aside), text);
        asides.push_back(*aside);
    }
    EXPECT_NE(asides[0], asides[1]);
    EXPECT_FALSE(File::Exists(file));
    EXPECT_FALSE(File::KeepAside(file)) << "nothing to move";
}

TEST(FileTests, CopyAndMoveReplaceTheDestination) {
    TempDir scratch;
    ASSERT_TRUE(File::WriteAllText(scratch / "source", "new"));
    ASSERT_TRUE(File::WriteAllText(scratch / "copy", "old"));
    ASSERT_TRUE(File::Copy(scratch / "source", scratch / "copy"));
    EXPECT_EQ(File::ReadAllText(scratch / "copy"), "new");

    ASSERT_TRUE(File::WriteAllText(scratch / "moved", "old"));
    ASSERT_TRUE(File::Move(scratch / "source", scratch / "moved"));
    EXPECT_EQ(File::ReadAllText(scratch / "moved"), "new");
    EXPECT_FALSE(File::Exists(scratch / "source"));
}

TEST(FileTests, CopyOfAMissingFileFails) {
    TempDir scratch;
    EXPECT_FALSE(File::Copy(scratch / "missing", scratch / "copy"));
    EXPECT_FALSE(File::Move(scratch / "missing", scratch / "moved"));
}

} // namespace
} // namespace engine
