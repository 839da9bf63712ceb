/*
 * Holds one configuration value as text and reads it as a boolean by looking up its lower-cased
 * form in two word lists.
 */
#include "services/firebase/ConfigValue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace services {
namespace {

constexpr std::array<std::string_view, 6> kTrueTexts{"true", "t", "yes", "y", "on", "1"};
constexpr std::array<std::string_view, 7> kFalseTexts{"false", "f", "no", "n", "off", "0", ""};

}  // namespace

ConfigValue::ConfigValue(std::string key, std::string text, ValueSource source)
    : _key(std::move(key)), _text(std::move(text)), _source(source) {}

bool ConfigValue::BooleanValue() const {
    // Lower-cases a copy, so StringValue still returns the text as given.
    std::string lower = _text;
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(kTrueTexts.begin(), kTrueTexts.end(), lower) != kTrueTexts.end()) {
        return true;
    }
    // Nothing is trimmed, so "true " with a trailing space matches neither list and throws.
    if (std::find(kFalseTexts.begin(), kFalseTexts.end(), lower) != kFalseTexts.end()) {
        return false;
    }
    throw std::invalid_argument("The remote configuration value \"" + _key + "\" is not a boolean");
}

}  // namespace services
