// Image decoding of downloaded bytes. Besides crashes and sanitizer reports, this checks what
// DecodeImage promises: a texture within the side limit holding all its pixels, or null and a cause.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/render/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error = "left over from an earlier call";
    const auto texture = engine::DecodeImage(std::span<const std::uint8_t>(data, size), error);
    if (!texture) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    const int width = texture->Width();
    const int height = texture->Height();
    if (!error.empty() || width < 1 || height < 1 || width > engine::kMaxDecodedImageSide ||
        height > engine::kMaxDecodedImageSide ||
        texture->Pixels().size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        std::abort();
    }
    return 0;
}
