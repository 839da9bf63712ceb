#include "sdk/core/UserLoginData.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/CredentialStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"

namespace Tarvix {

namespace {

using engine::CredentialStore;
using engine::Preferences;

std::string ReadToken(std::string_view key) {
    if (Preferences::HasKey(key)) {
        std::string token = Preferences::GetString(key);
        // The plain copy goes only once the credential store holds the token, so it is never lost.
        if (CredentialStore::Shared().Set(key, token)) {
            Preferences::DeleteKey(key);
        } else {
            engine::Log::Error("The credential '" + std::string(key) + "' could not be moved out of the preferences");
        }
        return token;
    }
    return CredentialStore::Shared().Get(key).value_or("");
}

// A plain copy left behind would win over the new token at the next read, so it goes too.
bool WriteToken(std::string_view key, std::string_view token) {
    if (!CredentialStore::Shared().Set(key, token)) {
        return false;
    }
    if (Preferences::HasKey(key)) {
        Preferences::DeleteKey(key);
    }
    return true;
}

// Renames the credential file to a free name beside it; the renamed path, or none.
std::optional<std::filesystem::path> KeepFileAside(const std::filesystem::path& file) {
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    for (int suffix = 0; suffix < 100; ++suffix) {
        std::filesystem::path aside = file;
        aside += ".damaged-" + std::to_string(stamp) + (suffix > 0 ? "-" + std::to_string(suffix) : "");
        std::error_code error;
        if (std::filesystem::exists(aside, error)) continue;
        std::filesystem::rename(file, aside, error);
        if (error) {
            engine::Log::Error("The credential file " + file.string() + " could not be kept aside: " + error.message());
            return std::nullopt;
        }
        return aside;
    }
    return std::nullopt;
}

}  // namespace

std::string UserLoginData::AuthToken() { return ReadToken(SAVE_KEY_AUTH_TOKEN); }

bool UserLoginData::SetAuthToken(std::string_view authToken) { return WriteToken(SAVE_KEY_AUTH_TOKEN, authToken); }

std::string UserLoginData::DeviceToken() { return ReadToken(SAVE_KEY_DEVICE_TOKEN); }

bool UserLoginData::SetDeviceToken(std::string_view deviceToken) {
    return WriteToken(SAVE_KEY_DEVICE_TOKEN, deviceToken);
}

std::string UserLoginData::TkUserId() { return Preferences::GetString(SAVE_KEY_TK_USER_ID); }

bool UserLoginData::SetTkUserId(std::string_view tkUserId) { return Preferences::SetString(SAVE_KEY_TK_USER_ID, tkUserId); }

bool UserLoginData::ForgetIdentity() {
    for (const std::string_view key : {SAVE_KEY_TK_USER_ID, SAVE_KEY_AUTH_TOKEN, SAVE_KEY_DEVICE_TOKEN}) {
        if (Preferences::HasKey(key) && !Preferences::DeleteKey(key)) {
            engine::Log::Error("The kept login '" + std::string(key) + "' could not be removed from the preferences");
            return false;
        }
    }
    CredentialStore& store = CredentialStore::Shared();
    if (store.Delete(SAVE_KEY_AUTH_TOKEN) && store.Delete(SAVE_KEY_DEVICE_TOKEN)) {
        return true;
    }
    // The store could not be read or written: a damaged file goes aside, whole, and a fresh one
    // takes its place.
    std::error_code error;
    if (!std::filesystem::exists(store.File(), error)) {
        return true;
    }
    const auto aside = KeepFileAside(store.File());
    if (!aside) {
        return false;
    }
    engine::Log::Warning("The credential file could not be used; it is kept as " + aside->string());
    return true;
}

}  // namespace Tarvix
