#pragma once

#include <string>

#include "platform/rpc/drelt_types.h"

namespace Drelt::Platform::TKClient {

// An analytics event in the binary protocol, as it travels on the wire, so set-flags and bytes
// survive being kept on disk exactly.
std::string ToBytes(const AnalyticsEvent& event);
// Throws a Thrift protocol or transport error when the bytes are not an event.
AnalyticsEvent AnalyticsEventFromBytes(const std::string& bytes);

}  // namespace Drelt::Platform::TKClient
