/*
 * Defines the one click event that all instances of this button share.
 */
#include "sdk/wallet/views/DisconnectWalletBehaviour.h"

namespace Tarvix {

engine::Event<> DisconnectWalletBehaviour::DisconnectWalletClicked;

}  // namespace Tarvix
