/*
 * Turns the outcome of an asynchronous dependency check into one flag and one event. Init only
 * starts the check; its continuation creates the default app before it sets the flag and raises
 * Initialized, and a failed check leaves both untouched. SubscribeToInit reads the same flag to
 * choose between running and waiting.
 */
#include "sdk/core/TarvixFirebaseController.h"

#include <string>
#include <utility>

#include "sdk/core/RunNowOrWhenRaised.h"
#include "sdk/core/TKLogger.h"
#include "services/firebase/FirebaseApp.h"

namespace Tarvix {

namespace {

bool isInitialized = false;

void OnDependencyCheck(const services::FirebaseTask<services::DependencyStatus>& task) {
    if (task.IsFaulted()) {
        TKLogger::LogError([&] { return "Could not resolve all Firebase dependencies: " + task.Error(); });
        return;
    }
    const services::DependencyStatus status = task.Result();
    if (status != services::DependencyStatus::Available) {
        TKLogger::LogError([&] {
            return "Could not resolve all Firebase dependencies: " + std::string(services::DependencyStatusName(status));
        });
        return;
    }
    services::FirebaseApp::DefaultInstance();
    TKLogger::Log("TarvixFirebaseController", "Firebase SDK Initialized");
    // Set before the raise, so a handler that calls SubscribeToInit from inside the event runs its
    // action at once instead of waiting.
    isInitialized = true;
    TarvixFirebaseController::Initialized.Raise();
}

}  // namespace

engine::Event<> TarvixFirebaseController::Initialized;

void TarvixFirebaseController::SubscribeToInit(std::function<void()> action) {
    RunNowOrWhenRaised(isInitialized, Initialized, std::move(action));
}

bool TarvixFirebaseController::IsInitialized() const { return isInitialized; }

void TarvixFirebaseController::Init() {
    services::FirebaseApp::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(&OnDependencyCheck);
}

void TarvixFirebaseController::Dispose() { isInitialized = false; }

}  // namespace Tarvix
