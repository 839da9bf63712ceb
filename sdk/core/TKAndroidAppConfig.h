#pragma once

#include <string>

#include "sdk/core/TKAppConfig.h"

namespace Tarvix {

// The SDK's configuration on Android ("AppConfigs/AndroidConfig").
struct TKAndroidAppConfig final : TKAppConfig {
    std::string AndroidId;

    const std::string& StoreId() const override { return AndroidId; }
};

}  // namespace Tarvix
