#pragma once

namespace game {

// How a speed arrow looks: at rest, or lit while the speed burst a tap on it started runs.
enum class SpeedArrowLook { Idle, Burst };

}  // namespace game
