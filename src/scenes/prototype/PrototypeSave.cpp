#include "scenes/prototype/PrototypeSave.h"

#include "run/GameProgressManager.h"

#include "engine/io/File.h"
#include "engine/io/Json.h"

#include <stdexcept>
#include <system_error>

namespace velmora {

bool PrototypeSave::IsAcceptable() const {
    if (version != CurrentVersion || !progress) {
        return false;
    }
    const GameSaveData& run = *progress;
    const std::int64_t carriedAndBanked = std::int64_t{run.carriedCoins} + run.money;
    return run.collectedCoins >= 0 && run.collectedCoins <= VaultCoins && run.carriedCoins >= 0 && run.money >= 0 &&
           run.collectedCoins >= carriedAndBanked && GameProgressManager::ValidFinalCoin(run);
}

std::int32_t PrototypeSave::ExpectedPileCoins() const {
    return progress ? VaultCoins - GameProgressManager::PodiumCoinsInSave(*progress) - progress->collectedCoins
                    : VaultCoins;
}

std::string PrototypeSave::ToJson() const {
    engine::Json document = engine::Json::object();
    document["version"] = version;
    document["progress"] = progress ? engine::JsonFields::Write(*progress) : engine::Json();
    document["coins"] = coins;
    engine::Json flags = engine::Json::array();
    for (const bool flag : discovered) {
        flags.push_back(flag);
    }
    document["discovered"] = std::move(flags);
    return engine::JsonFields::Dump(document);
}

std::optional<PrototypeSave> PrototypeSave::Parse(std::string_view text) {
    const std::optional<engine::Json> document = engine::JsonFields::ParseObject(text);
    if (!document) {
        return std::nullopt;
    }
    PrototypeSave save;
    engine::JsonFields::ReadMember(*document, "version", save.version);
    engine::JsonFields::ReadMember(*document, "coins", save.coins);
    if (const auto found = document->find("progress"); found != document->end() && found->is_object()) {
        engine::JsonFields::Read(*found, save.progress.emplace());
    }
    if (const auto found = document->find("discovered"); found != document->end() && found->is_array()) {
        for (std::size_t floor = 0; floor < save.discovered.size() && floor < found->size(); ++floor) {
            engine::JsonFields::Read((*found)[floor], save.discovered[floor]);
        }
    }
    return save;
}

std::filesystem::path PrototypeSave::TemporaryPath(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    return temp;
}

void PrototypeSave::Write(const std::filesystem::path& path) const {
    std::filesystem::path backup = path;
    backup += ".bak";
    if (!engine::File::ReplaceWithText(TemporaryPath(path), path, backup, ToJson())) {
        throw std::runtime_error("The prototype save could not replace " + path.string());
    }
}

} // namespace velmora
