// The records of the Drelt platform's RPC interface; the service is in drelt_service.thrift. Every
// field is optional: a field goes on the wire only when it has been set, and readers accept records
// with any field missing.

namespace cpp Drelt.Platform.TKClient

enum ErrorCode {
  UnknownError = 1,
  InvalidSession = 2,
  InvalidCredentials = 3,
  InvalidSDKAPIKey = 4,
}

// The two platform tokens; a token balance names which one it counts.
enum ContractType {
  QRB = 1,
  ZOT = 2,
}

enum OS {
  Android = 1,
  iOS = 2,
}

// Facts about the device and app, sent at login.
struct SessionProperties {
  1: optional OS os,
  2: optional string idfa,
  3: optional string sdkVersion,
  4: optional string appVersion,
  5: optional string bundleID,
  6: optional i32 build,
  7: optional i64 installTime,  // milliseconds since the Unix epoch (UTC)
  8: optional string deviceModel,
  9: optional string osVersion,
}

struct LoginRequest {
  1: optional string apiKey,
  2: optional string tkUserID,
  3: optional string authToken,
  4: optional string deviceToken,
  5: optional SessionProperties properties,
}

struct LoginResponse {
  1: optional string sessionID,
  2: optional bool newUser,
  3: optional string tkUserID,
  4: optional string authToken,
  5: optional string deviceToken,
  6: optional i64 serverTime,  // milliseconds since the Unix epoch (UTC)
  7: optional i32 batchSize,
  8: optional bool debugPanel,
}

struct AnalyticsEvent {
  1: optional string name,
  2: optional i64 timestamp,  // server-adjusted clock, milliseconds since the Unix epoch
  3: optional map<string, string> data,
  4: optional string replay_id,  // unique per event, so re-sent events are recognised
  5: optional i64 gameSessionID,
  6: optional bool isOffline,
}

struct TokenBalance {
  1: optional ContractType ct,
  2: optional string nftID,
  3: optional string tokens,  // decimal text
}

struct RewardingWindow {
  1: optional string nftID,
  2: optional i64 secs,  // remaining length of the rewarding window
}

exception ServiceError {
  1: optional ErrorCode code,
  2: optional string msg,
  3: optional map<string, string> params,
}
