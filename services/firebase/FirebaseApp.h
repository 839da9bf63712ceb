#pragma once

#include <string>

#include "services/firebase/DependencyStatus.h"
#include "services/firebase/FirebaseTask.h"

namespace services {

// Firebase's app object, standing in for the phone's. The dependency check reports Available
// unless the setting firebase.dependencies_available is off, and then UnavailableMissing, as a
// device without the needed services would.
class FirebaseApp {
public:
    // Main thread: starts the main-thread pump and checks; the task completes on the worker.
    static FirebaseTask<DependencyStatus> CheckAndFixDependenciesAsync();
    // The default app; throws std::logic_error before a check found the dependencies available.
    static FirebaseApp& DefaultInstance();

    const std::string& Name() const { return _name; }

private:
    FirebaseApp() = default;

    std::string _name = "[DEFAULT]";
};

}  // namespace services
