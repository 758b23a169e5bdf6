#include "run/BankingProfiles.h"

#include "run/BankingCloudSync.h"
#include "run/SaveFileText.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/PlayerPrefs.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <system_error>

namespace velmora {

namespace {

constexpr std::string_view AccountFile = "banking-account.txt";
constexpr std::string_view ClaimFile = "lifetime-coins.claim";
constexpr std::string_view RecoveryFolder = "banking-recovery";

// The account bound in this process, per banking root.
std::map<std::string, std::string>& BoundAccounts() {
    static std::map<std::string, std::string> accounts;
    return accounts;
}

std::string RootKey(const std::filesystem::path& root) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(root, error);
    return (error ? root : full).lexically_normal().string();
}

std::string Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::optional<std::string> TrimmedFile(const std::filesystem::path& path) {
    const std::optional<std::string> text = SaveFileText::Read(path);
    return text ? std::optional<std::string>(Trimmed(*text)) : std::nullopt;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// One recovery copy name: owner (or "guest") + "-" + device + ".json", with an optional ".bak".
bool IsRecoveryCopyOf(const std::string& name, const std::string& prefix) {
    std::string_view rest(name);
    if (!rest.starts_with(prefix)) {
        return false;
    }
    rest.remove_prefix(prefix.size());
    if (rest.ends_with(".bak")) {
        rest.remove_suffix(4);
    }
    if (!rest.ends_with(".json")) {
        return false;
    }
    rest.remove_suffix(5);
    return BankingCloudSync::IsDeviceId(rest);
}

struct RecoveryScan {
    bool history = false;
    bool readable = false;
    bool future = false;
};

RecoveryScan MergeRecoveryCopies(LifetimeCoinStats& stats, const std::filesystem::path& folder,
                                 const std::string& prefix) {
    RecoveryScan scan;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return scan;
    }
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        engine::Log::Warning("Banking recovery copies are temporarily unavailable: " + error.message());
        return scan;
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        if (!IsRecoveryCopyOf(entry.path().filename().string(), prefix)) {
            continue;
        }
        const std::optional<std::string> text = SaveFileText::Read(entry.path());
        if (!text) {
            scan.history = true;
            engine::Log::Warning("Banking recovery copy will be read again: " + entry.path().string() +
                                 " could not be read");
            continue;
        }
        // A copy that merges is sound and of this game's version; only one that does not is read again, to tell a
        // damaged one from a newer one.
        const bool merged = stats.MergeSnapshot(*text);
        bool future = false;
        if (!merged && !LifetimeCoinStats::ValidSnapshot(*text, stats.OwnerId(), future) &&
            SaveFileText::KeepAside(entry.path(), "A banking recovery copy",
                                    LifetimeCoinStats::SnapshotProblem(*text, stats.OwnerId()).value_or(""))
                .has_value()) {
            // A damaged copy holds no rows to wait for: it is kept aside and the ledger goes on without it.
            continue;
        }
        scan.history = true;
        scan.future = scan.future || future;
        scan.readable = merged || scan.readable;
    }
    return scan;
}

// Creates the claim with its whole text in one step: written and flushed under a private name, then linked into
// place, which fails when a claim already exists. A failed write therefore never leaves an empty claim behind.
void CreateClaim(const std::filesystem::path& claim, const std::string& owner) {
    const std::filesystem::path temp = SaveFileText::WithSuffix(claim, ".writing");
    std::error_code error;
    std::filesystem::remove(temp, error);
    if (!engine::File::WriteAllText(temp, owner)) {
        std::filesystem::remove(temp, error);
        return;
    }
    std::filesystem::create_hard_link(temp, claim, error);
    if (error && error != std::errc::file_exists) {
        engine::Log::Warning("Guest banking history could not be claimed: " + error.message());
    }
    std::filesystem::remove(temp, error);
}

} // namespace

std::filesystem::path BankingProfiles::Root() {
    return engine::Application::PersistentDataPath();
}

std::string BankingProfiles::CurrentOwnerId() {
    const std::filesystem::path root = Root();
    const auto& bound = BoundAccounts();
    if (const auto found = bound.find(RootKey(root)); found != bound.end() && ValidOwner(found->second)) {
        return found->second;
    }
    const std::optional<std::string> stored = TrimmedFile(root / AccountFile);
    return stored && ValidOwner(*stored) ? *stored : std::string();
}

bool BankingProfiles::ValidOwner(std::string_view owner) {
    std::uint64_t value = 0;
    const bool digits =
        !owner.empty() && std::all_of(owner.begin(), owner.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        return false;
    }
    const auto [end, error] = std::from_chars(owner.data(), owner.data() + owner.size(), value);
    return error == std::errc() && end == owner.data() + owner.size() && value != 0;
}

std::filesystem::path BankingProfiles::PathForOwner(const std::filesystem::path& root, std::string_view owner) {
    return root / (ValidOwner(owner) ? "lifetime-coins-" + std::string(owner) + ".json" : "lifetime-coins.json");
}

