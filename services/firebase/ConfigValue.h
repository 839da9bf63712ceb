#pragma once

#include <string>

namespace services {

// Where a remote-configuration value came from: the activated fetch, the defaults the app set,
// or neither (an empty value).
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

// One remote-configuration value as text, with its readings.
class ConfigValue {
public:
    ConfigValue(std::string key, std::string text, ValueSource source);

    const std::string& Key() const { return _key; }
    const std::string& StringValue() const { return _text; }
    // "true", "t", "yes", "y", "on" and "1" read true; "false", "f", "no", "n", "off", "0" and the
    // empty text false, in any case. Any other text throws std::invalid_argument naming the key.
    bool BooleanValue() const;
    ValueSource Source() const { return _source; }

private:
    std::string _key;
    std::string _text;
    ValueSource _source;
};

}  // namespace services
