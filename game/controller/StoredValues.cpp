/*
 * Filters preference writes against the values last confirmed. Each setter looks its key up in
 * _stored and, on a difference, writes the preference and notes the value in _pending. Nothing
 * reaches _stored until Settle, so the caller must call it after each batch with the batch's
 * outcome.
 */
#include "game/controller/StoredValues.h"

#include "engine/platform/Preferences.h"

#include <bit>
#include <cstdint>

namespace game {

namespace {

// Floats compare by their bits: a NaN is written again rather than taken as unchanged.
bool Same(const std::variant<int, float, std::string>& a, const std::variant<int, float, std::string>& b) {
    if (std::holds_alternative<float>(a) && std::holds_alternative<float>(b)) {
        return std::bit_cast<std::uint32_t>(std::get<float>(a)) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    // Variants holding different types are unequal, so a key whose type changes is written.
    return a == b;
}

}  // namespace

bool StoredValues::Unchanged(std::string_view key, const Value& value) const {
    const auto found = _stored.find(key);
    // A key with no record counts as changed, which is why Forget brings every write back.
    return found != _stored.end() && Same(found->second, value);
}

void StoredValues::Written(std::string_view key, Value value) { _pending.emplace_back(std::string(key), std::move(value)); }

void StoredValues::SetInt(std::string_view key, int value) {
    if (!Unchanged(key, value)) {
        engine::Preferences::SetInt(key, value);
        Written(key, value);
    }
}

void StoredValues::SetFloat(std::string_view key, float value) {
    if (!Unchanged(key, value)) {
        engine::Preferences::SetFloat(key, value);
        Written(key, value);
    }
}

void StoredValues::SetString(std::string_view key, std::string_view value) {
    if (!Unchanged(key, std::string(value))) {
        engine::Preferences::SetString(key, value);
        Written(key, std::string(value));
    }
}

void StoredValues::Settle(bool kept) {
    if (kept) {
        for (auto& [key, value] : _pending) {
            // Entries are applied in the order written, so the last write to a key wins.
            _stored.insert_or_assign(std::move(key), std::move(value));
        }
    }
    _pending.clear();
}

void StoredValues::Forget() {
    _stored.clear();
    _pending.clear();
}

}  // namespace game
