#pragma once

#include "engine/core/ComponentOf.h"

namespace game {

// Keeps the social network's app-event tracking on: activates it when its object starts and
// whenever the app comes back to the foreground, initialising that SDK first if needed.
class FB_Analytics : public engine::ComponentOf<FB_Analytics> {
public:
    static constexpr const char* INIT_FAILED = "Failed to Initialize the Facebook SDK";

    // The standard "level achieved" app event.
    static void LevelAchieved(int toLevel);

protected:
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    static void Activate();
};

}  // namespace game
