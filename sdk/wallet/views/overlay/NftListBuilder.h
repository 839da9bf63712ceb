#pragma once

namespace engine {
class Transform;
}

namespace Tarvix {

class NftImagesView;

// Builds the panel's NFT list, hidden until the player chooses an NFT: a title, the way back,
// the scrolling gallery with its item template and the notice shown when the list is cut short.
// Returns the gallery, which sits on the list's screen object.
class NftListBuilder {
public:
    NftListBuilder() = delete;

    static NftImagesView* Build(engine::Transform* panel);
};

}  // namespace Tarvix
