/*
 * Answers the platform's RPC methods with the store, the session table and the NFT table. Login
 * comes first: it creates a user or checks a returning one, then opens the session whose id the
 * other methods require. Each of those resolves the session before touching any data and throws
 * InvalidSession when it is gone. Tracked events go to the store, which reports the new ones, and
 * only these can earn an NFT its reward. The service holds no changing state of its own, just
 * references to objects that must outlive it.
 */
#include "devworld/platform/PlatformService.h"

#include <utility>

#include "devworld/SecretText.h"
#include "engine/platform/Log.h"

namespace devworld {
namespace {

using namespace Drelt::Platform::TKClient;

// Byte counts handed to RandomHex, not the lengths of the resulting strings.
constexpr std::size_t kUserIdBytes = 16;
constexpr std::size_t kTokenBytes = 32;
// What the platform suggests as an analytics batch; clients keep it and may ignore it.
constexpr std::int32_t kBatchSize = 10;
// The game's event for a completed level, and the parameter naming the NFT the player had selected.
constexpr const char* kLevelCompletedEvent = "Level_Completed";
// Both strings are compared exactly with what the client sends, so a change on one side alone
// silently ends rewards.
constexpr const char* kSelectedNftParameter = "selected_nft_id";

// Builds the error without throwing it, so callers write `throw Refusal(...)` and the end of the
// path stays visible there.
ServiceError Refusal(ErrorCode::type code, std::string message) {
    ServiceError error;
    error.__set_code(code);
    error.__set_msg(std::move(message));
    return error;
}

std::int64_t UnixMilliseconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

}  // namespace

PlatformService::PlatformService(std::string apiKey, std::chrono::milliseconds serverTimeOffset,
                                 PlatformStore& store, SessionTable& sessions, NftTable& nfts)
    : _apiKey(std::move(apiKey)), _serverTimeOffset(serverTimeOffset), _store(store), _sessions(sessions), _nfts(nfts) {}

// An empty tkUserID asks for a new user; any other value must come with both of that user's
// tokens. The API key is checked before either path, so a refused caller creates no user and opens
// no session.
void PlatformService::login(LoginResponse& response, const LoginRequest& request) {
    if (!request.__isset.apiKey || !SecretText::Equal(request.apiKey, _apiKey)) {
        engine::Log::Warning("[PlatformServer] Login refused: wrong API key");
        throw Refusal(ErrorCode::InvalidSDKAPIKey, "The SDK API key is not valid");
    }
    std::string userId;
    std::string authToken;
    std::string deviceToken;
    const bool newUser = request.tkUserID.empty();
    if (newUser) {
        userId = SecretText::RandomHex(kUserIdBytes);
        authToken = SecretText::RandomHex(kTokenBytes);
        deviceToken = SecretText::RandomHex(kTokenBytes);
        // The row is written before the session opens, so a failed insert leaves no session for an
        // unstored user. Only digests are stored, which makes this reply the one chance for the
        // client to receive the new tokens.
        _store.AddUser(StoredUser{userId, SecretText::Sha256Hex(authToken), SecretText::Sha256Hex(deviceToken),
                                  UnixMilliseconds(std::chrono::system_clock::now())});
        engine::Log::Info("[PlatformServer] New user " + userId);
    } else {
        // Throws unless both tokens match, so the lines below echo tokens already proven to belong
        // to this user.
        userId = ReturningUser(request);
        authToken = request.authToken;
        deviceToken = request.deviceToken;
        engine::Log::Info("[PlatformServer] Returning user " + userId);
    }
    response.__set_sessionID(_sessions.Open(userId));
    response.__set_newUser(newUser);
    response.__set_tkUserID(userId);
    response.__set_authToken(authToken);
    response.__set_deviceToken(deviceToken);
    // The offset shifts only the time told to the client, not the creation time stored above: at
    // 1000000 ms with an offset of 5000 ms the reply says 1005000.
    response.__set_serverTime(UnixMilliseconds(std::chrono::system_clock::now() + _serverTimeOffset));
    response.__set_batchSize(kBatchSize);
    response.__set_debugPanel(false);
}

std::string PlatformService::ReturningUser(const LoginRequest& request) const {
    const auto user = _store.FindUser(request.tkUserID);
    // Both digests are compared whatever the first gives, so the answer's timing tells nothing.
    const bool authMatches = user && SecretText::Equal(SecretText::Sha256Hex(request.authToken), user->authTokenSha256);
    const bool deviceMatches =
        user && SecretText::Equal(SecretText::Sha256Hex(request.deviceToken), user->deviceTokenSha256);
    if (!authMatches || !deviceMatches) {
        engine::Log::Warning("[PlatformServer] Login refused: credentials do not match");
        // An unknown user and a wrong token get the same code and message, so the reply does not
        // reveal which ids exist.
        throw Refusal(ErrorCode::InvalidCredentials, "The credentials do not match a user");
    }
    return user->userId;
}

bool PlatformService::trackEvents(const std::string& sessionID, const std::vector<AnalyticsEvent>& events) {
    const std::string userId = RequireSession("trackEvents", sessionID);
    // Holds positions in `events`, not database ids. If the second of three events is a resend,
    // this is {0, 2} and the log says 2 of 3.
    const std::vector<std::size_t> added = _store.AddEvents(userId, events);
    engine::Log::Info("[PlatformServer] Stored " + std::to_string(added.size()) + " of " +
                      std::to_string(events.size()) + " events from " + userId);
    // A level completed with an NFT selected earns that NFT its reward, once per event.
    for (const std::size_t position : added) {
        // CreditCompletedLevel stands last in the condition because it changes the NFT table; the
        // cheaper tests must all pass before it runs.
        const AnalyticsEvent& event = events[position];
        const auto nft = event.data.find(kSelectedNftParameter);
        if (event.name == kLevelCompletedEvent && nft != event.data.end() && !nft->second.empty() &&
            _nfts.CreditCompletedLevel(nft->second)) {
            engine::Log::Info("[PlatformServer] NFT " + nft->second + " earned " + std::string(NftTable::LevelReward) +
                              " tokens for a completed level");
        }
    }
    // True even when nothing was added: skipped events are already stored, so the client need not
    // send them again.
    return true;
}

// The wallet address is left unnamed because the balance depends on the NFT id alone.
void PlatformService::getTokenBalance(TokenBalance& balance, const std::string& sessionID, const std::string&,
                                      const std::string& nftID) {
    // Called for its throw; the user id it returns is not needed here.
    RequireSession("getTokenBalance", sessionID);
    balance = _nfts.BalanceOf(nftID);
}

void PlatformService::getRewardingWindow(RewardingWindow& window, const std::string& sessionID,
                                         const std::string& nftID) {
    RequireSession("getRewardingWindow", sessionID);
    window = _nfts.WindowOf(nftID);
}

std::string PlatformService::RequireSession(const std::string& method, const std::string& sessionId) const {
    auto userId = _sessions.UserOf(sessionId);
    if (!userId) {
        engine::Log::Info("[PlatformServer] " + method + " refused: unknown or expired session");
        throw Refusal(ErrorCode::InvalidSession, "The session is unknown or has expired");
    }
    // Moves the string out of the local optional instead of copying it.
    return *std::move(userId);
}

}  // namespace devworld
