/*
 * Checks how the SDK counts the supported wallet apps on the device and what it raises when there
 * are none. The installed apps are a setting, changed before the SDK starts or while it runs, and
 * the result is read from the log, the recorded events and AnySupportedWalletInstalled. One test
 * goes through sets of installed apps at startup, the other removes the apps between a pause and a
 * resume.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Settings.h"
#include "tests/sdk/walletflow/WalletFlowFixture.h"

namespace walletflowtest {
namespace {

using Tarvix::TarvixController;

struct InstalledCase {
    std::string name;
    // Package names separated by commas; empty means a device with no apps.
    std::string installedApps;
    std::vector<std::string> lines;  // the check's log lines, in order
    bool anyInstalled;
};

void PrintTo(const InstalledCase& installed, std::ostream* out) { *out << installed.name; }

class WalletCheckTest : public WalletFlowFixture, public ::testing::WithParamInterface<InstalledCase> {};

TEST_P(WalletCheckTest, TheInstalledWalletAppsAreCountedOnceTheSdkIsReady) {
    const InstalledCase& installed = GetParam();
    // Set before StartSdk, since the first check runs during startup and would otherwise see the
    // fixture's device.
    engine::Settings::Set("device.installed_apps", installed.installedApps);
    StartSdk();

    for (const std::string& line : installed.lines) {
        EXPECT_EQ(log.Count(line), 1u) << line;
    }
    // Looks for both app lines in every case, so that an app which is not installed is also shown
    // to be unreported: in TrustOnly the Metamask line must be missing.
    for (const std::string line : {"[TarvixSDK] Metamask Installed", "[TarvixSDK] Trust Installed"}) {
        const bool expected = std::find(installed.lines.begin(), installed.lines.end(), line) != installed.lines.end();
        EXPECT_EQ(log.Contains(line), expected) << line;
    }
    EXPECT_EQ(TarvixController::AnySupportedWalletInstalled(), installed.anyInstalled);
    // The error is raised once when the count is 0 and not at all when it is 1 or 2.
    EXPECT_EQ(CountRaised("error 1"), installed.anyInstalled ? 0 : 1);
    EXPECT_EQ(log.Contains("[TarvixSDK] Invoking No Wallet Error"), !installed.anyInstalled);
}

INSTANTIATE_TEST_SUITE_P(
    Phones, WalletCheckTest,
    ::testing::Values(
        InstalledCase{
            "Both",
            "com.wallet.crypto.trustapp,io.metamask",
            {"[TarvixSDK] Metamask Installed", "[TarvixSDK] Trust Installed",
             "[TarvixSDK]|[TarvixWalletCheckController] Firing AnySupportedWalletInstalled Event With Value:2"},
            true},
        InstalledCase{
            "TrustOnly",
            "com.wallet.crypto.trustapp",
            {"[TarvixSDK] Trust Installed",
             "[TarvixSDK]|[TarvixWalletCheckController] Firing AnySupportedWalletInstalled Event With Value:1"},
            true},
        InstalledCase{
            "None",
            "",
            {"[TarvixSDK]|[TarvixWalletCheckController] Firing AnySupportedWalletInstalled Event With Value:0"},
            false}),
    [](const auto& info) { return info.param.name; });

using WalletRecheckTest = WalletFlowFixture;

TEST_F(WalletRecheckTest, EveryReturnToTheForegroundChecksAgain) {
    StartSdk();
    // The rest of the test needs a wallet at the start; without one the later false would not show
    // a change.
    ASSERT_TRUE(TarvixController::AnySupportedWalletInstalled());

    engine::Settings::Set("device.installed_apps", "");
    Pause();
    EXPECT_EQ(log.Count("[TarvixSDK]|[TarvixWalletCheckController] OnApplicationPause"), 0u)
        << "going away checks nothing";
    // Only the resume logs the line and repeats the check, which now reads the emptied setting.
    Resume();
    EXPECT_EQ(log.Count("[TarvixSDK]|[TarvixWalletCheckController] OnApplicationPause"), 1u);
    EXPECT_FALSE(TarvixController::AnySupportedWalletInstalled());
    EXPECT_EQ(raised.back(), "error 1");
}

}  // namespace
}  // namespace walletflowtest
