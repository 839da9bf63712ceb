#pragma once

#include <string_view>

namespace services {

// What Firebase's dependency check found on the device.
enum class DependencyStatus { Available, UnavailableMissing };

constexpr std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
    }
    return "UnavailableOther";
}

}  // namespace services
