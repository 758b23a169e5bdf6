// Every writer that goes through a temporary file and an atomic replace, failing at each step of its write as a
// full disk or a failing device would: the temporary file is gone, the last good file is untouched, and the next
// write goes through.
#include "run/BankingProfiles.h"
#include "run/LifetimeCoinStats.h"
#include "run/SaveFileText.h"
#include "run/SaveManager.h"
#include "run/SaveServices.h"

#include "run/SaveManagerFakes.h"

#include "support/ScopedWriteFault.h"
#include "support/TempDir.h"

#include "engine/core/Application.h"
#include "engine/io/File.h"
#include "engine/io/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using engine::File::WriteStep;
using test::FakeCoinStock;
using test::FakeSavedRun;

constexpr const char* Owner = "76561198000000001";

std::string Bytes(const fs::path& path) {
    return engine::File::ReadAllText(path).value_or("<missing>");
}

/// One writer with its last good file on disk, ready to write a changed one.
class Writer {
public:
    virtual ~Writer() = default;
    /// The file the writer keeps.
    virtual fs::path File() const = 0;
    /// The file it writes first and then swaps in.
    virtual fs::path Temporary() const { return SaveFileText::WithSuffix(File(), ".tmp"); }
    /// Writes a file that differs from the one on disk; true when it reached the disk.
    virtual bool WriteChange() = 0;
};

/// The vault's save manager over a sealed save holding `collected` banked coins; `banking` more are banked before
/// the write. A new game and the next vault bank nothing, so that the ledger has nothing to write before them.
class RunSaveWriter : public Writer {
public:
    RunSaveWriter(const fs::path& root, std::int32_t collected, std::int32_t banking,
                  std::function<bool(SaveManager&)> write, std::string_view temporary)
        : _path(root / "saves" / "bunker-save.json"), _write(std::move(write)), _temporary(temporary) {
        LevelCatalog::Reset();
        SaveServices::Reset();
        _run = std::make_unique<FakeSavedRun>(LevelCatalog::Vault());
        const bool complete = collected == FakeCoinStock::FullPile;
        EXPECT_TRUE(engine::File::WriteAllText(_path, test::SaveText(collected, collected, [complete](GameSaveData& d) {
                                                   d.finalCoinStage =
                                                       complete ? FinalCoinStage::Delivered : FinalCoinStage::Locked;
                                               })));
        _manager.Initialize(&_stock, _run.get(), _path);
        EXPECT_EQ(_run->restored.size(), 1u);
        _run->collected += banking;
        _run->money = _run->collected;
        _stock.remaining = FakeCoinStock::FullPile - _run->collected;
    }

    fs::path File() const override { return _path; }
    fs::path Temporary() const override { return SaveFileText::WithSuffix(_path, _temporary); }
    bool WriteChange() override { return _write(_manager); }

private:
    fs::path _path;
    std::function<bool(SaveManager&)> _write;
    std::string _temporary;
    std::unique_ptr<FakeSavedRun> _run;
    FakeCoinStock _stock;
    SaveManager _manager;
};

class LedgerWriter : public Writer {
public:
    explicit LedgerWriter(const fs::path& root) : _stats(root / "lifetime-coins-76561198000000001.json", Owner) {
        _stats.Record("run", 10);
        EXPECT_TRUE(_stats.Flush());
    }

    fs::path File() const override { return _stats.ProfilePath(); }
    bool WriteChange() override {
        _stats.Record("run", ++_banked);
        return _stats.Flush();
    }

private:
    LifetimeCoinStats _stats;
    std::int64_t _banked = 10;
};

class PreferencesWriter : public Writer {
public:
    PreferencesWriter() {
        engine::PlayerPrefs::Reset();
        engine::PlayerPrefs::SetInt("Saves.SelectedSlot.v1", 2);
        EXPECT_TRUE(engine::PlayerPrefs::Save());
    }
    ~PreferencesWriter() override { engine::PlayerPrefs::Reset(); }

    fs::path File() const override { return engine::Application::ConfigPath() / "preferences.json"; }
    bool WriteChange() override {
        engine::PlayerPrefs::SetInt("Saves.SelectedSlot.v1", ++_slot);
        return engine::PlayerPrefs::Save();
    }

private:
    int _slot = 2;
};

/// The account binding, which reports no result: it reached the disk when the file names the new account.
class AccountWriter : public Writer {
public:
    AccountWriter() { BankingProfiles::BindAccount(76561198000000001ull); }

    fs::path File() const override { return BankingProfiles::Root() / "banking-account.txt"; }
    bool WriteChange() override {
        BankingProfiles::BindAccount(76561198000000002ull);
        return Bytes(File()) == "76561198000000002";
    }
};

struct WriterCase {
    const char* name;
    std::function<std::unique_ptr<Writer>(const fs::path& root)> open;
};

const WriterCase Writers[] = {
    {"RunSave",
     [](const fs::path& root) {
         return std::make_unique<RunSaveWriter>(
             root, 100, 10, [](SaveManager& manager) { return manager.Save(); }, ".tmp");
     }},
    {"NewGame",
     [](const fs::path& root) {
         return std::make_unique<RunSaveWriter>(
             root, 100, 0, [](SaveManager& manager) { return manager.StartNewGame(); }, ".new-game.tmp");
     }},
    {"NextVault",
     [](const fs::path& root) {
         return std::make_unique<RunSaveWriter>(
             root, FakeCoinStock::FullPile, 0, [](SaveManager& manager) { return manager.ContinueCompletedRun(); },
             ".freeplay.tmp");
     }},
    {"Ledger", [](const fs::path& root) { return std::make_unique<LedgerWriter>(root); }},
    {"Preferences", [](const fs::path&) { return std::make_unique<PreferencesWriter>(); }},
    {"BankingAccount", [](const fs::path&) { return std::make_unique<AccountWriter>(); }},
};

class SaveWriteFaultTests : public testing::TestWithParam<std::tuple<WriterCase, WriteStep>> {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Reset();
        fs::remove_all(BankingProfiles::Root());
    }
    void TearDown() override { SaveServices::Reset(); }

    test::TempDir _scratch;
};

TEST_P(SaveWriteFaultTests, AFailedWriteLeavesNoTemporaryFileAndTheLastGoodFile) {
    const auto& [writerCase, step] = GetParam();
    const std::unique_ptr<Writer> writer = writerCase.open(_scratch.Path());
    const std::string good = Bytes(writer->File());
    ASSERT_NE(good, "<missing>");
    {
        const test::ScopedWriteFault fault(step, ENOSPC);
        EXPECT_FALSE(writer->WriteChange());
    }
    EXPECT_FALSE(fs::exists(writer->Temporary()));
    EXPECT_EQ(Bytes(writer->File()), good);

    EXPECT_TRUE(writer->WriteChange()) << "nothing the failed write left may stand in the way";
    EXPECT_NE(Bytes(writer->File()), good);
    EXPECT_FALSE(fs::exists(writer->Temporary()));
}

void PrintTo(const WriterCase& writer, std::ostream* os) {
    *os << writer.name;
}

std::string CaseName(const testing::TestParamInfo<std::tuple<WriterCase, WriteStep>>& info) {
    return std::string(std::get<0>(info.param).name) + "At" + engine::File::StepName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EachWriterAndStep, SaveWriteFaultTests,
                         testing::Combine(testing::ValuesIn(Writers),
                                          testing::Values(WriteStep::Open, WriteStep::Write, WriteStep::Flush,
                                                          WriteStep::Rename)),
                         CaseName);

} // namespace
} // namespace velmora
