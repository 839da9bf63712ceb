#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devworld/chain/ChainServer.h"
#include "devworld/nfthost/NftHost.h"
#include "sdk/core/NftData.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/sdk/core/SdkStartupFixture.h"
#include "tests/sdk/core/SettledFrames.h"

namespace wallettest {

// The SDK started and logged in to the devworld's platform server, with its contract reads
// pointed at a devworld chain and NFT host on 127.0.0.1 (the chain holds no tokens until a test
// seeds it). Records what the data controller's events told, and whether on the main thread.
class WalletDataFixture : public sdktest::SdkStartupFixture {
protected:
    void SetUp() override;

    static std::shared_ptr<Tarvix::NftData> Nft(const std::string& id, const std::string& balance = "0");
    // Runs frames until `done` holds, like RunUntil, each settled by the platform's answers.
    bool RunSettled(const std::function<bool()>& done, int maxFrames = 4000);
    bool RunUntilRefreshes(std::size_t count);

    TempFolder hostData;
    devworld::ChainServer chain;
    std::unique_ptr<devworld::NftHost> host;
    const std::thread::id mainThread = std::this_thread::get_id();

    std::vector<std::vector<std::shared_ptr<Tarvix::NftData>>> completedRefreshes;
    std::vector<std::string> updatedNftIds;
    std::vector<std::pair<std::string, std::string>> rewards;
    std::vector<std::string> order;  // "gone" and "completed", as raised
    int raisedOffMainThread = 0;
    sdktest::SettledFrames settled{loop, log, FrameSeconds};
};

}  // namespace wallettest
