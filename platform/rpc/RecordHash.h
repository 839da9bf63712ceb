#pragma once

#include <cstddef>
#include <functional>

#include "platform/rpc/drelt_types.h"

// Hashes consistent with the records' equality: a field takes part with its set-flag, and with its
// value only when set, so records that compare equal hash equal.
#define DRELT_RECORD_HASH(Record)                                               \
    template <>                                                                 \
    struct std::hash<Drelt::Platform::TKClient::Record> {                       \
        std::size_t operator()(const Drelt::Platform::TKClient::Record& record) const noexcept; \
    }

DRELT_RECORD_HASH(SessionProperties);
DRELT_RECORD_HASH(LoginRequest);
DRELT_RECORD_HASH(LoginResponse);
DRELT_RECORD_HASH(AnalyticsEvent);
DRELT_RECORD_HASH(TokenBalance);
DRELT_RECORD_HASH(RewardingWindow);
DRELT_RECORD_HASH(ServiceError);

#undef DRELT_RECORD_HASH
