/*
 * Gives the devworld tests a real platform server, a client connected to it and ready-made login
 * requests. SetUp only chooses a directory name, so a test must call StartServer before it uses
 * Server or Client. Calling it again restarts the server on the same directory and clock, which
 * lets tests check what survives a restart. TearDown stops the server first and then deletes the
 * directory.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "devworld/SecretText.h"
#include "devworld/platform/PlatformServer.h"
#include "engine/platform/Background.h"
#include "tests/devworld/RawRpcClient.h"

namespace devworld::test {

// A platform server over HTTPS in a fresh data directory, with its sessions on a manual clock.
class PlatformServerTest : public ::testing::Test {
protected:
    static constexpr const char* kApiKey = "devworld-test-api-key";

    void SetUp() override {
        // The random suffix keeps tests that run at the same time out of each other's data.
        _dataDirectory = std::filesystem::temp_directory_path() / ("devworld-test-" + SecretText::RandomHex(8));
    }
    void TearDown() override {
        _server.reset();
        std::filesystem::remove_all(_dataDirectory);
    }

    // `adjust` runs after the defaults are set, so a test can override any of them. A further call
    // makes references from earlier calls invalid.
    PlatformServer& StartServer(const std::function<void(PlatformServerOptions&)>& adjust = {}) {
        PlatformServerOptions options;
        options.apiKey = kApiKey;
        options.dataDirectory = _dataDirectory;
        options.sessionLifetime = std::chrono::minutes(10);
        options.clock = &_clock;
        if (adjust) {
            adjust(options);
        }
        // The old server has to be gone before the new one is built, since both use the same data
        // directory.
        _server.reset();
        _server = std::make_unique<PlatformServer>(options);
        _server->Start();
        _client = std::make_unique<RawRpcClient>(*_server);
        return *_server;
    }

    // The credentials are set but empty, which the server takes as a request for a new user.
    static Drelt::Platform::TKClient::LoginRequest FirstLogin() {
        Drelt::Platform::TKClient::LoginRequest request;
        request.__set_apiKey(kApiKey);
        request.__set_tkUserID("");
        request.__set_authToken("");
        request.__set_deviceToken("");
        Drelt::Platform::TKClient::SessionProperties properties;
        properties.__set_os(Drelt::Platform::TKClient::OS::Android);
        properties.__set_sdkVersion("0.1.2");
        request.__set_properties(properties);
        return request;
    }

    static Drelt::Platform::TKClient::LoginRequest LoginAgain(const Drelt::Platform::TKClient::LoginResponse& earlier) {
        auto request = FirstLogin();
        request.__set_tkUserID(earlier.tkUserID);
        request.__set_authToken(earlier.authToken);
        request.__set_deviceToken(earlier.deviceToken);
        return request;
    }

    // The declared error a call fails with; fails the test when the call succeeds.
    template <typename Call>
    static Drelt::Platform::TKClient::ErrorCode::type ErrorOf(Call call) {
        // Only ServiceError is caught. Any other exception leaves this helper and fails the test.
        try {
            call();
        } catch (const Drelt::Platform::TKClient::ServiceError& error) {
            EXPECT_TRUE(error.__isset.code);
            return error.code;
        }
        ADD_FAILURE() << "the call succeeded";
        return Drelt::Platform::TKClient::ErrorCode::UnknownError;
    }

    PlatformServer& Server() { return *_server; }
    RawRpcClient& Client() { return *_client; }

    // The server keeps a pointer to this clock. It is declared before the server, so it is
    // destroyed after it.
    engine::ManualClock _clock;

private:
    std::filesystem::path _dataDirectory;
    std::unique_ptr<PlatformServer> _server;
    std::unique_ptr<RawRpcClient> _client;
};

}  // namespace devworld::test
