#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "sdk/core/TKAndroidAppConfig.h"
#include "sdk/core/TKBaseConfig.h"
#include "sdk/core/TKIosAppConfig.h"

namespace Tarvix {

// The SDK's three configuration records, loaded by path from JSON files under the resources'
// tarvix/ folder ("BaseConfig/BaseConfig" is tarvix/BaseConfig/BaseConfig.json). A text field
// written "${some.setting}" takes that setting's value, so the committed records carry no keys:
// the user settings file, the environment or the embedding app supplies them. A record that is
// missing or unreadable is reported on the engine log and reads as empty, which stops the login.
//
// The records are shared and never written; any thread may read them.
class TarvixConfigs {
public:
    static constexpr std::string_view InstallTimeKey = "tk_install_time";
    static constexpr std::string_view BaseConfigPath = "BaseConfig/BaseConfig";
    static constexpr std::string_view AndroidConfigPath = "AppConfigs/AndroidConfig";
    static constexpr std::string_view IosConfigPath = "AppConfigs/IosConfig";

    TarvixConfigs() = delete;

    // Loads the three records (base, iOS, Android) and replaces the cached ones.
    static void Init();

    // The cached record, loaded first when nothing is cached yet.
    static std::shared_ptr<const TKBaseConfig> BaseConfig();
    static std::shared_ptr<const TKAndroidAppConfig> AndroidAppConfig();
    static std::shared_ptr<const TKIosAppConfig> IosAppConfig();
    // The Android record on Android, the iOS record everywhere else.
    static std::shared_ptr<const TKAppConfig> GetCurrentConfig();
    static std::shared_ptr<const TKAppConfig> ConfigForPlatform(std::string_view platform);

    // The build number without its dots, as a decimal number; 0 when it is absent or no number.
    static std::int32_t GetBuildVersionCode();
    // Main thread. The installation time in Unix milliseconds, stored on the first call as the
    // platform client's server time; -1 when the stored text is no number.
    static std::int64_t GetInstallationTime();

    static std::filesystem::path RecordFile(std::string_view path);
};

}  // namespace Tarvix
