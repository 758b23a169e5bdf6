#pragma once

// The recipes of the game's clips: each call synthesises one clip, the same every time.

#include <memory>

namespace engine {
class AudioClip;
}

namespace velmora::synth {

using Clip = std::shared_ptr<engine::AudioClip>;

/// Coins shuffled underfoot.
Clip CoinFootstep();
/// A bright two-coin clink.
Clip CoinPickedUp();
/// A latch and a ring.
Clip CoinEquip();
/// A low two-tone buzz.
Clip ErrorBuzz();

/// A cascade of clinks.
Clip CoinBurst();
/// A rumble under clinks.
Clip DroppingCoinPile();
/// A register's chime.
Clip ShopBuy();
/// The vacuum's motor spinning up, its drone (a loop), and its spin-down.
Clip VacuumStart();
Clip VacuumActive();
Clip VacuumEnd();
/// The magnet's hum (a loop).
Clip MagnetHum();
/// A rising three-note chime.
Clip Notification();
/// Electric zaps, footsteps on stone and the clack of magnetic shoes; `variant` from 0 (three, three and four).
Clip LightningZap(int variant);
Clip StoneFootstep(int variant);
Clip MagneticShoe(int variant);

/// The three calm music tracks: a lantern-lit hall in D major, copper dust in A minor, a quiet shaft in F major.
Clip LanternHall();
Clip CopperDust();
Clip QuietShaft();

} // namespace velmora::synth
