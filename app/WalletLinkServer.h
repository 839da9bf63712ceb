#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace devworld {
class WalletApp;
}  // namespace devworld

namespace skyport {

// Takes the "wc" links a game in another process opens and hands them to the devworld's wallet
// app, as a phone's system hands them to the installed wallet. One route on 127.0.0.1, plain HTTP:
//   POST /wallet/links  {"token": "<link token>", "uri": "wc:..."}
// The token is made at start and goes only into the settings file; a link without it gets 403,
// a body that is no connection URI gets 400.
class WalletLinkServer {
public:
    static constexpr const char* Path = "/wallet/links";
    // The settings a game reads to reach this server.
    static constexpr const char* UrlSetting = "walletconnect.devworld_wallet.link_url";
    static constexpr const char* TokenSetting = "walletconnect.devworld_wallet.link_token";

    explicit WalletLinkServer(devworld::WalletApp& wallet);
    ~WalletLinkServer();  // stops
    WalletLinkServer(const WalletLinkServer&) = delete;
    WalletLinkServer& operator=(const WalletLinkServer&) = delete;

    void Start();  // returns once listening; throws on failure
    void Stop();

    // "http://127.0.0.1:<port>", what UrlSetting holds.
    std::string Url() const;
    const std::string& Token() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace skyport
