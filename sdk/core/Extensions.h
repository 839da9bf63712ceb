#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TypeRegistry.h"

namespace Tarvix {

// Small utilities shared by the SDK.
class Extensions {
public:
    Extensions() = delete;

    // Adds the pair when the key is absent; otherwise keeps the entry and warns with the value
    // that was not added. True when the pair was added.
    template <typename Map, typename Key, typename Value>
    static bool TryAdd(Map& dictionary, Key&& key, Value&& value) {
        // try_emplace leaves its arguments alone when the key is there, so the warning can show them.
        if (dictionary.try_emplace(std::forward<Key>(key), std::forward<Value>(value)).second) {
            return true;
        }
        TKLogger::LogWarning("Extensions", [&] {
            std::ostringstream text;
            text << "key:" << key << " already exist with the value:" << value << ", not adding";
            return text.str();
        });
        return false;
    }

    // "0" for an absent or empty text, one that is not a number, or a number of 0 or less;
    // otherwise the text unchanged. Numbers use "." as the decimal separator, as the platform
    // writes them.
    static std::string ZeroIfEmptyOrNull(const std::optional<std::string>& zotBalanceString);

    // Main thread. Checks `condition` now and then every `delayBetweenEachAttempt` ms, at most
    // `maxAttempCount` more times, and runs `action` at the first check that holds or after the
    // last one, whichever comes first. Returns at once unless the condition already holds; the
    // waits run on the main-thread dispatcher, in frame time. An error of the condition or the
    // action ends the wait and is logged as an error of the main thread.
    static void StartTimeOut(int maxAttempCount, int delayBetweenEachAttempt, std::function<bool()> condition,
                             std::function<void()> action);

    // 1970-01-01 00:00:00 UTC plus `timestamp` milliseconds, held within the years 1824 to 2116.
    static std::chrono::system_clock::time_point ToDateTime(std::int64_t timestamp);
    // "YYYY-MM-DD hh:mm:ss" in UTC, as log lines print a date-time.
    static std::string ToUtcText(std::chrono::system_clock::time_point dateTime);

    // A new instance of every class registered for T, in registration order, except the listed ones.
    template <typename T>
    static std::vector<std::unique_ptr<T>> CreateInstancesOfType(const std::vector<std::type_index>& exceptTypes = {}) {
        std::vector<std::unique_ptr<T>> instances;
        for (const auto& entry : TypeRegistry<T>::Entries()) {
            if (std::find(exceptTypes.begin(), exceptTypes.end(), entry.type) == exceptTypes.end()) {
                instances.push_back(entry.create());
            }
        }
        return instances;
    }

    // Every component implementing T in the active scene, then in the persistent scene,
    // inactive objects included, each root's subtree depth-first.
    template <typename T>
    static std::vector<T*> GetAllInstancesOfMono() {
        return engine::SceneManager::FindComponents<T>();
    }

    // Every component implementing T below the parent's direct children, inactive ones included;
    // the parent's own components are left out.
    template <typename T>
    static std::vector<T*> GetAllInstancesOfMono(const engine::Transform& parentTransform) {
        std::vector<T*> found;
        const engine::GameObject& parent = *parentTransform.GetGameObject();
        for (int index = 0; index < parent.ChildCount(); ++index) {
            auto below = parent.GetChild(index)->GetComponentsInChildren<T>(true);
            found.insert(found.end(), below.begin(), below.end());
        }
        return found;
    }
};

}  // namespace Tarvix
