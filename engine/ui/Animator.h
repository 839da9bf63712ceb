#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Vector3.h"
#include "engine/ui/AnimatorState.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A small state machine over boolean parameters (the game sets "Active"). Each frame the current
// state advances by the game frame time, then the first transition that applies moves to its
// target, which starts from 0, and the state's curves are applied. The first state added is the
// one the animator starts in.
class Animator : public ComponentOf<Animator> {
public:
    // Throws std::invalid_argument for an empty name, a length at or below 0 or a name used before.
    void AddState(AnimatorState state);
    // Throws std::invalid_argument when either end names no state.
    void AddTransition(AnimatorTransition transition);

    // An unknown parameter is created.
    void SetBool(std::string_view name, bool value);
    // False for a parameter never set.
    bool GetBool(std::string_view name) const;

    // Starts the named state from its beginning; throws std::invalid_argument for an unknown name.
    void Play(std::string_view name);
    // An empty info (no name, length 0) while the animator has no state.
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;

protected:
    void Awake() override;
    void Update() override;

private:
    const AnimatorState* FindState(std::string_view name) const;
    void Enter(std::size_t index);
    void TakeTransition();
    void Apply() const;

    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::map<std::string, bool, std::less<>> _parameters;
    std::size_t _current = 0;
    float _elapsed = 0.0f;
    Vector3 _baseScale = Vector3::One();
};

}  // namespace engine
