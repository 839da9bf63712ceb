#pragma once

#include <string>

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"

namespace Tarvix {

// The selected NFT's token balance in the text on its own object: the current selection's at
// creation, each newly selected NFT's, and the balance each level reward reports. A disconnection
// leaves the last balance shown. Main thread.
class NftBalanceBehaviour : public engine::ComponentOf<NftBalanceBehaviour> {
protected:
    void Awake() override;

private:
    void UpdateNftZOTBalance(const std::string& balance);
};

}  // namespace Tarvix
