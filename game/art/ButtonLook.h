#pragma once

namespace game {

// How a line's buttons look: an upgrade button greyed while its price is out of reach and
// bright once it can be paid, the green unlock button and the orange-red prestige reset.
enum class ButtonLook { CannotAfford, Affordable, Unlock, Reset };

}  // namespace game
