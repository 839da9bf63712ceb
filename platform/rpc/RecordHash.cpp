/*
 * Computes record hashes field by field. Each operator() feeds its record's set-flags and values
 * into a HashBuilder in a fixed order, and the builder folds them into one running number. The
 * order is part of the result: moving, adding or dropping a Field call changes the hashes.
 */
#include "platform/rpc/RecordHash.h"

#include <map>
#include <string>

namespace {

using namespace Drelt::Platform::TKClient;

// Accumulates fields in order; an unset field still moves the hash, so which fields are set counts.
class HashBuilder {
public:
    // An unset field's value is ignored, so whatever is left in it cannot make two records hash
    // differently. An unset map mixes in 0, while a set but empty one mixes in 1 and then 0.
    template <typename Value>
    HashBuilder& Field(bool isSet, const Value& value) {
        Mix(isSet ? 1 : 0);
        if (isSet) {
            Mix(HashOf(value));
        }
        return *this;
    }

    std::size_t Result() const { return _hash; }

private:
    template <typename Value>
    static std::size_t HashOf(const Value& value) {
        return std::hash<Value>{}(value);
    }

    // std::hash has no version for std::map, so this overload is chosen for string maps. The map
    // iterates in key order, so insertion order does not matter. Key and value are mixed
    // separately, which makes swapping them count.
    static std::size_t HashOf(const std::map<std::string, std::string>& map) {
        HashBuilder entries;
        for (const auto& [key, value] : map) {
            entries.Mix(std::hash<std::string>{}(key));
            entries.Mix(std::hash<std::string>{}(value));
        }
        return entries.Result();
    }

    // The added constant makes even a 0 move the hash: starting from 0, mixing in 0 gives the
    // constant itself. The shifted old hash makes the result depend on the order of the values.
    void Mix(std::size_t value) { _hash ^= value + 0x9e3779b97f4a7c15ULL + (_hash << 6) + (_hash >> 2); }

    std::size_t _hash = 0;
};

}  // namespace

std::size_t std::hash<SessionProperties>::operator()(const SessionProperties& r) const noexcept {
    return HashBuilder()
        .Field(r.__isset.os, static_cast<int>(r.os))
        .Field(r.__isset.idfa, r.idfa)
        .Field(r.__isset.sdkVersion, r.sdkVersion)
        .Field(r.__isset.appVersion, r.appVersion)
        .Field(r.__isset.bundleID, r.bundleID)
        .Field(r.__isset.build, r.build)
        .Field(r.__isset.installTime, r.installTime)
        .Field(r.__isset.deviceModel, r.deviceModel)
        .Field(r.__isset.osVersion, r.osVersion)
        .Result();
}

// HashOf picks the hash for properties by its type: the map overload for a string map, otherwise
// std::hash of that type.
std::size_t std::hash<LoginRequest>::operator()(const LoginRequest& r) const noexcept {
    return HashBuilder()
        .Field(r.__isset.apiKey, r.apiKey)
        .Field(r.__isset.tkUserID, r.tkUserID)
        .Field(r.__isset.authToken, r.authToken)
        .Field(r.__isset.deviceToken, r.deviceToken)
        .Field(r.__isset.properties, r.properties)
        .Result();
}

std::size_t std::hash<LoginResponse>::operator()(const LoginResponse& r) const noexcept {
    return HashBuilder()
        .Field(r.__isset.sessionID, r.sessionID)
        .Field(r.__isset.newUser, r.newUser)
        .Field(r.__isset.tkUserID, r.tkUserID)
        .Field(r.__isset.authToken, r.authToken)
        .Field(r.__isset.deviceToken, r.deviceToken)
        .Field(r.__isset.serverTime, r.serverTime)
        .Field(r.__isset.batchSize, r.batchSize)
        .Field(r.__isset.debugPanel, r.debugPanel)
        .Result();
}

std::size_t std::hash<AnalyticsEvent>::operator()(const AnalyticsEvent& r) const noexcept {
    return HashBuilder()
        .Field(r.__isset.name, r.name)
        .Field(r.__isset.timestamp, r.timestamp)
        .Field(r.__isset.data, r.data)
        .Field(r.__isset.replay_id, r.replay_id)
        .Field(r.__isset.gameSessionID, r.gameSessionID)
        .Field(r.__isset.isOffline, r.isOffline)
        .Result();
}

// ct is hashed as a plain int, just as os and code are in their records.
std::size_t std::hash<TokenBalance>::operator()(const TokenBalance& r) const noexcept {
    return HashBuilder()
        .Field(r.__isset.ct, static_cast<int>(r.ct))
        .Field(r.__isset.nftID, r.nftID)
        .Field(r.__isset.tokens, r.tokens)
        .Result();
}

// With only secs set, this mixes 0, then 1, then the hash of secs; with only nftID set, it mixes
// 1, the hash of nftID, then 0.
std::size_t std::hash<RewardingWindow>::operator()(const RewardingWindow& r) const noexcept {
    return HashBuilder().Field(r.__isset.nftID, r.nftID).Field(r.__isset.secs, r.secs).Result();
}

std::size_t std::hash<ServiceError>::operator()(const ServiceError& r) const noexcept {
    return HashBuilder()
        .Field(r.__isset.code, static_cast<int>(r.code))
        .Field(r.__isset.msg, r.msg)
        .Field(r.__isset.params, r.params)
        .Result();
}
