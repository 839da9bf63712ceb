#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"

namespace Tarvix {

// Logs the device in to the Drelt platform and keeps it logged in. Started once the first scene
// has loaded: it asks the device for its advertising identifier, starts the platform client and
// opens the transport; once the transport is open it logs in with the app's platform API key and
// the credentials of earlier logins. A failed login is tried again after a delay that doubles
// from 1 s up to 64 s and then starts over; a request that fails on an expired session opens the
// transport and logs in again. Every successful login saves the returned credentials and raises
// DreltPlatformLoggedIn on the main thread.
//
// The platform client reports on its own threads; those handlers touch only atomic state and the
// client, and hand everything else to the main thread through the dispatcher.
class TKPlatformController {
public:
    TKPlatformController() = delete;

    // Raised on the main thread after each successful login.
    static engine::Event<> DreltPlatformLoggedIn;

    // A login succeeded and no new one has started since.
    static bool LoggedIn();
    // Failed logins counted modulo 7; a successful login leaves it as it is.
    static std::int32_t LoginAttempts();
    // Values above 6 wrap to 0.
    static void SetLoginAttempts(std::int32_t loginAttempts);
    // Seconds before the next login: 2 to the power of LoginAttempts, at most 64.
    static float LoginDelayTimer();

    // Main thread, once the first scene has loaded.
    static void Init();
    static void StartInitializing();
    // Any thread.
    static void OpenTransport();
    // Main thread: builds the login request and hands it to the platform client.
    static void Login();
    // Closes the platform client on a background thread, once the analytics batches handed to it
    // are answered or their wait has run out (DreltAnalytic::EndWaitLimit); returns at once.
    static void Dispose();
    // Waits for the close that Dispose started; false when none was started.
    static bool AwaitDisposed();

    static void OnAdvertisingIdentifierResponse(const std::string& advertisingId, bool trackingEnabled,
                                                const std::string& errorMsg);
};

}  // namespace Tarvix
