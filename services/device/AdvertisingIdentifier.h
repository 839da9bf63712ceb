#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace services {

// The device's advertising identifier, standing in for the phone's: a random UUID kept in the
// data directory, the same on every run until the user resets it. With the setting
// device.limit_ad_tracking on, the device gives no identifier, as phones do when the user
// limits ad tracking.
class AdvertisingIdentifier {
public:
    // (identifier, tracking enabled, error message): "" when there is none, and then the error
    // message says why when it is a failure.
    using Callback = std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& errorMsg)>;

    AdvertisingIdentifier() = delete;

    // Answers through the callback before returning, on the caller's thread.
    static void Request(const Callback& callback);
    // The kept identifier, made and kept on first use; none when the file cannot be written.
    static std::optional<std::string> Current();
    // Replaces the identifier with a new one; false when it could not be kept.
    static bool Reset();

    static std::filesystem::path File();
};

}  // namespace services
