#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

// Images larger than this on either side are refused before any pixel memory is allocated,
// since image bytes come from outside (downloads).
inline constexpr int kMaxDecodedImageSide = 4096;

// Decodes a PNG or JPEG image into an RGBA texture; other formats are refused.
// On failure returns null and sets error to a sentence naming the cause; error is cleared on
// success. Safe to call on any thread.
std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace engine
