#include "engine/render/ImageDecoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Start of image followed by the first marker's lead byte.
constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Sets error and returns false when a side is outside 1..kMaxDecodedImageSide.
bool CheckSides(unsigned long width, unsigned long height, std::string& error) {
    constexpr auto limit = static_cast<unsigned long>(kMaxDecodedImageSide);
    if (width >= 1 && height >= 1 && width <= limit && height <= limit) {
        return true;
    }
    error = "image is " + std::to_string(width) + "x" + std::to_string(height) + ", larger than the limit of " +
            std::to_string(limit) + "x" + std::to_string(limit);
    return false;
}

// Releases what libpng holds for a read, whichever way the read ends.
class PngRead {
public:
    PngRead() { _image.version = PNG_IMAGE_VERSION; }
    ~PngRead() { png_image_free(&_image); }
    PngRead(const PngRead&) = delete;
    PngRead& operator=(const PngRead&) = delete;

    png_image& Image() { return _image; }

private:
    png_image _image{};
};

// libpng's simplified reader, which keeps its setjmp error handling inside libpng. The header is
// read first, so the sides are checked before the pixel buffer exists.
std::shared_ptr<Texture> DecodePng(std::span<const std::uint8_t> bytes, std::string& error) {
    PngRead read;
    png_image& image = read.Image();
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        error = std::string("PNG image could not be decoded: ") + image.message;
        return nullptr;
    }
    if (!CheckSides(image.width, image.height, error)) {
        return nullptr;
    }
    // Eight bits a channel, straight alpha; colour types, bit depths, palettes, transparency and
    // interlacing are all converted by libpng.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
        error = std::string("PNG image could not be decoded: ") + image.message;
        return nullptr;
    }
    return std::make_shared<Texture>(static_cast<int>(image.width), static_cast<int>(image.height), std::move(rgba));
}

// libjpeg-turbo gives CMYK as stored, which for the Adobe files that make up nearly all CMYK JPEGs
// is inverted: 255 means no ink. Converts such pixels to opaque RGB in place.
void InvertedCmykToRgba(std::vector<std::uint8_t>& pixels) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned k = pixels[i + 3];
        for (std::size_t channel = 0; channel < 3; ++channel) {
            pixels[i + channel] = static_cast<std::uint8_t>((pixels[i + channel] * k + 127) / 255);
        }
        pixels[i + 3] = 255;
    }
}

std::shared_ptr<Texture> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string& error) {
    const std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
    if (!decoder) {
        error = "JPEG decoder could not be started";
        return nullptr;
    }
    const auto length = static_cast<unsigned long>(bytes.size());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(decoder.get(), bytes.data(), length, &width, &height, &subsampling, &colorspace) != 0) {
        error = std::string("JPEG image could not be decoded: ") + tjGetErrorStr2(decoder.get());
        return nullptr;
    }
    if (!CheckSides(static_cast<unsigned long>(width), static_cast<unsigned long>(height), error)) {
        return nullptr;
    }
    const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // A warning means damaged data (a cut-off download, say): refused rather than shown half grey.
    // The scan limit stops progressive files built to take minutes to decode.
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(decoder.get(), bytes.data(), length, pixels.data(), width, 0, height,
                      cmyk ? TJPF_CMYK : TJPF_RGBA, flags) != 0) {
        error = std::string("JPEG image could not be decoded: ") + tjGetErrorStr2(decoder.get());
        return nullptr;
    }
    if (cmyk) {
        InvertedCmykToRgba(pixels);
    }
    return std::make_shared<Texture>(width, height, std::move(pixels));
}

}  // namespace

std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes, std::string& error) {
    error.clear();
    if (bytes.empty()) {
        error = "image data is empty";
        return nullptr;
    }
    if (StartsWith(bytes, kPngSignature)) {
        return DecodePng(bytes, error);
    }
    if (StartsWith(bytes, kJpegSignature)) {
        return DecodeJpeg(bytes, error);
    }
    error = "image data is not a supported image: only PNG and JPEG are read";
    return nullptr;
}

}  // namespace engine
