/*
 * Starts the test chain and the NFT host, points the SDK settings at them and then runs the load
 * hook that makes the SDK object. The order matters: the endpoint settings come from the started
 * chain, and they are written before the hook runs.
 */
#include "tests/sdk/wallet/ChainFixture.h"

#include <thread>

#include "engine/core/LoadHooks.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "sdk/core/TKLogger.h"
#include "sdk/public/TarvixStartup.h"

namespace wallettest {

void ChainFixture::SetUp() {
    engine::Application::SetDataDirectory(appData.Path());
    chain.Start();
    devworld::NftHostOptions hostOptions;
    hostOptions.dataDirectory = hostData.Path();
    host = std::make_unique<devworld::NftHost>(hostOptions);
    host->Start();

    engine::Settings::Set("evm.rpc_urls", chain.EndpointUrlList());
    engine::Settings::Set("evm.contract_address", chain.ContractAddress());
    engine::Settings::Set("evm.timeout_seconds", std::to_string(CallTimeoutSeconds));
    Tarvix::TKLogger::EnableVerboseLogging();

    Tarvix::RegisterLoadHooks();
    engine::LoadHooks::Run(engine::LoadStage::BeforeFirstScene);
    ASSERT_NE(Tarvix::TarvixController::Instance(), nullptr);
}

bool ChainFixture::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        loop.RunFrames(1, FrameSeconds);
        // Checked after the frame, so at least one frame runs even if the condition already holds.
        // The default 2000 frames advance frame time by 250 s but sleep for only about 2 s or more
        // of real time.
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void ChainFixture::AddHostedToken(const std::string& wallet, const std::string& id, const std::string& dob) {
    devworld::HostedNft nft;
    nft.tokenId = id;
    nft.name = "NFT " + id;
    nft.description = "Test NFT " + id;
    nft.attributes = {{"Rarity", "Common"}};
    host->Publish(nft);
    chain.Contract().AddToken(devworld::ChainToken{id, wallet, host->MetadataUrl(id), dob});
    chain.Contract().Associate(wallet, id);
}

// Needs the instance that SetUp creates through the load hook.
Tarvix::TarvixController& ChainFixture::TarvixHost() { return *Tarvix::TarvixController::Instance(); }

}  // namespace wallettest
