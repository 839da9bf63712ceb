#pragma once

#include <memory>
#include <optional>

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace Tarvix {

// The player's profile picture on its own object's image: the selected NFT's picture, the default
// picture once the wallet disconnects. Main thread.
class ProfilePictureBehaviour : public engine::ComponentOf<ProfilePictureBehaviour> {
public:
    void SetDefaultProfilePicture(std::optional<engine::Sprite> picture) { _defaultProfilePicture = std::move(picture); }

protected:
    void Awake() override;

private:
    void ShowTexture(const std::shared_ptr<engine::Texture>& texture);
    void ShowPicture(std::optional<engine::Sprite> picture);

    std::optional<engine::Sprite> _defaultProfilePicture;
};

}  // namespace Tarvix
