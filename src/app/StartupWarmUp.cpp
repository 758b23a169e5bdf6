#include "app/StartupWarmUp.h"

#include "presentation/audio/SoundAssets.h"
#include "progression/LegacySkillCatalog.h"
#include "progression/SkillCatalog.h"
#include "progression/V11SkillCatalog.h"
#include "screens/menu/MenuCoinLayout.h"

namespace velmora {

StartupWarmUp::StartupWarmUp()
    : _catalogs([] {
          // Each catalog is built once, on first use, whichever thread comes first; the other waits for it.
          SkillCatalog::All();
          V11SkillCatalog::All();
          LegacySkillCatalog::All();
      }) {
    SoundAssets::SynthesiseMusic();
    MenuCoinLayout::PlaceOnWorker();
}

StartupWarmUp::~StartupWarmUp() {
    _catalogs.join();
}

} // namespace velmora
