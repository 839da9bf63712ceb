/*
 * Defines the one click event that all instances of this button share.
 */
#include "sdk/wallet/views/CloseNftPanelBehaviour.h"

namespace Tarvix {

engine::Event<> CloseNftPanelBehaviour::CloseNftPanelClicked;

}  // namespace Tarvix
