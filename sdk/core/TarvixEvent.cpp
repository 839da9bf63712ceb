#include "sdk/core/TarvixEvent.h"

namespace Tarvix {

// The analytics pipeline behind this call arrives with the SDK's analytics; until then a
// reported level start goes nowhere.
void TarvixEvent::OnLevelStarted(int /*currentLevel*/, int /*score*/,
                                 const std::vector<CustomEventParameter>& /*customParameters*/) {}

}  // namespace Tarvix
