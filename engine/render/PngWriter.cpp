/*
 * Saves a Texture's pixels through stb_image_write and turns its zero result into a readable
 * error.
 */
#include "engine/render/PngWriter.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool WritePng(const Texture& texture, const std::filesystem::path& path, std::string& error) {
    error.clear();
    // Cleared first, because a stale errno from an earlier call would otherwise end up in the
    // message.
    errno = 0;
    const int written = stbi_write_png(path.c_str(), texture.Width(), texture.Height(), 4,
                                       texture.Pixels().data(), texture.Width() * 4);
    if (written == 0) {
        error = "cannot write PNG " + path.string() +
                (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace engine
