#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace game {

// What the game last stored under each of its keys, so a save writes only the values that changed
// since the one before. The writes go to the preferences, inside the caller's batch; Settle then
// keeps them as stored when the batch was kept, or drops them when it was not, so a failed save
// is written again in full by the next one. Main thread.
class StoredValues {
public:
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    void Settle(bool kept);
    // For keys written past this record: the next save writes every value again.
    void Forget();

private:
    using Value = std::variant<int, float, std::string>;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    bool Unchanged(std::string_view key, const Value& value) const;
    void Written(std::string_view key, Value value);

    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> _stored;
    std::vector<std::pair<std::string, Value>> _pending;
};

}  // namespace game
