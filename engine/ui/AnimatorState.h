#pragma once

#include "engine/ui/AnimationCurve.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One state of an Animator: how long one pass lasts, whether it repeats, and the curves it
// plays over its normalised time. The scale curve multiplies the object's scale as it was when
// the animator woke; the alpha curve sets the alpha of a CanvasGroup on the object.
struct AnimatorState {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::optional<AnimationCurve> scale;
    std::optional<AnimationCurve> alpha;

    // Holds the object as it is.
    static AnimatorState Still(std::string name) { return AnimatorState{std::move(name), 1.0f, true, {}, {}}; }

    // Swells by `amount` (0.1 is 10 %) and back, over and over.
    static AnimatorState Pulse(std::string name, float length, float amount) {
        AnimationCurve curve{{{0.0f, 1.0f}, {0.5f, 1.0f + amount}, {1.0f, 1.0f}}};
        return AnimatorState{std::move(name), length, true, curve, {}};
    }

    // Grows from nothing past full size and settles, fading in, once.
    static AnimatorState Pop(std::string name, float length, float overshoot = 0.2f) {
        AnimationCurve scale{{{0.0f, 0.0f}, {0.6f, 1.0f + overshoot}, {1.0f, 1.0f}}};
        AnimationCurve alpha{{{0.0f, 0.0f}, {0.3f, 1.0f}, {1.0f, 1.0f}}};
        return AnimatorState{std::move(name), length, false, scale, alpha};
    }
};

// A move from one state to another: when the boolean parameter has the given value (no parameter:
// always), and, with atEnd, only once the state has played one whole pass.
struct AnimatorTransition {
    // Empty: from any state but the target.
    std::string from;
    std::string to;
    std::string parameter;
    bool value = true;
    bool atEnd = false;
};

struct AnimatorStateInfo {
    std::string name;
    float length = 0.0f;
    // Passes played: 0.5 halfway through the first, 1 at its end, and on from there (also for a
    // state that does not repeat, which holds its last pose).
    float normalizedTime = 0.0f;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

}  // namespace engine
