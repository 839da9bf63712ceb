#pragma once

#include <string>

namespace services {

enum class AdErrorCode {
    NotInitialized,   // the SDK was not initialised, or its key was refused
    InvalidAdUnitId,  // not 16 lower-case hexadecimal characters
    NoFill,           // the inventory had no advertisement for the request
    NotReady,         // shown before an advertisement was loaded
    AlreadyShowing,   // another advertisement is on screen
    DisplayFailed,    // the loaded advertisement could not be played
};

struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    std::string message;
};

}  // namespace services
