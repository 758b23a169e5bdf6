#pragma once

#include "progression/VaultCatalogContent.h"
#include "progression/VaultVersion.h"

namespace velmora {

/// Runs the build pipeline of one vault catalog version and returns its finished content. v1.2 and v1.1: base
/// nodes, milestone expansion, signature tree, chute chain, balance pass. v1.0: base nodes with its three chute
/// tracks, milestone expansion, signature tree. The catalogs call it once, at first use; each call builds anew.
VaultCatalogContent BuildVaultCatalog(VaultVersion version);

} // namespace velmora
