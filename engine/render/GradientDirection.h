#pragma once

namespace engine {

// Vertical runs from the top colour to the bottom colour, horizontal from left to right.
enum class GradientDirection { Vertical, Horizontal };

}  // namespace engine
