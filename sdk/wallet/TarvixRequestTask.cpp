/*
 * Turns one association index of a wallet into a complete NftData, or null when a step falls
 * short. ExecuteRequests takes a slot from the shared semaphore, runs RunSteps and gives the slot
 * back whether the steps succeed or fail. RunSteps goes strictly in order: token id, gameplay
 * lock, token URI, metadata, picture, owner. The two downloads poll their request between short
 * pauses, so other main-thread work goes on meanwhile.
 */
#include "sdk/wallet/TarvixRequestTask.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/Awaiters.h"
#include "engine/platform/Log.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Texture.h"
#include "platform/handlers/DreltPlatformUtils.h"
#include "sdk/core/TKLogger.h"
#include "sdk/wallet/TKJsonMembers.h"
#include "sdk/wallet/TarvixContractMethods.h"

namespace Tarvix {

namespace {

constexpr const char* kLogTag = "TarvixRequestTask";
constexpr double kDownloadPollSeconds = 0.033;
// Token URIs and picture URLs come from the chain; no NFT needs more than these.
constexpr std::size_t kMaxMetadataBytes = 256 * 1024;
constexpr std::size_t kMaxPictureBytes = 4 * 1024 * 1024;

// Being done does not mean success, so callers check IsError next. The request is held by
// reference and must outlive the wait; both callers keep it in their own coroutine frame.
engine::Task<void> WaitUntilDone(const engine::WebRequest& request) {
    while (!request.IsDone()) {
        co_await engine::WaitForSecondsRealtime(kDownloadPollSeconds);
    }
}

}  // namespace

std::shared_ptr<NftData> TarvixRequestTask::ReadNftData(std::string_view document) {
    const nlohmann::json metadata = nlohmann::json::parse(document, nullptr, false);
    // With exceptions turned off, parse returns a discarded value for malformed text; that is no
    // object either, so broken JSON and a valid top-level array both end in this throw.
    if (!metadata.is_object()) {
        throw std::invalid_argument("The NFT metadata is not a JSON object");
    }
    auto nft = std::make_shared<NftData>();
    nft->Name = TKJsonMembers::Text(metadata, "Name");
    nft->Description = TKJsonMembers::Text(metadata, "Description");
    nft->Image = TKJsonMembers::Text(metadata, "Image");
    // Missing or non-array attributes leave the list empty instead of failing the NFT.
    if (const nlohmann::json* attributes = TKJsonMembers::Find(metadata, "Attributes");
        attributes != nullptr && attributes->is_array()) {
        for (const nlohmann::json& attribute : *attributes) {
            nft->Attributes.push_back(
                NftAttributes{TKJsonMembers::Text(attribute, "Trait_Type"), TKJsonMembers::Text(attribute, "Value")});
        }
    }
    return nft;
}

// RunSteps calls this after each of its awaits, so a cancelled pipeline stops before its next
// request.
void TarvixRequestTask::HandleCancellation(const engine::CancellationToken& token) {
    if (token.stop_requested()) {
        TKLogger::Log("Cancellation requested");
        throw engine::OperationCancelled();
    }
}

engine::Task<std::shared_ptr<NftData>> TarvixRequestTask::ExecuteRequests(int index, std::string walletAddress,
                                                                          engine::CancellationToken token) {
    bool slotTaken = false;
    try {
        co_await _batcher.WaitAsync(token);
        slotTaken = true;
    } catch (const engine::OperationCancelled&) {
        // Cancelled while waiting for a slot: nothing was started for this token.
    }
    // Release must match a slot really taken: an extra one could let a sixth pipeline run beside
    // the five allowed.
    if (!slotTaken) {
        co_return nullptr;
    }
    std::shared_ptr<NftData> nft;
    // Caught here so that Release below is reached after a failed step too; nft is then still
    // null.
    try {
        nft = co_await RunSteps(index, std::move(walletAddress), token);
    } catch (const std::exception& error) {
        TKLogger::LogError(kLogTag, [&] {
            return std::string("Error while performing the request tasks, e:") + error.what() +
                   ",stacktrace:" + Drelt::Platform::DreltPlatformUtils::ErrorText(error);
        });
    }
    _batcher.Release();
    co_return nft;
}

engine::Task<std::shared_ptr<NftData>> TarvixRequestTask::RunSteps(int index, std::string walletAddress,
                                                                   engine::CancellationToken token) {
    const std::string nftId =
        co_await TarvixContractMethods::GetAssociationByAddressIndex(std::move(walletAddress), std::to_string(index));
    HandleCancellation(token);

    const bool lockOver = co_await TarvixContractMethods::IsEnoughTimePassedAfterNftBorned(nftId);
    HandleCancellation(token);
    // Checked before the downloads, so a locked token costs no metadata or picture request.
    if (!lockOver) {
        TKLogger::Log("Not Enough Time Has Passed Since Nft Born. Nft Id:" + nftId);
        co_return nullptr;
    }

    const std::string uri = co_await TarvixContractMethods::GetTokenURI(nftId);
    HandleCancellation(token);
    TKLogger::Log("Starting nftData request with tokenUri:" + uri);

    std::shared_ptr<NftData> nft = co_await GetRequest(uri);
    HandleCancellation(token);
    if (!nft) {
        TKLogger::LogWarning("Error while getting the associated nft id:" + nftId + ", skipping.");
        co_return nullptr;
    }
    // ReadNftData fills only what the metadata document holds; the id, picture and owner are added
    // in this method.
    nft->NftId = nftId;
    TKLogger::Log("Getting Textures From Remote, Texture URL:" + nft->Image);

    std::shared_ptr<engine::Texture> texture = co_await GetRemoteTexture(nft->Image);
    HandleCancellation(token);
    if (!texture) {
        TKLogger::LogWarning("Error while getting the nft texture from:" + nft->Image + ", skipping.");
        co_return nullptr;
    }
    nft->NftTexture = std::move(texture);

    const std::string owner = co_await TarvixContractMethods::GetOwnerOfNft(nft->NftId);
    HandleCancellation(token);
    nft->OwnerAddress = owner;
    TKLogger::Log("ownerOfNftId:" + nft->NftId + " is " + owner);
    co_return nft;
}

engine::Task<std::shared_ptr<NftData>> TarvixRequestTask::GetRequest(std::string uri) {
    engine::WebRequestOptions options;
    options.maxBodyBytes = kMaxMetadataBytes;
    const engine::WebRequest request = engine::WebRequest::Get(std::move(uri), options);
    co_await WaitUntilDone(request);
    if (request.IsError()) {
        engine::Log::Error(request.Error() + ", URL:" + request.Url());
        co_return nullptr;
    }
    // A failed download gives null, which RunSteps logs as a warning, while a body that is no
    // metadata document throws and is logged as an error by ExecuteRequests.
    co_return ReadNftData(request.Text());
}

engine::Task<std::shared_ptr<engine::Texture>> TarvixRequestTask::GetRemoteTexture(std::string url) {
    engine::WebRequestOptions options;
    options.maxBodyBytes = kMaxPictureBytes;
    const engine::WebRequest request = engine::WebRequest::GetTexture(std::move(url), options);
    co_await WaitUntilDone(request);
    if (request.IsError()) {
        engine::Log::Info(request.Error() + ", URL:" + request.Url());
        co_return nullptr;
    }
    co_return request.Texture();
}

}  // namespace Tarvix
