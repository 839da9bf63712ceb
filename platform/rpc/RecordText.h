#pragma once

#include <map>
#include <string>

#include "platform/rpc/drelt_types.h"

namespace Drelt::Platform::TKClient {

// Text forms used in log lines: the record name, then its set fields as "Label: value" joined by
// ", " in parentheses. Booleans read "True" or "False", enums by their names.
std::string ToString(const ServiceError& error);
std::string ToString(const AnalyticsEvent& event);
std::string ToString(const TokenBalance& balance);
std::string ToString(const RewardingWindow& window);

// A map as {key: value, key: value}, entries in key order.
std::string ToString(const std::map<std::string, std::string>& map);

}  // namespace Drelt::Platform::TKClient
