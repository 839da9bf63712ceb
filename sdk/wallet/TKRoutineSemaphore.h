#pragma once

#include "engine/core/Task.h"
#include "engine/platform/Background.h"

namespace Tarvix {

// A counting semaphore for routines on the main thread: a routine awaits a free slot, polled once
// per frame, and gives it back with Release. Main thread only.
class TKRoutineSemaphore {
public:
    // Throws std::invalid_argument unless 0 <= initialCount <= maxCount and maxCount > 0.
    TKRoutineSemaphore(int initialCount, int maxCount);
    TKRoutineSemaphore(const TKRoutineSemaphore&) = delete;
    TKRoutineSemaphore& operator=(const TKRoutineSemaphore&) = delete;

    // Takes a slot, waiting while none is free. Throws engine::OperationCancelled when the token
    // is cancelled before a slot was taken; no slot is held then.
    engine::Task<void> WaitAsync(engine::CancellationToken token);
    // Throws std::logic_error when every slot is free already.
    void Release();

private:
    int _currentCount;
    int _maxCount;
};

}  // namespace Tarvix
