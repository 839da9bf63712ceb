/*
 * Starts a set of local servers and a wallet app, and collects the addresses they can be reached
 * at as settings. Each server is started before its address is read, and the chain and the NFT
 * host get their demo data before the chain starts serving. For a game in the same process the
 * addresses are then written into the process's settings and the wallet is registered; otherwise
 * the caller reads them from WorldSettings.
 */
#include "app/EmbeddedWorld.h"

#include "devworld/SecretText.h"
#include "devworld/chain/ChainServer.h"
#include "devworld/chain/DemoNfts.h"
#include "devworld/nfthost/NftHost.h"
#include "devworld/platform/PlatformServer.h"
#include "devworld/remoteconfig/RemoteConfigServer.h"
#include "devworld/wallet/HeadlessDecision.h"
#include "devworld/wallet/PromptDecision.h"
#include "devworld/wallet/WalletApp.h"
#include "devworld/wallet/WalletPrompt.h"
#include "devworld/walletconnect/BridgeServer.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace skyport {

namespace {

constexpr std::size_t kApiKeyBytes = 24;

// A setting's value as an override takes it: lists are separated by commas.
std::string SettingText(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    std::string text;
    // A list is joined with commas, so ["a", "b"] becomes "a,b". The items must be strings: get
    // throws on a number.
    for (const nlohmann::json& item : value) {
        text += (text.empty() ? "" : ",") + item.get<std::string>();
    }
    return text;
}

WorldOptions InProcessOptions(const std::filesystem::path& dataDirectory, bool headless) {
    WorldOptions options;
    options.dataDirectory = dataDirectory;
    options.headless = headless;
    return options;
}

}  // namespace

EmbeddedWorld::EmbeddedWorld(const std::filesystem::path& dataDirectory, bool headless)
    : EmbeddedWorld(InProcessOptions(dataDirectory, headless)) {}

EmbeddedWorld::EmbeddedWorld(const WorldOptions& options) {
    // Read once, before the servers start. The NFT seeding and the prompt both use it, so they
    // agree on the account.
    const std::string walletAccount = engine::Settings::GetString("walletconnect.devworld_wallet.account");

    devworld::PlatformServerOptions platform;
    // Stays in platform.apiKey because the settings below hand the same key to the game. Without a
    // given key, each world makes another one.
    platform.apiKey = options.apiKey.empty() ? devworld::SecretText::RandomHex(kApiKeyBytes) : options.apiKey;
    platform.dataDirectory = options.dataDirectory / "platform";
    platform.port = options.platformPort;
    platform.sessionLifetime = options.sessionLifetime;
    platform.serverTimeOffset = options.serverTimeOffset;
    _platform = std::make_unique<devworld::PlatformServer>(platform);
    _platform->Start();

    _remoteValues = std::make_unique<devworld::RemoteConfigServer>(
        devworld::RemoteConfigServerOptions{options.dataDirectory / "remote-config", 0});
    _remoteValues->Start();

    _nftHost = std::make_unique<devworld::NftHost>(devworld::NftHostOptions{options.dataDirectory / "nfthost", 0});
    _nftHost->Start();
    _chain = std::make_unique<devworld::ChainServer>(devworld::ChainServerOptions{});
    devworld::DemoNfts::Seed(_chain->Contract(), *_nftHost, std::chrono::system_clock::now(), walletAccount);
    _chain->Start();
    // The platform is told of the demo tokens separately, under the same ids as the chain.
    for (const std::string& nftId : devworld::DemoNfts::TokenIds()) {
        _platform->SeedNft({nftId, "10", std::chrono::hours(1)});
    }

    _bridge = std::make_unique<devworld::BridgeServer>();
    _bridge->Start();
    if (options.headless) {
        _wallet = std::make_unique<devworld::WalletApp>(std::make_shared<devworld::HeadlessDecision>());
    } else {
        // The wallet app and the prompt on screen share this one object, which is the link between
        // them.
        auto decision = std::make_shared<devworld::PromptDecision>();
        _wallet = std::make_unique<devworld::WalletApp>(decision);
        engine::GameObject* prompt = engine::GameObject::Create("DevworldWalletPrompt");
        prompt->AddComponent<devworld::WalletPrompt>(decision, walletAccount);
        // GameSession builds the world before it loads the first scene, so the prompt has to
        // outlast a scene load.
        prompt->MarkPersistent();
    }

    _settings = {
        {"platform",
         {{"host_name", _platform->HostName()}, {"ca_file", _platform->CaFile().string()}, {"api_key", platform.apiKey}}},
        {"firebase", {{"remote_config_url", _remoteValues->Url()}}},
        {"evm", {{"rpc_urls", _chain->EndpointUrls()}, {"contract_address", _chain->ContractAddress()}}},
        {"walletconnect", {{"bridge_url", _bridge->Url()}}},
    };
    if (options.inProcess) {
        PointProcessSettingsAtWorld();
        _wallet->Register();
    }

    engine::Log::Milestone("Devworld running: platform at " + _platform->HostName() + ", remote values at " +
                           _remoteValues->Url() + ", chain at " + _chain->EndpointUrls().front() + ", bridge at " +
                           _bridge->Url());
}

// Defined here because unique_ptr needs the complete server types to delete them. Members go in
// reverse order, so the wallet ends before the bridge, and the platform goes last.
EmbeddedWorld::~EmbeddedWorld() = default;

void EmbeddedWorld::PointProcessSettingsAtWorld() const {
    for (const auto& [section, values] : _settings.items()) {
        for (const auto& [name, value] : values.items()) {
            // The section and the name make the key, as in "evm.rpc_urls".
            engine::Settings::Set(section + "." + name, SettingText(value));
        }
    }
}

}  // namespace skyport
