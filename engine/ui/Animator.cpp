/*
 * Plays scale and alpha curves on one object through a set of named states. Each Update adds the
 * frame time to _elapsed, lets TakeTransition test the transitions against the parameters, and
 * then has Apply sample the curves, so a state entered this frame already shows its first pose.
 * Play and TakeTransition both change state through Enter, which restarts the clock. States must
 * be added before the transitions that name them.
 */
#include "engine/ui/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

void Animator::AddState(AnimatorState state) {
    // Written as a negation so that a NaN length is refused too; Apply and
    // GetCurrentAnimatorStateInfo divide by the length.
    if (state.name.empty() || !(state.length > 0.0f)) {
        throw std::invalid_argument("an animator state needs a name and a length above 0");
    }
    if (FindState(state.name) != nullptr) {
        throw std::invalid_argument("animator state '" + state.name + "' is already there");
    }
    _states.push_back(std::move(state));
}

void Animator::AddTransition(AnimatorTransition transition) {
    if ((!transition.from.empty() && FindState(transition.from) == nullptr) || FindState(transition.to) == nullptr) {
        throw std::invalid_argument("animator transition '" + transition.from + "' -> '" + transition.to +
                                    "' names an unknown state");
    }
    _transitions.push_back(std::move(transition));
}

void Animator::SetBool(std::string_view name, bool value) {
    const auto found = _parameters.find(name);
    if (found != _parameters.end()) {
        found->second = value;
    } else {
        _parameters.emplace(std::string(name), value);
    }
}

bool Animator::GetBool(std::string_view name) const {
    const auto found = _parameters.find(name);
    return found != _parameters.end() && found->second;
}

void Animator::Play(std::string_view name) {
    const auto found = std::find_if(_states.begin(), _states.end(), [name](const auto& s) { return s.name == name; });
    if (found == _states.end()) {
        throw std::invalid_argument("animator has no state '" + std::string(name) + "'");
    }
    Enter(static_cast<std::size_t>(found - _states.begin()));
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    if (_states.empty()) {
        return {};
    }
    const AnimatorState& state = _states[_current];
    return AnimatorStateInfo{state.name, state.length, _elapsed / state.length, state.loop};
}

void Animator::Awake() { _baseScale = GetTransform()->LocalScale(); }

void Animator::Update() {
    if (_states.empty()) {
        return;
    }
    _elapsed += Time::DeltaTime();
    TakeTransition();
    Apply();
}

const AnimatorState* Animator::FindState(std::string_view name) const {
    const auto found = std::find_if(_states.begin(), _states.end(), [name](const auto& s) { return s.name == name; });
    return found == _states.end() ? nullptr : &*found;
}

void Animator::Enter(std::size_t index) {
    // A state that leaves the scale alone starts from the object's own size.
    if (!_states.empty() && _states[_current].scale && !_states[index].scale) {
        GetTransform()->SetLocalScale(_baseScale);
    }
    // Set only after the test above, which still needs the state being left.
    _current = index;
    _elapsed = 0.0f;
}

void Animator::TakeTransition() {
    const AnimatorState& current = _states[_current];
    for (const AnimatorTransition& transition : _transitions) {
        // An empty from leaves out the target itself; otherwise a condition that stays true would
        // restart the target every frame.
        const bool fromHere = transition.from.empty() ? transition.to != current.name : transition.from == current.name;
        const bool conditionHolds = transition.parameter.empty() || GetBool(transition.parameter) == transition.value;
        // _elapsed is not wrapped for a looping state, so this stays true from the end of its
        // first pass on.
        const bool timeHolds = !transition.atEnd || _elapsed >= current.length;
        if (fromHere && conditionHolds && timeHolds) {
            Play(transition.to);
            return;
        }
    }
}

void Animator::Apply() const {
    const AnimatorState& state = _states[_current];
    const float passes = _elapsed / state.length;
    // At 2.25 passes a looping state samples its curves at 0.25, while one that plays once stays
    // at 1.
    const float t = state.loop ? passes - std::floor(passes) : std::min(passes, 1.0f);
    if (state.scale) {
        const float factor = state.scale->Evaluate(t);
        // Scales from _baseScale and not from the present scale, so the factor does not build up
        // from frame to frame; z is left alone.
        GetTransform()->SetLocalScale(Vector3{_baseScale.x * factor, _baseScale.y * factor, _baseScale.z});
    }
    if (state.alpha) {
        if (auto* group = GetGameObject()->GetComponent<CanvasGroup>()) {
            group->SetAlpha(state.alpha->Evaluate(t));
        }
    }
}

}  // namespace engine
