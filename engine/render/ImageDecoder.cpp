#include "engine/render/ImageDecoder.h"

#include <stb_image.h>

#include <climits>
#include <string>
#include <vector>

namespace engine {

std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes, std::string& error) {
    error.clear();
    if (bytes.empty()) {
        error = "image data is empty";
        return nullptr;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "image data is too large to decode";
        return nullptr;
    }
    const auto length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
        error = std::string("image data is not a supported image: ") + stbi_failure_reason();
        return nullptr;
    }
    if (width < 1 || height < 1 || width > kMaxDecodedImageSide || height > kMaxDecodedImageSide) {
        error = "image is " + std::to_string(width) + "x" + std::to_string(height) +
                ", larger than the limit of " + std::to_string(kMaxDecodedImageSide) + "x" +
                std::to_string(kMaxDecodedImageSide);
        return nullptr;
    }
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (decoded == nullptr) {
        error = std::string("image data could not be decoded: ") + stbi_failure_reason();
        return nullptr;
    }
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::vector<std::uint8_t> rgba(decoded, decoded + size);
    stbi_image_free(decoded);
    return std::make_shared<Texture>(width, height, std::move(rgba));
}

}  // namespace engine
