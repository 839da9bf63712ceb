#include "sdk/core/AnalyticExtensions.h"

#include <array>
#include <cstdint>
#include <random>

#include "engine/platform/Settings.h"
#include "sdk/core/EventKeys.h"
#include "sdk/core/Extensions.h"
#include "sdk/core/TarvixAnalyticsController.h"
#include "sdk/core/TarvixController.h"

namespace Tarvix {

namespace {

// The address of the NFT collection's token contract.
constexpr const char* kNftTokenAddressSetting = "tarvix.nft_token_address";

// Read once: a settings lookup looks at the settings files, too slow for every event of a frame.
const std::string& NftTokenAddress() {
    static const std::string address = engine::Settings::GetString(kNftTokenAddressSetting);
    return address;
}

}  // namespace

std::string AnalyticExtensions::NewGuidText() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t index = 0; index < bytes.size(); index += 8) {
        const std::uint64_t random = generator();
        for (std::size_t offset = 0; offset < 8; ++offset) {
            bytes[index + offset] = static_cast<std::uint8_t>(random >> (offset * 8));
        }
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        if (index == 4 || index == 6 || index == 8 || index == 10) {
            text.push_back('-');
        }
        text.push_back(digits[bytes[index] >> 4]);
        text.push_back(digits[bytes[index] & 0x0f]);
    }
    return text;
}

AnalyticExtensions::PredefinedValues AnalyticExtensions::ReadPredefinedValues() {
    const WalletData& walletData = TarvixController::GetWalletData();
    // A wallet on another chain keeps its selection, but the NFT plays for nothing there: the
    // platform credits the NFT an event names.
    const bool nftInPlay = !TarvixController::IsConnected() || TarvixController::IsConnectedToPolygon();
    const NftData* selected = nftInPlay ? walletData.SelectedNftData().get() : nullptr;
    static const std::string none;
    const std::string& ownerAddress = selected != nullptr ? selected->OwnerAddress : none;
    const std::string& selectedNftId = selected != nullptr ? selected->NftId : none;
    const std::string& levelReplayId = TarvixAnalyticsController::GetLevelData().ReplayId();
    // Shared with the events that carry them: the worker that adds them to an event may still run
    // while the process ends and this copy is gone.
    static std::shared_ptr<const PredefinedTexts> texts;
    if (texts == nullptr || texts->ownerAddress != ownerAddress || texts->scholarAddress != walletData.WalletAddress ||
        texts->selectedNftId != selectedNftId || texts->levelReplayId != levelReplayId) {
        texts = std::make_shared<const PredefinedTexts>(
            PredefinedTexts{ownerAddress, walletData.WalletAddress, selectedNftId, levelReplayId, NftTokenAddress()});
    }
    const PlayData& playData = TarvixAnalyticsController::GetPlayData();
    return PredefinedValues{texts, selected != nullptr && selected->Rewardable, playData.TotalPlaytime(),
                            playData.LevelPlaytime()};
}

void AnalyticExtensions::AddPredefinedEvents(EventParameters& parameters, const PredefinedValues& values) {
    Extensions::TryAdd(parameters, std::string(EventKeys::KEY_OWNER_ADDRESS), values.texts->ownerAddress);
    Extensions::TryAdd(parameters, std::string(EventKeys::KEY_SCHOLAR_ADDRESS), values.texts->scholarAddress);
    Extensions::TryAdd(parameters, std::string(EventKeys::KEY_SELECTED_NFT_ID), values.texts->selectedNftId);
    Extensions::TryAdd(parameters, std::string(EventKeys::KEY_NFT_REWARDABLE),
                       std::string(values.nftRewardable ? "True" : "False"));
    Extensions::TryAdd(parameters, std::string(EventKeys::KEY_NFT_TOKEN_ADDRESS), values.texts->nftTokenAddress);
    Extensions::TryAdd(parameters, std::string(EventKeys::KEY_TOTAL_PLAY_TIME), std::to_string(values.totalPlaytime));
    Extensions::TryAdd(parameters, std::string(EventKeys::KEY_LEVEL_PLAY_TIME), std::to_string(values.levelPlaytime));
    Extensions::TryAdd(parameters, std::string(EventKeys::KEY_LEVEL_REPLAY_ID), values.texts->levelReplayId);
}

}  // namespace Tarvix
