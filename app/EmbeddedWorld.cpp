#include "app/EmbeddedWorld.h"

#include "devworld/SecretText.h"
#include "devworld/chain/ChainServer.h"
#include "devworld/chain/DemoNfts.h"
#include "devworld/nfthost/NftHost.h"
#include "devworld/wallet/HeadlessDecision.h"
#include "devworld/wallet/PromptDecision.h"
#include "devworld/wallet/WalletApp.h"
#include "devworld/wallet/WalletPrompt.h"
#include "devworld/walletconnect/BridgeServer.h"
#include "engine/core/GameObject.h"
#include "devworld/platform/PlatformServer.h"
#include "devworld/remoteconfig/RemoteConfigServer.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace skyport {

EmbeddedWorld::EmbeddedWorld(const std::filesystem::path& dataDirectory, bool headless) {
    const std::string walletAccount = engine::Settings::GetString("walletconnect.devworld_wallet.account");
    const std::string apiKey = devworld::SecretText::RandomHex(24);

    devworld::PlatformServerOptions platform;
    platform.apiKey = apiKey;
    platform.dataDirectory = dataDirectory / "platform";
    _platform = std::make_unique<devworld::PlatformServer>(platform);
    _platform->Start();
    engine::Settings::Set("platform.host_name", _platform->HostName());
    engine::Settings::Set("platform.ca_file", _platform->CaFile().string());
    engine::Settings::Set("platform.api_key", apiKey);

    _remoteValues = std::make_unique<devworld::RemoteConfigServer>(
        devworld::RemoteConfigServerOptions{dataDirectory / "remote-config", 0});
    _remoteValues->Start();
    engine::Settings::Set("firebase.remote_config_url", _remoteValues->Url());

    _nftHost = std::make_unique<devworld::NftHost>(devworld::NftHostOptions{dataDirectory / "nfthost", 0});
    _nftHost->Start();
    _chain = std::make_unique<devworld::ChainServer>(devworld::ChainServerOptions{});
    devworld::DemoNfts::Seed(_chain->Contract(), *_nftHost, std::chrono::system_clock::now(),
                             walletAccount);
    _chain->Start();
    engine::Settings::Set("evm.rpc_urls", _chain->EndpointUrlList());
    for (const std::string& nftId : devworld::DemoNfts::TokenIds()) {
        _platform->SeedNft({nftId, "10", std::chrono::hours(1)});
    }

    _bridge = std::make_unique<devworld::BridgeServer>();
    _bridge->Start();
    engine::Settings::Set("walletconnect.bridge_url", _bridge->Url());
    if (headless) {
        _wallet = std::make_unique<devworld::WalletApp>(std::make_shared<devworld::HeadlessDecision>());
    } else {
        auto decision = std::make_shared<devworld::PromptDecision>();
        _wallet = std::make_unique<devworld::WalletApp>(decision);
        engine::GameObject* prompt = engine::GameObject::Create("DevworldWalletPrompt");
        prompt->AddComponent<devworld::WalletPrompt>(decision, walletAccount);
        prompt->MarkPersistent();
    }
    _wallet->Register();

    engine::Log::Info("Devworld running in-process: platform at " + _platform->HostName() + ", remote values at " +
                      _remoteValues->Url() + ", chain at " + _chain->EndpointUrls().front() +
                      ", bridge at " + _bridge->Url());
}

EmbeddedWorld::~EmbeddedWorld() = default;

}  // namespace skyport
