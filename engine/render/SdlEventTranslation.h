#pragma once

#include "engine/render/InputEvent.h"

#include <optional>

union SDL_Event;

namespace engine {

// Our record of an SDL event, or nothing for events the engine does not use.
std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event);

}  // namespace engine
