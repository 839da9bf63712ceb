/*
 * Gives a line, or the port with its buses, a two-second burst of speed when its arrow is tapped.
 * The tap method raises the speed, sets a boosted flag and starts a routine that waits, takes the
 * raise back and clears the flag. While the flag is set further taps start no new burst, though
 * they still count for the tutorial and shake the camera. BaseLineSpeed and BasePortSpeed use the
 * same flags to give the speed without the running burst.
 */
#include "game/controller/Controller.h"

#include "game/actors/CameraShake.h"
#include "game/controller/ViewEdits.h"

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace game {

namespace {

constexpr double BURST_SECONDS = 2.0;
constexpr float LINE_BURST_SPEED = 3.0f;
// Taps on the port's and the first line's speed buttons that finish the first two tutorial steps.
constexpr int PORT_TUTORIAL_TAPS = 28;
constexpr int LINE_TUTORIAL_TAPS = 8;

engine::Animator* AnimatorOf(engine::Image* image) {
    return image != nullptr ? image->GetGameObject()->GetComponent<engine::Animator>() : nullptr;
}

}  // namespace

void Controller::LineFaster(int line) {
    if (!IsOpen(line)) {
        return;
    }
    LineState& state = _lines[line];
    // The counter rises only while its step is active, and the step ends when it passes 8, so
    // counting from zero takes nine taps.
    if (line == 0 && tutorial && tutStep == 1 && ++tut[1] > LINE_TUTORIAL_TAPS) {
        RemoveTutorPointer(1);
        tutStep = 2;
    }
    if (vibrate) {
        CameraShake::Pulse();
    }
    if (state.speedBoosted) {
        return;
    }
    state.speedBoosted = true;
    state.speed += LINE_BURST_SPEED;
    StartRoutine(LineBurst(line));
}

engine::Routine Controller::LineBurst(int line) {
    // The reference is used again after the wait, so the element of _lines must stay in place
    // during a burst.
    LineState& state = _lines[line];
    engine::Image* arrow = lineViews[line].lineArrowSpeed;
    const bool young = state.level < 2;
    ViewEdits::SetSprite(arrow, sprites.arrowRoadSp[young ? 1 : 3]);
    ViewEdits::SetActiveFlag(AnimatorOf(arrow), true);
    if (prefabs.starParticle != nullptr && arrow != nullptr) {
        engine::Object::Instantiate(*prefabs.starParticle, arrow->GetTransform());
    }
    co_await engine::WaitForSeconds(BURST_SECONDS);
    ViewEdits::SetActiveFlag(AnimatorOf(arrow), false);
    // Subtracting the raise, rather than restoring a remembered speed, keeps a change made during
    // the burst: 2 becomes 5, and if it grows to 5.5 it ends at 2.5. The result is not let below
    // 1.
    state.speed = std::max(state.speed - LINE_BURST_SPEED, 1.0f);
    state.speedBoosted = false;
    // The level is read again because it may have changed during the wait; entries 0 and 2 are the
    // resting arrows, 1 and 3 the burst ones.
    ViewEdits::SetSprite(arrow, sprites.arrowRoadSp[state.level < 2 ? 0 : 2]);
}

void Controller::PortFaster() {
    if (tutorial && tutStep == 0 && ++tut[0] > PORT_TUTORIAL_TAPS) {
        RemoveTutorPointer(0);
        tutStep = 1;
    }
    if (vibrate) {
        CameraShake::Pulse();
    }
    if (_portBoosted) {
        return;
    }
    _portBoosted = true;
    // PortBurst halves both speeds again, so these two lines and its two must stay matched.
    portSpeed *= 2.0f;
    busSpeed *= 2.0f;
    StartRoutine(PortBurst());
}

float Controller::BaseLineSpeed(int line) const {
    const LineState& state = _lines[line];
    // Uses the same formula as the end of LineBurst, so a boosted speed of 3.5 gives 1, not 0.5.
    return state.speedBoosted ? std::max(state.speed - LINE_BURST_SPEED, 1.0f) : state.speed;
}

float Controller::BasePortSpeed() const { return _portBoosted ? portSpeed * 0.5f : portSpeed; }

engine::Routine Controller::PortBurst() {
    ViewEdits::SetSprite(views.portSpeedBtn, sprites.arrowRoadSp[1]);
    ViewEdits::SetActiveFlag(AnimatorOf(views.portSpeedBtn), true);
    co_await engine::WaitForSeconds(BURST_SECONDS);
    portSpeed *= 0.5f;
    busSpeed *= 0.5f;
    _portBoosted = false;
    ViewEdits::SetActiveFlag(AnimatorOf(views.portSpeedBtn), false);
    ViewEdits::SetSprite(views.portSpeedBtn, sprites.arrowRoadSp[0]);
}

}  // namespace game
