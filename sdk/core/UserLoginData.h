#pragma once

#include <string>
#include <string_view>

namespace Tarvix {

// The credentials of the last login that returned them. The two tokens are secrets kept in the
// engine's credential store; a token an older version left in the plain preferences is moved
// over on first read. The user id lives in the preferences. Reading gives "" when nothing is
// stored; writing stores at once and returns false when the store could not keep it. Main thread.
class UserLoginData {
public:
    static constexpr std::string_view SAVE_KEY_AUTH_TOKEN = "save-key-auth-token";
    static constexpr std::string_view SAVE_KEY_DEVICE_TOKEN = "save-key-device-token";
    static constexpr std::string_view SAVE_KEY_TK_USER_ID = "save-key-tk-user-id";

    UserLoginData() = delete;

    static std::string AuthToken();
    static bool SetAuthToken(std::string_view authToken);
    static std::string DeviceToken();
    static bool SetDeviceToken(std::string_view deviceToken);
    static std::string TkUserId();
    static bool SetTkUserId(std::string_view tkUserId);

    // Drops the kept identity, so the next login registers a new user. A credential file that
    // cannot be read is kept aside, renamed, rather than rewritten. False, with an error line,
    // when the identity could not be dropped (a store that cannot be written), so it is kept.
    static bool ForgetIdentity();
};

}  // namespace Tarvix
