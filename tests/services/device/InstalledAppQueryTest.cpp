/*
 * Checks that installed apps are looked up by exact name, in a built-in list or in the one from
 * the settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Settings.h"
#include "services/device/InstalledAppQuery.h"

namespace {

using services::InstalledAppQuery;

TEST(InstalledAppQueryTest, TheDesktopHasTheDevworldWalletInstalledAsMetaMask) {
    const InstalledAppQuery query;
    EXPECT_TRUE(query.CheckInstalledApp("io.metamask"));
    EXPECT_FALSE(query.CheckInstalledApp("com.wallet.crypto.trustapp"));
}

TEST(InstalledAppQueryTest, AnswersFromTheListInTheSettingsByExactName) {
    engine::Settings::Set("device.installed_apps", "com.wallet.crypto.trustapp, io.metamask");
    // Made after the setting is changed, so that it answers from the new list. The space after the
    // comma there must not become part of the name.
    const InstalledAppQuery query;
    EXPECT_TRUE(query.CheckInstalledApp("io.metamask"));
    EXPECT_TRUE(query.CheckInstalledApp("com.wallet.crypto.trustapp"));
    // Near misses: a name cut short, other letter case, a longer name and no name.
    for (const std::string identifier : {"io.metamas", "IO.METAMASK", "io.metamask.beta", ""}) {
        EXPECT_FALSE(query.CheckInstalledApp(identifier)) << identifier;
    }

    engine::Settings::Set("device.installed_apps", "");
    EXPECT_FALSE(InstalledAppQuery().CheckInstalledApp("io.metamask")) << "a query made now reads the empty list";
}

}  // namespace
