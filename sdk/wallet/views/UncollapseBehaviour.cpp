/*
 * Defines the static event that all uncollapse buttons share, so one subscription hears them all.
 */
#include "sdk/wallet/views/UncollapseBehaviour.h"

namespace Tarvix {

engine::Event<> UncollapseBehaviour::UncollapseClicked;

}  // namespace Tarvix
