#pragma once

#include "engine/render/Texture.h"

#include <filesystem>
#include <string>

namespace engine {

// Writes the texture as an RGBA PNG file. Returns false and sets error when the file cannot be
// written; error is cleared on success.
bool WritePng(const Texture& texture, const std::filesystem::path& path, std::string& error);

}  // namespace engine
