#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devworld/chain/ChainServer.h"
#include "devworld/wallet/HeadlessDecision.h"
#include "devworld/wallet/WalletApp.h"
#include "sdk/core/TarvixController.h"
#include "services/walletconnect/WalletConnect.h"
#include "tests/sdk/core/SdkStartupFixture.h"

namespace walletflowtest {

// The SDK started against the devworld's platform server and bridge, with a chain on 127.0.0.1
// for the NFT reads a connection starts and, when a test puts one there, the devworld wallet app
// taking the "wc" links the SDK opens. The wallet events are recorded as text, in the order they
// were raised.
class WalletFlowFixture : public sdktest::SdkStartupFixture {
protected:
    static constexpr const char* Account = "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed";

    void SetUp() override;
    void TearDown() override;

    // Puts a wallet app answering as told on the phone; it replaces the one there.
    void UseWallet(devworld::HeadlessDecisionOptions decision = {});
    // Starts the app and runs frames until the SDK is initialised and its client prepared.
    void StartSdk();

    static Tarvix::TarvixController& Root() { return *Tarvix::TarvixController::Instance(); }
    // The SDK's live client: the initialised copy of the template.
    static services::WalletConnect* LiveClient();
    // The app goes to the background and comes back, as the engine tells its objects.
    static void Pause();
    static void Resume();

    // Runs frames until an event equal to `text` has been raised `times` times in all.
    bool RunUntilRaised(const std::string& text, int times = 1);
    int CountRaised(const std::string& text) const;

    devworld::ChainServer chain;
    std::unique_ptr<devworld::WalletApp> wallet;
    std::vector<std::string> raised;
    int linksOpened = 0;
};

}  // namespace walletflowtest
