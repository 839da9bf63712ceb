#pragma once

#include <vector>

namespace engine {

// A value over a state's normalised time 0..1, straight between keys and held beyond the ends.
struct AnimationCurve {
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };

    // Keys in increasing time.
    std::vector<Key> keys;

    float Evaluate(float time) const {
        if (keys.empty()) {
            return 0.0f;
        }
        if (time <= keys.front().time) {
            return keys.front().value;
        }
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (time <= keys[i].time) {
                const Key& from = keys[i - 1];
                const Key& to = keys[i];
                const float span = to.time - from.time;
                const float t = span > 0.0f ? (time - from.time) / span : 1.0f;
                return from.value + (to.value - from.value) * t;
            }
        }
        return keys.back().value;
    }
};

}  // namespace engine
