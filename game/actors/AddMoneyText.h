#pragma once

#include "engine/core/ComponentOf.h"

namespace game {

// A floating money label ("+1", a fare): stays while its animator plays and is removed half a
// second after.
class AddMoneyText : public engine::ComponentOf<AddMoneyText> {
public:
    static constexpr float LINGER_SECONDS = 0.5f;

protected:
    void Update() override;

private:
    bool _leaving = false;
};

}  // namespace game
