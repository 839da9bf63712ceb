/*
 * Keeps one random identifier in a small text file and hands it out on request. Request looks at
 * the tracking setting first and then asks Current, which reads the file or, when it is missing or
 * malformed, makes a new identifier and stores it through Keep. An identifier that could not be
 * stored is not given out, since the next run would produce a different one.
 */
#include "services/device/AdvertisingIdentifier.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace services {

namespace {

// A version 4 (random) UUID in lower-case text.
std::string NewIdentifier() {
    std::random_device source;
    std::array<std::uint8_t, 16> bytes{};
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(source());
    }
    // Sets the high half to 4, the UUID version: 0xab becomes 0x4b.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
    // Sets the top two bits to 10, the UUID variant: 0xff becomes 0xbf.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits.
        if (index == 4 || index == 6 || index == 8 || index == 10) {
            text += '-';
        }
        text += digits[bytes[index] >> 4];
        text += digits[bytes[index] & 0x0f];
    }
    return text;
}

// Tests the layout and lower-case hex digits, not the version or variant.
bool IsIdentifier(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        const bool dash = index == 8 || index == 13 || index == 18 || index == 23;
        const bool hex = (character >= '0' && character <= '9') || (character >= 'a' && character <= 'f');
        if (dash ? character != '-' : !hex) {
            return false;
        }
    }
    return true;
}

// Written beside the file and renamed over it, so a crash never leaves half an identifier.
bool Keep(const std::string& identifier) {
    const auto file = AdvertisingIdentifier::File();
    std::error_code error;
    // The result is not tested here: if the directory is missing, the write below fails and is
    // reported.
    std::filesystem::create_directories(file.parent_path(), error);
    const auto temporary = std::filesystem::path(file).concat(".tmp");
    {
        // The inner scope closes the file before it is renamed. Output is buffered, so the flush
        // is what brings a failed write to light.
        std::ofstream output(temporary, std::ios::trunc);
        output << identifier;
        if (!output.flush()) {
            engine::Log::Error("The advertising identifier could not be written to " + temporary.string());
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        engine::Log::Error("The advertising identifier could not be kept in " + file.string() + ": " + error.message());
        return false;
    }
    return true;
}

}  // namespace

void AdvertisingIdentifier::Request(const Callback& callback) {
    // Returns before the file is touched, so no identifier is created while tracking is limited.
    if (engine::Settings::GetBool("device.limit_ad_tracking")) {
        callback("", false, "");
        return;
    }
    if (const auto identifier = Current()) {
        callback(*identifier, true, "");
        return;
    }
    callback("", true, "the advertising identifier could not be kept in " + File().string());
}

std::optional<std::string> AdvertisingIdentifier::Current() {
    std::string stored;
    // A missing file is the normal first run and passes without a warning.
    if (std::ifstream input(File()); input) {
        std::getline(input, stored);
        if (IsIdentifier(stored)) {
            return stored;
        }
        engine::Log::Warning("The kept advertising identifier is not one; making a new one");
    }
    std::string identifier = NewIdentifier();
    if (!Keep(identifier)) {
        return std::nullopt;
    }
    return identifier;
}

// On failure the old file stays, because the rename is the step that replaces it.
bool AdvertisingIdentifier::Reset() { return Keep(NewIdentifier()); }

std::filesystem::path AdvertisingIdentifier::File() { return engine::Application::DataDirectory() / "advertising-id"; }

}  // namespace services
