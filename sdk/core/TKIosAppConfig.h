#pragma once

#include <string>

#include "sdk/core/TKAppConfig.h"

namespace Tarvix {

// The SDK's configuration on iOS and every platform other than Android ("AppConfigs/IosConfig").
struct TKIosAppConfig final : TKAppConfig {
    std::string IosId;

    const std::string& StoreId() const override { return IosId; }
};

}  // namespace Tarvix
