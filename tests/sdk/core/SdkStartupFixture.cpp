/*
 * Sets up and drives a whole SDK start for the tests built on it. SetUp starts a local platform
 * server and a bridge, writes their addresses and keys to the settings and counts logins and
 * finished requests. StartApp then runs the load hooks, which find those settings in place. After
 * that a test either runs frames with RunUntil or lets only the background threads work with
 * WaitFor.
 */
#include "tests/sdk/core/SdkStartupFixture.h"

#include <algorithm>
#include <thread>

#include "devworld/SecretText.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "platform/client/DreltPlatformClient.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TKPlatformController.h"
#include "sdk/public/TarvixStartup.h"
#include "tests/engine/platform/Eventually.h"

namespace sdktest {

using Drelt::Platform::DreltPlatformClient;

void SdkStartupFixture::SetUp() {
    engine::Application::SetDataDirectory(appData.Path());
    apiKey = "api-" + devworld::SecretText::RandomHex(16);
    developerKey = "developer-" + devworld::SecretText::RandomHex(16);

    devworld::PlatformServerOptions options;
    options.apiKey = apiKey;
    options.dataDirectory = serverData.Path();
    server = std::make_unique<devworld::PlatformServer>(options);
    server->Start();

    // The host name, the certificate file and the bridge's URL are read from servers that have
    // already started, and all are stored before StartApp so that the SDK starts with them.
    engine::Settings::Set("platform.host_name", server->HostName());
    engine::Settings::Set("platform.ca_file", server->CaFile().string());
    engine::Settings::Set("platform.api_key", apiKey);
    engine::Settings::Set("tarvix.developer_api_key", developerKey);
    bridge.Start();
    engine::Settings::Set("walletconnect.bridge_url", bridge.Url());
    Tarvix::TKLogger::EnableVerboseLogging();

    // The id is copied into the handler, because the handler runs long after this local variable
    // is gone.
    const auto mainThread = std::this_thread::get_id();
    Tarvix::TKPlatformController::DreltPlatformLoggedIn.Subscribe([this, mainThread] {
        ++loggedIn;
        if (std::this_thread::get_id() == mainThread) ++loggedInOnMainThread;
    });
    // The main loop raises these after the handler's own event, so the SDK has handled it.
    DreltPlatformClient::RequestSucceededEvent.Subscribe([this](const DreltPlatformClient::HandlerPointer& handler) {
        // Only the end of the handler's text is compared, so anything written before the type name
        // does not matter.
        if (handler->ToString().ends_with("OpenTransportRequestHandler")) ++transportsOpened;
    });
    DreltPlatformClient::RequestFailedEvent.Subscribe([this](const DreltPlatformClient::HandlerPointer& handler) {
        if (handler->ToString().ends_with("LoginRequestHandler")) ++loginsFailed;
    });
}

void SdkStartupFixture::TearDown() {
    // As the app ends: the SDK goes before the servers it talks to.
    Tarvix::ShutDown();
    server->Stop();
    bridge.Stop();
}

void SdkStartupFixture::StartApp() {
    Tarvix::RegisterLoadHooks();
    engine::LoadHooks::Run(engine::LoadStage::BeforeFirstScene);
    engine::LoadHooks::Run(engine::LoadStage::AfterFirstScene);
}

bool SdkStartupFixture::RunUntil(const std::function<bool()>& done, int maxFrames) {
    // The default of 4000 frames is 500 s on the engine's clock, but with the 2 ms pause at least
    // 8 s of real time for the servers to answer.
    for (int frame = 0; frame < maxFrames; ++frame) {
        const auto started = std::chrono::steady_clock::now();
        loop.RunFrames(1, FrameSeconds);
        // Measured before the condition and the pause, so that longestFrame holds only the time
        // spent in the engine and the SDK.
        longestFrame = std::max(longestFrame, std::chrono::steady_clock::now() - started);
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// The engine's clock stands still during this wait, so delays counted in frames do not advance
// while a background answer is awaited.
bool SdkStartupFixture::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    return Eventually(done, limit);
}

}  // namespace sdktest
