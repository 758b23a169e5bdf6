#include "run/LevelCatalog.h"

#include "engine/resources/Resources.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace velmora {

namespace {

using LevelList = std::vector<std::shared_ptr<const LevelDefinition>>;

std::optional<LevelList> &Cache() {
  static std::optional<LevelList> levels;
  return levels;
}

const LevelList &Levels() {
  std::optional<LevelList> &cache = Cache();
  if (!cache) {
    LevelList levels;
    for (std::shared_ptr<LevelDefinition> &level :
         engine::Resources::LoadAll<LevelDefinition>("Levels")) {
      levels.push_back(std::move(level));
    }
    std::stable_sort(
        levels.begin(), levels.end(), [](const auto &a, const auto &b) {
          return a->order != b->order ? a->order < b->order : a->id < b->id;
        });
    cache = std::move(levels);
  }
  return *cache;
}

} // namespace

std::span<const std::shared_ptr<const LevelDefinition>> LevelCatalog::All() {
  return Levels();
}

std::shared_ptr<const LevelDefinition> LevelCatalog::Get(std::string_view id) {
  for (const auto &level : Levels()) {
    if (level->id == id) {
      return level;
    }
  }
  return nullptr;
}

std::shared_ptr<const LevelDefinition> LevelCatalog::Vault() {
  return Get("vault");
}

std::shared_ptr<const LevelDefinition>
LevelCatalog::ForScene(std::string_view path) {
  for (const auto &level : Levels()) {
    if (level->scenePath == path) {
      return level;
    }
  }
  return nullptr;
}

void LevelCatalog::Reset() { Cache().reset(); }

} // namespace velmora
