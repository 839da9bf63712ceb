#pragma once

namespace engine {
class Transform;
}

namespace Tarvix {

class RewardBehaviour;

// Builds the inactive template of the "tokens earned" notice near the top of the screen: the
// earned amount in gold on a dark pill. The view controller starts a copy per reward; it fades
// out over the duration the settings give.
class RewardNoticeBuilder {
public:
    RewardNoticeBuilder() = delete;

    static RewardBehaviour* Build(engine::Transform* canvas);
};

}  // namespace Tarvix
