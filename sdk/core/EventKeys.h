/*
 * Fixes the texts that name analytics events and their parameters. DreltAnalytic copies a key into
 * a std::string when it builds an event, so changing a text here changes what the receiving side
 * gets. Events that an earlier run left in the outbox are queued again as they were recorded, so
 * after a change both spellings can arrive.
 */
#pragma once

#include <string_view>

namespace Tarvix {

// The analytics vocabulary: event names and the parameter names every sink writes.
class EventKeys {
public:
    EventKeys() = delete;

    static constexpr std::string_view KEY_SESSION_STARTED = "SDKSession_Start";
    static constexpr std::string_view KEY_SESSION_PAUSED = "SDKSession_Pause";
    static constexpr std::string_view KEY_SESSION_CONTINUED = "SDKSession_Continue";
    static constexpr std::string_view KEY_SESSION_ENDED = "SDKSession_End";
    static constexpr std::string_view KEY_LEVEL_STARTED = "Level_Start";
    static constexpr std::string_view KEY_LEVEL_FAILED = "Level_Failed";
    static constexpr std::string_view KEY_LEVEL_COMPLETED = "Level_Completed";
    static constexpr std::string_view KEY_LEVEL_REPLAY_ID = "level_replay_id";
    static constexpr std::string_view KEY_TOTAL_PLAY_TIME = "play_time";
    static constexpr std::string_view KEY_LEVEL_PLAY_TIME = "level_play_time";
    // No event carries these names: ads pause and continue the session instead.
    static constexpr std::string_view KEY_AD_STARTED = "Ad_Started";
    static constexpr std::string_view KEY_AD_ENDED = "Ad_Ended";
    // DreltAnalytic sends the two wallet events without parameters of their own; the address
    // travels in the predefined ones.
    static constexpr std::string_view KEY_WALLET_CONNECTED = "Wallet_Connected";
    static constexpr std::string_view KEY_WALLET_DISCONNECTED = "Wallet_Disconnected";
    static constexpr std::string_view KEY_OWNER_ADDRESS = "owner_address";
    static constexpr std::string_view KEY_SCHOLAR_ADDRESS = "scholar_address";
    static constexpr std::string_view KEY_SELECTED_NFT_ID = "selected_nft_id";
    static constexpr std::string_view KEY_NFT_REWARDABLE = "nft_rewardable";
    static constexpr std::string_view KEY_NFT_TOKEN_ADDRESS = "nft_token_address";

    // Parameters of the session and wallet events.
    static constexpr std::string_view KEY_SESSION_ID = "session_id";
    // DreltAnalytic fills this from the session's stored start, whereas the pause, continue and
    // end times are the server time read when the event is made.
    static constexpr std::string_view KEY_SESSION_START_TIME = "session_start_time";
    static constexpr std::string_view KEY_SESSION_PAUSE_TIME = "session_pause_time";
    static constexpr std::string_view KEY_SESSION_CONTINUE_TIME = "session_continue_time";
    static constexpr std::string_view KEY_SESSION_END_TIME = "session_end_time";
    // Server time minus the session's start, in milliseconds: a start at 1000 and an event at 4500
    // give "3500".
    static constexpr std::string_view KEY_SESSION_LENGTH = "session_length";
    static constexpr std::string_view KEY_WALLET_ADDRESS = "wallet_address";

    // Parameters of the public API's level events.
    static constexpr std::string_view KEY_LEVEL = "level";
    static constexpr std::string_view KEY_SCORE = "score";
    static constexpr std::string_view KEY_PROGRESSION = "progression";
};

}  // namespace Tarvix
