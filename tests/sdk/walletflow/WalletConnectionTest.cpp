/*
 * Plays whole connections between the SDK and a wallet app that decides without a user, on Polygon
 * and on another chain. A test installs the wallet, starts the SDK and opens the link; the fixture
 * passes the link to the wallet, and the answer comes back as recorded events. Comparing the full
 * event list checks order and number together, while the client id shows whether the client was
 * replaced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "services/walletconnect/ConnectionUri.h"
#include "tests/sdk/walletflow/WalletFlowFixture.h"

namespace walletflowtest {
namespace {

using Tarvix::TarvixController;

// The lambda takes unsigned char because std::toupper is undefined for negative values, which a
// plain char may hold.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The wallet approves on its chain, then moves to the other one.
struct ChainCase {
    int approvedChain;
    int switchedChain;
};

void PrintTo(const ChainCase& chainCase, std::ostream* out) {
    *out << "approved on " << chainCase.approvedChain << ", then " << chainCase.switchedChain;
}

class WalletConnectionTest : public WalletFlowFixture, public ::testing::WithParamInterface<ChainCase> {
protected:
    // Builds the text the fixture records for a connection: chain 137 gives "polygon" and the
    // account, chain 1 gives "not polygon", the account and " 1".
    static std::string ConnectedEvent(int chainId) {
        return chainId == TarvixController::POLYGON_CHAIN_ID
                   ? std::string("polygon ") + Account
                   : std::string("not polygon ") + Account + " " + std::to_string(chainId);
    }
};

TEST_P(WalletConnectionTest, TheWalletsChainDecidesWhichConnectedEventIsRaisedAndNoLogLineHoldsTheKey) {
    const ChainCase& chainCase = GetParam();
    const std::string approvedEvent = ConnectedEvent(chainCase.approvedChain);
    devworld::HeadlessDecisionOptions decision;
    decision.chainId = chainCase.approvedChain;
    // The wallet must be in place before the link is opened, because the fixture's link handler
    // passes a link only to a wallet that exists at that moment.
    UseWallet(decision);
    StartSdk();
    // Taken from the live session before connecting, to have the topic and the key at hand for the
    // log checks below.
    const auto uri = services::ConnectionUri::Parse(LiveClient()->Session()->URI());
    ASSERT_TRUE(uri);

    Root().OpenDeepLink();
    ASSERT_TRUE(RunUntilRaised(approvedEvent));
    EXPECT_EQ(raised, (std::vector<std::string>{"prepared", approvedEvent})) << "only the event of the wallet's chain";
    EXPECT_TRUE(TarvixController::IsConnected());
    EXPECT_EQ(TarvixController::GetWalletData().WalletAddress, Account);
    EXPECT_EQ(TarvixController::GetWalletData().ConnectedChainId, chainCase.approvedChain);
    EXPECT_EQ(linksOpened, 1);
    EXPECT_TRUE(log.Contains("[TarvixSDK] Session Connected Event Received"));
    // The closing colon matters: without it, the text for chain 1 would also match a line for
    // chain 137.
    EXPECT_TRUE(log.Contains("walletConnectSession.ChainId" + std::to_string(chainCase.approvedChain) + ":"));
    EXPECT_TRUE(log.Contains("walletConnectSession.URI:wc:" + uri->handshakeTopic + "@1?bridge="));

    // The chain changes within the running session, with no second link, and must raise the
    // connected event of the new chain.
    ASSERT_TRUE(wallet->CurrentSession()->SwitchChain(chainCase.switchedChain));
    ASSERT_TRUE(RunUntilRaised(ConnectedEvent(chainCase.switchedChain)));
    EXPECT_EQ(TarvixController::GetWalletData().ConnectedChainId, chainCase.switchedChain);

    // Runs last so that it covers the log of the connection and of the chain switch.
    for (const auto& record : log.Records()) {
        EXPECT_EQ(record.message.find(uri->keyHex), std::string::npos) << record.message;
        // Compares in upper case on both sides, so a key printed with other letter case than
        // keyHex is found as well.
        EXPECT_EQ(Upper(record.message).find(Upper(uri->keyHex)), std::string::npos) << record.message;
    }
}

// The two cases mirror each other, so each kind of event is tested both as the first answer and as
// the result of a switch.
INSTANTIATE_TEST_SUITE_P(Chains, WalletConnectionTest, ::testing::Values(ChainCase{137, 1}, ChainCase{1, 137}),
                         [](const auto& info) { return "ApprovedOnChain" + std::to_string(info.param.approvedChain); });

using WalletReconnectTest = WalletFlowFixture;

// Counts the links to tell taps from automatic opening: two taps give two links in total, although
// the second tap itself only disconnects.
TEST_F(WalletReconnectTest, ConnectOnTheWrongChainDisconnectsRebuildsAndOpensTheLinkByItselfOnce) {
    devworld::HeadlessDecisionOptions otherChain;
    otherChain.chainId = 1;
    UseWallet(otherChain);
    StartSdk();
    Root().OpenDeepLink();
    const std::string onChainOne = std::string("not polygon ") + Account + " 1";
    ASSERT_TRUE(RunUntilRaised(onChainOne));
    const std::string firstClientId = LiveClient()->Session()->ClientId();

    // The player switches the wallet to Polygon and taps connect again.
    UseWallet();
    Root().OpenDeepLink();
    ASSERT_TRUE(RunUntilRaised(std::string("polygon ") + Account));
    // One tap leads to the last four events: the old connection ends, its socket closes, a new
    // client is prepared and it connects.
    EXPECT_EQ(raised, (std::vector<std::string>{"prepared", onChainOne, std::string("disconnected ") + Account,
                                                "socket disconnected", "prepared", std::string("polygon ") + Account}));
    EXPECT_EQ(linksOpened, 2) << "the tap disconnects; the fresh client opens the link by itself";
    EXPECT_NE(LiveClient()->Session()->ClientId(), firstClientId);
    EXPECT_EQ(TarvixController::GetWalletData().ConnectedChainId, TarvixController::POLYGON_CHAIN_ID);

    // The wallet ends the session: the address stays, and the next client opens nothing by itself.
    raised.clear();
    ASSERT_TRUE(wallet->EndSession());
    ASSERT_TRUE(RunUntilRaised("prepared"));
    EXPECT_EQ(raised,
              (std::vector<std::string>{std::string("disconnected ") + Account, "socket disconnected", "prepared"}));
    EXPECT_FALSE(TarvixController::IsConnected());
    // After the wallet ends the session the address remains but the selected NFT is emptied, so a
    // stored address alone does not mean connected.
    EXPECT_EQ(TarvixController::GetWalletData().WalletAddress, Account);
    EXPECT_EQ(TarvixController::GetWalletData().SelectedNftData()->NftId, "");
    EXPECT_EQ(linksOpened, 2);
}

}  // namespace
}  // namespace walletflowtest
