#include "sdk/wallet/TKRoutineSemaphore.h"

#include <stdexcept>

#include "engine/core/Awaiters.h"

namespace Tarvix {

TKRoutineSemaphore::TKRoutineSemaphore(int initialCount, int maxCount)
    : _currentCount(initialCount), _maxCount(maxCount) {
    if (maxCount <= 0 || initialCount < 0 || initialCount > maxCount) {
        throw std::invalid_argument("A semaphore needs 0 <= initial count <= max count and a max count above 0");
    }
}

engine::Task<void> TKRoutineSemaphore::WaitAsync(engine::CancellationToken token) {
    // Several waiters may be resumed in the same frame, so the count is looked at again after
    // each wake-up rather than trusted from the condition.
    for (;;) {
        // A named awaiter: GCC 12 destroys a capturing lambda that is a temporary of the co_await twice.
        engine::WaitUntil slotFreeOrCancelled([this, token] { return _currentCount > 0 || token.stop_requested(); });
        co_await slotFreeOrCancelled;
        if (token.stop_requested()) {
            throw engine::OperationCancelled();
        }
        if (_currentCount > 0) {
            --_currentCount;
            co_return;
        }
    }
}

void TKRoutineSemaphore::Release() {
    if (_currentCount >= _maxCount) {
        throw std::logic_error("The semaphore has no slot taken to release");
    }
    ++_currentCount;
}

}  // namespace Tarvix
