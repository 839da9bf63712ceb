/*
 * Forwards app activation and reached levels to the social SDK: start and regained focus both run
 * Activate, which activates at once if the SDK is ready and otherwise initialises it first.
 */
#include "game/analytics/FB_Analytics.h"

#include "services/social/SocialAppEvents.h"

#include "engine/platform/Log.h"

namespace game {

using services::SocialAppEvents;

void FB_Analytics::Activate() {
    if (SocialAppEvents::IsInitialized()) {
        SocialAppEvents::ActivateApp();
        return;
    }
    // Activation has to wait for this callback's success flag.
    SocialAppEvents::Init([](bool initialized) {
        if (initialized) {
            SocialAppEvents::ActivateApp();
        } else {
            engine::Log::Warning(INIT_FAILED);
        }
    });
}

void FB_Analytics::Start() { Activate(); }

void FB_Analytics::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        Activate();
    }
}

void FB_Analytics::LevelAchieved(int toLevel) {
    SocialAppEvents::LogAppEvent(SocialAppEvents::LevelAchievedEvent, {{SocialAppEvents::LevelParameter, std::int64_t{toLevel}}});
}

}  // namespace game
