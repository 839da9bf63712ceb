/*
 * Defines the one click event that all instances of this button share.
 */
#include "sdk/wallet/views/CollapseBehaviour.h"

namespace Tarvix {

engine::Event<> CollapseBehaviour::CollapseClicked;

}  // namespace Tarvix
