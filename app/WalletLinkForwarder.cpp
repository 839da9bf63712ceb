/*
 * Reads the link server's address and token from the settings and, when both are there, registers
 * a handler that posts each opened "wc" link to that server as JSON. The handler holds its own
 * copies of both strings, so later changes to the settings do not reach it. A post that is refused
 * or gets no answer is only logged.
 */
#include "app/WalletLinkForwarder.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "app/WalletLinkServer.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace skyport {

namespace {

constexpr const char* kScheme = "wc";
// Applies to connecting and to reading separately, so one link can hold its caller for about 10
// seconds.
constexpr int kTimeoutSeconds = 5;

// Posts the link and logs how it went; the link itself carries the session key and is never logged.
void Forward(const std::string& linkServer, const std::string& token, const std::string& url) {
    httplib::Client client(linkServer);
    client.set_connection_timeout(kTimeoutSeconds, 0);
    client.set_read_timeout(kTimeoutSeconds, 0);
    const auto reply =
        client.Post(WalletLinkServer::Path, nlohmann::json{{"token", token}, {"uri", url}}.dump(), "application/json");
    // No HTTP response arrived, so there is an error but no status; the status may only be read
    // after this test.
    if (!reply) {
        engine::Log::Warning("The devworld wallet at " + linkServer + " did not answer: " + httplib::to_string(reply.error()));
    } else if (reply->status != 200) {
        engine::Log::Warning("The devworld wallet at " + linkServer + " refused the connection link (status " +
                             std::to_string(reply->status) + ").");
    } else {
        engine::Log::Info("The connection link went to the devworld wallet at " + linkServer);
    }
}

}  // namespace

bool WalletLinkForwarder::RegisterFromSettings() {
    const std::string linkServer = engine::Settings::GetString(WalletLinkServer::UrlSetting);
    const std::string token = engine::Settings::GetString(WalletLinkServer::TokenSetting);
    if (linkServer.empty() || token.empty()) {
        return false;
    }
    engine::Application::RegisterUrlHandler(kScheme,
                                            [linkServer, token](const std::string& url) { Forward(linkServer, token, url); });
    return true;
}

}  // namespace skyport
