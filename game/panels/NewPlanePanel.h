#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Routine.h"

namespace game {

// The panel that presents a newly opened line's plane: it hides itself a few seconds after it
// is shown and lets go of the plane it showed.
class NewPlanePanel : public engine::ComponentOf<NewPlanePanel> {
public:
    static constexpr double SHOWN_SECONDS = 3.0;
    static constexpr double BOOM_SHOWN_SECONDS = 4.0;

    bool boom = false;

protected:
    void OnEnable() override;

private:
    engine::Routine HideLater();
};

}  // namespace game
