#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "services/firebase/FirebaseParameter.h"

namespace services {

// Firebase analytics, standing in for the phone's: every call is recorded, one JSON object a
// line, in firebase-analytics.ndjson in the data directory, parameters in the order given, text
// as JSON strings and 64-bit integers as JSON numbers:
//   {"kind": "user_id", "value": "u-1"}
//   {"kind": "user_property", "name": "tarvix_version", "value": "0.1.2"}
//   {"kind": "event", "name": "SDKSession_Pause", "parameters": {"session_id": "17", "session_length": 60000}}
// Safe to call from any thread.
class FirebaseAnalytics {
public:
    FirebaseAnalytics() = delete;

    static void SetUserId(const std::string& userId);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters = {});

    static std::filesystem::path RecordFile();
};

}  // namespace services