std::unique_ptr<LifetimeCoinStats> BankingProfiles::OpenProfile(const std::filesystem::path& root,
                                                                const std::string& owner, const std::string& device) {
    if ((!owner.empty() && !ValidOwner(owner)) || !BankingCloudSync::IsDeviceId(device)) {
        throw std::invalid_argument("A banking profile needs a valid account and installation identity.");
    }
    const std::filesystem::path path = PathForOwner(root, owner);
    auto stats = std::make_unique<LifetimeCoinStats>(path, owner);
    // Asked after opening, which has moved damaged files aside: what is left is history the ledger must not lose.
    bool history = engine::File::Exists(path) || engine::File::Exists(SaveFileText::WithSuffix(path, ".bak"));
    bool readable = history && stats->Available();

    const std::string prefix = (owner.empty() ? std::string("guest") : owner) + "-";
    const std::filesystem::path folder = root / RecoveryFolder;
    const std::filesystem::path copy = folder / (prefix + device + ".json");
    // The recovery copy is opened first so that its damaged files are aside before they are counted.
    readable = stats->UseRecoveryCopy(copy) || readable;
    history = history || engine::File::Exists(copy) || engine::File::Exists(SaveFileText::WithSuffix(copy, ".bak"));

    const RecoveryScan scan = MergeRecoveryCopies(*stats, folder, prefix);
    history = history || scan.history;
    readable = readable || scan.readable;
    if (scan.future) {
        stats->RequireHistoryRecovery(true);
    } else if (history && !readable) {
        stats->RequireHistoryRecovery(false);
    }
    return stats;
}

std::unique_ptr<LifetimeCoinStats> BankingProfiles::OpenDefault() {
    const std::filesystem::path root = Root();
    return OpenProfile(root, CurrentOwnerId(), BankingCloudSync::DeviceId(root));
}

void BankingProfiles::BindAccount(std::uint64_t user) {
    if (user == 0) {
        return;
    }
    const std::string owner = std::to_string(user);
    const std::filesystem::path root = Root();
    std::error_code error;
    std::filesystem::create_directories(root, error);
    const std::filesystem::path claim = root / ClaimFile;
    if (!Exists(claim)) {
        CreateClaim(claim, owner);
    }
    if (TrimmedFile(claim) == owner) {
        const std::unique_ptr<LifetimeCoinStats> stats = OpenProfile(root, owner, BankingCloudSync::DeviceId(root));
        ImportClaimedHistory(*stats);
        stats->Flush();
    }
    const std::filesystem::path account = root / AccountFile;
    if (!engine::File::ReplaceWithText(SaveFileText::WithSuffix(account, ".tmp"), account,
                                       SaveFileText::WithSuffix(account, ".bak"), owner)) {
        engine::Log::Warning("The bound banking account could not be written to " + account.string());
    }
    BoundAccounts()[RootKey(root)] = owner;
}

void BankingProfiles::ImportClaimedHistory(LifetimeCoinStats& stats) {
    if (!ValidOwner(stats.OwnerId()) || !MayCredit("", stats.OwnerId())) {
        return;
    }
    const std::filesystem::path root = Root();
    const std::unique_ptr<LifetimeCoinStats> guest = OpenProfile(root, "", BankingCloudSync::DeviceId(root));
    if (guest->Available()) {
        stats.ImportLegacySnapshot(guest->Snapshot());
    }
}

bool BankingProfiles::MayCredit(std::string_view savedOwner, std::string_view targetOwner) {
    if (!savedOwner.empty()) {
        return savedOwner == targetOwner;
    }
    if (targetOwner.empty()) {
        return true;
    }
    return TrimmedFile(Root() / ClaimFile) == targetOwner;
}

std::string BankingProfiles::MinimumKey(std::string_view owner) {
    return "Steam." + std::to_string(StoreApplicationId) + "." + std::string(owner) + ".BankingMinimum";
}

std::int32_t BankingProfiles::MinimumScore(std::string_view owner) {
    if (!ValidOwner(owner)) {
        return -1;
    }
    return std::max(-1, engine::PlayerPrefs::GetInt(MinimumKey(owner), -1));
}

std::int64_t BankingProfiles::MinimumBanked(std::string_view owner) {
    return std::max<std::int64_t>(0, std::int64_t{MinimumScore(owner)} * 1000);
}

void BankingProfiles::RememberSteamMinimum(std::string_view owner, std::int32_t score,
                                           const std::function<void()>& flush) {
    if (score < 0 || !ValidOwner(owner)) {
        return;
    }
    if (score > MinimumScore(owner)) {
        engine::PlayerPrefs::SetInt(MinimumKey(owner), score);
    }
    if (flush) {
        flush();
    } else {
        engine::PlayerPrefs::Save();
    }
}

} // namespace velmora
