#pragma once

#include <cstdint>

namespace Tarvix {

// One analytics session: made at the SDK's start and again at every later login. Main thread.
class SessionData {
public:
    // The id is the server time in milliseconds times 10000 plus a random number below 9999, so
    // ids grow with time and two sessions of one millisecond still differ.
    SessionData();

    std::int64_t Id() const { return _id; }
    // Unix milliseconds, read just after the id.
    std::int64_t SessionStartTime() const { return _sessionStartTime; }

    void PauseSession() { _isPaused = true; }
    void ContinueSession() { _isPaused = false; }
    bool IsPaused() const { return _isPaused; }

private:
    std::int64_t _id;
    std::int64_t _sessionStartTime;
    bool _isPaused = false;
};

}  // namespace Tarvix
