#pragma once

#include <filesystem>
#include <string>

namespace services {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Request, Loaded, FailedShow, Show, Clicked, RewardReceived };
enum class AdType { Interstitial, RewardedVideo, Banner };
enum class ResourceFlow { Source, Sink };

// The game-analytics service's event side, standing in for the phone's SDK: every event is
// recorded, one JSON object a line, in gameanalytics-events.ndjson in the data directory:
//   {"kind": "initialize"}
//   {"kind": "progression", "status": "start", "progression01": "1.0", "progression02": "0012"}
//   {"kind": "ad", "action": "show", "type": "interstitial", "sdk": "Simulated", "placement": "0000000000000001"}
//   {"kind": "resource", "flow": "source", "currency": "coins", "amount": 14400, "itemType": "away", "itemId": "welcome_back"}
// Main thread only, like the game code that calls it.
class GameAnalyticsEvents {
public:
    GameAnalyticsEvents() = delete;

    static void Initialize();
    static bool IsInitialized();
    static void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02);
    static void AddAdEvent(AdAction action, AdType type, const std::string& adSdkName, const std::string& adPlacement);
    // An amount of a currency gained (source) or spent (sink), and what it was for.
    static void AddResourceEvent(ResourceFlow flow, const std::string& currency, double amount, const std::string& itemType,
                                 const std::string& itemId);

    static std::filesystem::path RecordFile();
};

}  // namespace services
