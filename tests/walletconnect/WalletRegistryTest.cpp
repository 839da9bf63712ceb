/*
 * Loads wallet registries from JSON files and checks lookups by name as well as the errors for
 * files that cannot be used. The first test reads the registry in the resources directory, and the
 * second writes broken ones to a temporary file.
 */
#include "services/walletconnect/WalletRegistry.h"

#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <fstream>

namespace services {
namespace {

TEST(WalletRegistry, TheShippedRegistryKnowsMetaMaskAndTrust) {
    const auto registry = WalletRegistry::Load(engine::Settings::ResourcesDirectory() / "walletconnect" / "wallets.json");
    const WalletEntry* metamask = registry.Find("MetaMask");
    ASSERT_NE(metamask, nullptr);
    EXPECT_EQ(metamask->androidPackage, "io.metamask");
    EXPECT_EQ(metamask->nativeLink, "metamask:");
    const WalletEntry* trust = registry.Find("TRUST");
    ASSERT_NE(trust, nullptr);
    EXPECT_EQ(trust->androidPackage, "com.wallet.crypto.trustapp");
    EXPECT_FALSE(trust->universalLink.empty());
    // Comparing pointers shows that both spellings lead to the same entry, so lookups ignore case.
    // The entries are reached through pointers, so the registry has to stay in scope.
    EXPECT_EQ(registry.Find("metamask"), metamask);
    EXPECT_EQ(registry.Find("rainbow"), nullptr);
}

TEST(WalletRegistry, NamesTheFileAndTheFaultOfABadRegistry) {
    const auto file = std::filesystem::temp_directory_path() / ("wallets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json");
    const std::pair<const char*, const char*> cases[] = {
        {"{\"wallets\": [", "is not valid JSON"},
        {"{\"entries\": []}", "has no \"wallets\" list"},
        {"{\"wallets\": [{\"name\": \"MetaMask\"}]}", "without an id or a name"},
        {"{\"wallets\": [7]}", "not an object"},
    };
    for (const auto& [content, fault] : cases) {
        // The temporary stream is closed at the end of this statement, so Load finds the full
        // text; opening it again replaces the previous case's content.
        std::ofstream(file) << content;
        try {
            WalletRegistry::Load(file);
            // Reached only if Load accepted the broken file.
            ADD_FAILURE() << content;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(fault), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos);
        }
    }
    std::filesystem::remove(file);
    // With the file removed, the same path covers a registry that is missing altogether.
    EXPECT_THROW(WalletRegistry::Load(file), std::runtime_error);
}

}  // namespace
}  // namespace services
