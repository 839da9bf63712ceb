/*
 * Defines the static event shared by all instances of this button.
 */
#include "sdk/wallet/views/OpenKelvoPanelUncollapsed.h"

namespace Tarvix {

engine::Event<> OpenKelvoPanelUncollapsed::OpenKelvoPanelUncollapsedClicked;

}  // namespace Tarvix
