/*
 * Runs the dependency check on the Firebase worker and keeps its answer in an atomic flag, which
 * DefaultInstance reads from whichever thread calls it.
 */
#include "services/firebase/FirebaseApp.h"

#include <atomic>
#include <stdexcept>

#include "engine/platform/Settings.h"
#include "services/firebase/FirebaseMainThread.h"
#include "services/firebase/FirebaseWorker.h"

namespace services {
namespace {

std::atomic<bool> gAvailable{false};

}  // namespace

FirebaseTask<DependencyStatus> FirebaseApp::CheckAndFixDependenciesAsync() {
    FirebaseMainThread::EnsurePump();
    FirebaseTask<DependencyStatus> task;
    FirebaseWorker::Post([task](std::stop_token) {
        const bool available = engine::Settings::GetBool("firebase.dependencies_available", true);
        // Stored before the task completes, so a continuation that sees Available can call
        // DefaultInstance at once.
        gAvailable = available;
        task.Succeed(available ? DependencyStatus::Available : DependencyStatus::UnavailableMissing);
    });
    return task;
}

FirebaseApp& FirebaseApp::DefaultInstance() {
    // Tested on every call, so a later check that finds the dependencies unavailable makes this
    // throw again.
    if (!gAvailable) {
        throw std::logic_error("Firebase has no default app before its dependencies were found available");
    }
    static FirebaseApp app;
    return app;
}

}  // namespace services
