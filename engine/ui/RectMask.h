#pragma once

#include "engine/core/ComponentOf.h"

namespace engine {

// Clips what is drawn below its object to the object's rectangle, and hides the parts outside
// it from the pointer too (a scroll view's viewport).
class RectMask : public ComponentOf<RectMask> {};

}  // namespace engine
