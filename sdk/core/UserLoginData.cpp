#include "sdk/core/UserLoginData.h"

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

}  // namespace

std::string UserLoginData::AuthToken() { return ReadToken(SAVE_KEY_AUTH_TOKEN); }

bool UserLoginData::SetAuthToken(std::string_view authToken) { return WriteToken(SAVE_KEY_AUTH_TOKEN, authToken); }

std::string UserLoginData::DeviceToken() { return ReadToken(SAVE_KEY_DEVICE_TOKEN); }

bool UserLoginData::SetDeviceToken(std::string_view deviceToken) {
    return WriteToken(SAVE_KEY_DEVICE_TOKEN, deviceToken);
}

std::string UserLoginData::TkUserId() { return Preferences::GetString(SAVE_KEY_TK_USER_ID); }

bool UserLoginData::SetTkUserId(std::string_view tkUserId) { return Preferences::SetString(SAVE_KEY_TK_USER_ID, tkUserId); }

}  // namespace Tarvix
