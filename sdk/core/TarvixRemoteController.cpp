/*
 * Runs a chain of Remote Config calls and answers from the resulting value whether the SDK is
 * switched on. Init waits for the Firebase controller, so after a failed dependency check the
 * chain does not begin. At its end OnActivated sets the flag that SubscribeToInit and
 * IsInitialized read, then raises the two events.
 */
#include "sdk/core/TarvixRemoteController.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>

#include "sdk/core/RunNowOrWhenRaised.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TarvixFirebaseController.h"
#include "services/firebase/FirebaseRemoteConfig.h"

namespace Tarvix {

namespace {

using services::FirebaseRemoteConfig;

bool isInitialized = false;
bool isDisposed = false;

void OnActivated() {
    TKLogger::Log("RemoteConfig configured and ready!");
    // Set ahead of both raises, so handlers already see IsInitialized as true.
    isInitialized = true;
    TarvixRemoteController::Initialized.Raise();
    TarvixRemoteController::RemoteValuesActivated.Raise();
}

}  // namespace

engine::Event<> TarvixRemoteController::RemoteValuesActivated;
engine::Event<> TarvixRemoteController::Initialized;

bool TarvixRemoteController::IsTarvixActive() {
    const services::ConfigValue value = FirebaseRemoteConfig::GetValue(TarvixActiveKey);
    bool active = true;
    try {
        active = value.BooleanValue();
    } catch (const std::invalid_argument&) {
        // Text that does not convert, such as "maybe", ends here: it is logged as received and the
        // switch counts as on.
        TKLogger::LogError([&] {
            return std::string(TarvixActiveKey) + " is no boolean: \"" + value.StringValue() + "\", keeping the SDK on";
        });
        return true;
    }
    const char* const reading = active ? "True" : "False";
    if (value.Source() == services::ValueSource::RemoteValue) {
        TKLogger::Log([&] { return value.Key() + " Fetched From Remote With Value:" + reading; });
    } else {
        TKLogger::Log([&] { return value.Key() + " Couldn't Fetched From Remote, Using Default Value:" + reading; });
    }
    return active;
}

void TarvixRemoteController::SubscribeToInit(std::function<void()> action) {
    RunNowOrWhenRaised(isInitialized, Initialized, std::move(action));
}

bool TarvixRemoteController::IsDisposed() { return isDisposed; }

bool TarvixRemoteController::IsInitialized() const { return isInitialized; }

void TarvixRemoteController::Init() { TarvixFirebaseController::SubscribeToInit(&InitializeFirebaseRemote); }

void TarvixRemoteController::Dispose() {
    isInitialized = false;
    // Nothing here sets it back, so IsDisposed stays true even after a later Init, whereas
    // isInitialized is set again by the next activation.
    isDisposed = true;
}

void TarvixRemoteController::InitializeFirebaseRemote() {
    // Nested rather than started side by side, because activation applies what the fetch brought.
    FirebaseRemoteConfig::SetDefaultsAsync({{TarvixActiveKey, true}}).ContinueWith([](const auto&) {
        TKLogger::Log("Firebase defaults setted async.");
        TKLogger::Log("Firebase fetching started.");
        FirebaseRemoteConfig::FetchAsync(std::chrono::seconds(0)).ContinueWith([](const auto&) {
            TKLogger::Log("Firebase fetching finished.");
            TKLogger::Log("Firebase activating started.");
            FirebaseRemoteConfig::ActivateAsync().ContinueWithOnMainThread([](const auto&) { OnActivated(); });
        });
    });
}

}  // namespace Tarvix
