#pragma once

#include "run/LevelDefinition.h"

#include <memory>
#include <span>
#include <string_view>

namespace velmora {

/// The level assets: every `LevelDefinition` resource under "Levels", ordered
/// by `order`, then by `id` (ordinal). Built at its first use after start-up
/// and kept until `Reset`.
class LevelCatalog {
public:
  /// Every level, in catalog order.
  static std::span<const std::shared_ptr<const LevelDefinition>> All();
  /// The first level with `id`, or null.
  static std::shared_ptr<const LevelDefinition> Get(std::string_view id);
  /// The level "vault", or null when no such asset exists.
  static std::shared_ptr<const LevelDefinition> Vault();
  /// The first level whose `scenePath` equals `path`, or null.
  static std::shared_ptr<const LevelDefinition> ForScene(std::string_view path);
  /// Drops the cached list; a start-up hook that runs before anything else.
  static void Reset();
};

} // namespace velmora
