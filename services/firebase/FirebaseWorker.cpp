#include "services/firebase/FirebaseWorker.h"

#include <exception>
#include <string>

#include "engine/platform/Log.h"

namespace services {

engine::JobQueue& FirebaseWorker::Shared() {
    static engine::JobQueue worker([](const std::exception& error) {
        engine::Log::Error(std::string("[FirebaseWorker] A Firebase continuation failed: ") + error.what());
    });
    return worker;
}

}  // namespace services
