#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace devworld {

struct RemoteConfigServerOptions {
    std::filesystem::path dataDirectory;  // the admin token file goes here
    std::uint16_t port = 0;               // 0 picks a free port on 127.0.0.1
};

// The remote-configuration values on loopback, over plain HTTP:
//   GET  /remote-config   the values, a JSON object (what firebase.remote_config_url names);
//   POST /admin/values    sets the keys of a JSON object body, {"tarvixActive": false}, and answers
//                         the values; it needs "Authorization: Bearer <admin token>", a token
//                         made at start and kept in a file only this user can read.
class RemoteConfigServer {
public:
    explicit RemoteConfigServer(RemoteConfigServerOptions options);
    ~RemoteConfigServer();  // stops
    RemoteConfigServer(const RemoteConfigServer&) = delete;
    RemoteConfigServer& operator=(const RemoteConfigServer&) = delete;

    void Start();  // returns once listening; throws on failure
    void Stop();

    std::uint16_t Port() const;
    std::string Url() const;  // of the values, for firebase.remote_config_url
    std::string AdminToken() const;
    std::filesystem::path AdminTokenFile() const;
    // What the admin endpoint does, for tests and tools in this process.
    std::string MergeValues(const std::string& changes);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace devworld
