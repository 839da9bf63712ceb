#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Task.h"
#include "engine/platform/Background.h"
#include "sdk/core/NftData.h"
#include "sdk/wallet/TKRoutineSemaphore.h"

namespace engine {
class Texture;
}

namespace Tarvix {

// The pipelines of one NFT refresh: each resolves a token of the wallet, checks its gameplay
// lock, reads its metadata and picture and asks for its owner. At most MaxPipelines run at the
// same time. Main thread.
class TarvixRequestTask {
public:
    static constexpr int MaxPipelines = 5;

    // The NFT at that association index, complete with picture and owner, or null when it is
    // locked, its metadata or picture did not arrive, a step failed or the token was cancelled.
    // Never throws.
    engine::Task<std::shared_ptr<NftData>> ExecuteRequests(int index, std::string walletAddress,
                                                           engine::CancellationToken token);

    // The metadata document read into a new NftData, or null when the download failed. Only
    // http and https addresses are fetched. Throws std::invalid_argument for a body that is no
    // metadata document.
    static engine::Task<std::shared_ptr<NftData>> GetRequest(std::string uri);
    // A metadata document read into a new NftData: members matched to its fields by name
    // regardless of case, others ignored. Throws std::invalid_argument for a document that is not
    // a JSON object or has an object or array where text belongs.
    static std::shared_ptr<NftData> ReadNftData(std::string_view document);
    // The decoded picture, or null when the download failed or the body is no image.
    static engine::Task<std::shared_ptr<engine::Texture>> GetRemoteTexture(std::string url);

    // Logs "Cancellation requested" and throws engine::OperationCancelled when the token was cancelled.
    static void HandleCancellation(const engine::CancellationToken& token);

private:
    engine::Task<std::shared_ptr<NftData>> RunSteps(int index, std::string walletAddress,
                                                    engine::CancellationToken token);

    TKRoutineSemaphore _batcher{MaxPipelines, MaxPipelines};
};

}  // namespace Tarvix
