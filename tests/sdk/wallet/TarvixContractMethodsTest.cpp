/*
 * Calls the contract read methods against the seeded demo chain and checks which endpoint answers,
 * how often a failed read is repeated and what value comes back. The endpoint index and the try
 * count are static in TarvixContractMethods, so a call starts on the endpoint where the previous
 * one ended, and the order of calls within a test matters. Injected faults wait per endpoint and
 * are used up one request at a time, which lets a test aim a failure at one particular read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "devworld/chain/ChainFault.h"
#include "devworld/chain/DemoNfts.h"
#include "sdk/wallet/TarvixContractMethods.h"
#include "tests/sdk/wallet/ChainFixture.h"

namespace wallettest {
namespace {

using namespace std::chrono_literals;
using devworld::ChainFault;
using devworld::DemoNfts;
using Tarvix::TarvixContractMethods;

class TarvixContractMethodsTest : public ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        DemoNfts::Seed(chain.Contract(), *host, std::chrono::system_clock::now());
    }

    // The probe for the endpoint tests: the demo wallet has three associations, so "3" means a
    // good reply got through, and an error text means the tries ran out.
    std::string Count(const std::string& wallet = DemoNfts::kWalletAddress) {
        return Await(TarvixContractMethods::GetAssociationCount(wallet));
    }
};

TEST_F(TarvixContractMethodsTest, ErrorRepliesMoveEveryLaterCallAlongTheEndpointsAndWrapToTheFirst) {
    const auto busy = ChainFault::ErrorReply(-32000, "busy");
    // Endpoints 0 to 4 each fail once, so the single Count call below makes six tries and is
    // answered by endpoint 5.
    for (int endpoint = 0; endpoint < 5; ++endpoint) chain.InjectFault(endpoint, busy);

    EXPECT_EQ(Count(), "3");
    EXPECT_EQ(TarvixContractMethods::RpcIndex(), 5);
    EXPECT_EQ(TarvixContractMethods::CurrentTryCount(), 1) << "a good reply ends the run of errors";
    EXPECT_TRUE(log.Contains("RPC Set To Index:5, RPC:" + Endpoint(5)));

    // The next call starts where the last one was answered, and a failure there wraps round.
    chain.InjectFault(5, busy);
    EXPECT_EQ(Await(TarvixContractMethods::GetTokenURI("12")), host->MetadataUrl("12"));
    EXPECT_EQ(TarvixContractMethods::RpcIndex(), 0);
    EXPECT_TRUE(log.Contains("RPC Set To Index:0, RPC:" + Endpoint(0)));
    // Endpoint 0 received the first try of Count and the repeated GetTokenURI; endpoint 5 received
    // the last try of Count and the GetTokenURI that failed.
    EXPECT_EQ(chain.RequestCount(0), 2);
    EXPECT_EQ(chain.RequestCount(5), 2);
}

TEST_F(TarvixContractMethodsTest, EachKindOfFailedReplyIsRepeatedOnceOnTheNextEndpoint) {
    // The time-out row delays the reply by 1.0 * 2000 = 2000 ms, twice the call time-out, so the
    // call gives up well before the answer comes.
    const struct {
        const char* name;
        ChainFault fault;
    } cases[] = {
        {"JSON-RPC error", ChainFault::ErrorReply(-32603, "internal error")},
        {"plain-text RPC Error", ChainFault::PlainTextError()},
        {"HTTP 429", ChainFault::RateLimited()},
        {"time-out", ChainFault::DelayFor(std::chrono::milliseconds(static_cast<int>(CallTimeoutSeconds * 2000)))},
        {"empty result", ChainFault::EmptyResult()},
    };
    // Follows the SDK's static index: each case fails on the endpoint that answered the case
    // before it. Five cases use endpoints 0 to 4 and end at index 5; a sixth would wrap to 0,
    // which this plain increment does not follow.
    int endpoint = 0;
    for (const auto& kase : cases) {
        SCOPED_TRACE(kase.name);
        chain.InjectFault(endpoint, kase.fault);
        // Cleared for each case, so the one rotation line counted below is its own.
        log.Clear();
        EXPECT_EQ(Count(), "3");
        EXPECT_EQ(log.Count("RPC Set To Index:"), 1u) << "one rotation, however many error words the reply holds";
        ++endpoint;
        EXPECT_EQ(TarvixContractMethods::RpcIndex(), endpoint);
    }
}

TEST_F(TarvixContractMethodsTest, TheSixthErrorInARowIsReturnedAsTheValueAndTheBudgetStartsAgain) {
    const auto down = ChainFault::ErrorReply(-32000, "down");
    for (int endpoint = 0; endpoint < 6; ++endpoint) chain.InjectFault(endpoint, down);

    // Six errors allow five rotations, from index 0 to 5; the sixth is not repeated but comes back
    // as an ordinary string. The call does not throw, so a caller has to look at the value to
    // notice the failure.
    const std::string reply = Count();
    EXPECT_NE(reply.find("RPC Error"), std::string::npos) << reply;
    EXPECT_EQ(log.Count("RPC Set To Index:"), 5u);
    EXPECT_EQ(TarvixContractMethods::RpcIndex(), 5);
    EXPECT_EQ(TarvixContractMethods::CurrentTryCount(), 1);

    // The index is still 5, so this fault meets the first try of the next call. The repeat wraps
    // to endpoint 0, whose own fault was used up in the first call.
    chain.InjectFault(5, down);
    EXPECT_EQ(Count(), "3") << "a fresh budget repeats the next error again";
    EXPECT_EQ(TarvixContractMethods::RpcIndex(), 0);
}

TEST_F(TarvixContractMethodsTest, AssociationsAreReadAsAListOfIds) {
    EXPECT_EQ(Await(TarvixContractMethods::GetAddressAssociations(DemoNfts::kWalletAddress)),
              (std::vector<std::string>{"12", "31", "7"}));
    // A wallet without associations gives a list with one entry, not a list with none, so the
    // list's size does not tell whether the wallet holds anything.
    EXPECT_EQ(Await(TarvixContractMethods::GetAddressAssociations(DemoNfts::kEmptyWalletAddress)),
              (std::vector<std::string>{""}));
    EXPECT_TRUE(Await(TarvixContractMethods::HasNft(DemoNfts::kWalletAddress, "7")));
    EXPECT_FALSE(Await(TarvixContractMethods::HasNft(DemoNfts::kWalletAddress, "1")));
    EXPECT_EQ(Await(TarvixContractMethods::GetOwnerOfNft("7")), DemoNfts::kWalletAddress);
    // The index is passed as text and counts from zero: in 12, 31, 7 index 2 is the last id.
    EXPECT_EQ(Await(TarvixContractMethods::GetAssociationByAddressIndex(DemoNfts::kWalletAddress, "2")), "7");
}

TEST_F(TarvixContractMethodsTest, TheGameplayLockEndsExactlyOneLockPeriodAfterBirth) {
    const auto now = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'760'000'000'000));
    // A fixed clock keeps the one-millisecond difference between the first two cases exact,
    // however long the reads take.
    TarvixContractMethods::SetClock([now] { return now; });
    const std::int64_t nowMs = 1'760'000'000'000;
    const std::int64_t lockMs = 3600 * 1000;
    // The lock lasts 3,600,000 ms and its end is inclusive. Token 501 is exactly that old and is
    // free; 502 is 3,599,999 ms old and still locked. A birth time of 0 lies far enough back to be
    // free, and a token born at this very moment is locked.
    const struct {
        const char* id;
        std::int64_t dob;
        bool lockOver;
    } cases[] = {
        {"501", nowMs - lockMs, true},
        {"502", nowMs - lockMs + 1, false},
        {"503", 0, true},
        {"504", nowMs, false},
    };
    for (const auto& kase : cases) {
        SCOPED_TRACE(kase.id);
        AddHostedToken(DemoNfts::kWalletAddress, kase.id, std::to_string(kase.dob));
        EXPECT_EQ(Await(TarvixContractMethods::IsEnoughTimePassedAfterNftBorned(kase.id)), kase.lockOver);
    }
}

TEST_F(TarvixContractMethodsTest, AnErrorInTheItemsReadStartsTheLockCheckAgain) {
    // The lock read passes endpoint 0 untouched; the items read after it fails there.
    chain.InjectFault(0, ChainFault::DelayFor(0ms));
    chain.InjectFault(0, ChainFault::ErrorReply(-32000, "header not found"));

    EXPECT_TRUE(Await(TarvixContractMethods::IsEnoughTimePassedAfterNftBorned("12")));
    EXPECT_FALSE(Await(TarvixContractMethods::IsEnoughTimePassedAfterNftBorned(DemoNfts::LockedTokenId())));
    // Endpoint 0 saw the lock read and the items read that failed. If only the failed read were
    // repeated, endpoint 1 would count 1 + 2 = 3 requests; the 4 below shows that the check starts
    // over from the lock read.
    EXPECT_EQ(chain.RequestCount(0), 2);
    EXPECT_EQ(chain.RequestCount(1), 4) << "both reads again on the next endpoint, then the second check";
}

TEST_F(TarvixContractMethodsTest, ALockThatIsNoNumberIsAFailureNotAnAnswer) {
    // Six failures use up all tries, so the lock read returns error text in place of a number.
    // Converting that text throws, and Await rethrows the exception in the test; a caller
    // therefore cannot mistake an unreadable lock for an open or a closed one.
    for (int endpoint = 0; endpoint < 6; ++endpoint) chain.InjectFault(endpoint, ChainFault::RateLimited());

    EXPECT_THROW(Await(TarvixContractMethods::IsEnoughTimePassedAfterNftBorned("12")), std::invalid_argument);
}

}  // namespace
}  // namespace wallettest
