/*
 * Holds an image whose pixel memory is put off until something reads or writes it. Draw queues
 * strokes while there are no pixels; the first access goes through Realize to PaintKeptStrokes,
 * which allocates a transparent image and runs the queue in order. After that strokes run at once.
 * Writers call Touch so that the generation tells caches to refresh, while the id tells images
 * apart.
 */
#include "engine/render/Texture.h"

#include "engine/render/PackedRgba.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Relaxed order is enough because only the uniqueness of the number matters, not its order against
// other memory.
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::size_t ByteCount(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

Texture::Texture(int width, int height)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _id(NextTextureId()) {}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : _width(width), _height(height), _pixels(std::move(rgba)), _id(NextTextureId()) {
    // The sides are tested first because a negative one would turn into a huge size in ByteCount.
    if (width < 1 || height < 1 || _pixels.size() != ByteCount(width, height)) {
        throw std::invalid_argument("Texture: " + std::to_string(_pixels.size()) +
                                    " bytes do not make a " + std::to_string(width) + "x" +
                                    std::to_string(height) + " RGBA image");
    }
}

// A copy is a new image: it gets its own id so a backend caches it separately.
Texture::Texture(const Texture& other)
    : _width(other._width), _height(other._height), _id(NextTextureId()) {
    // Paints the source's strokes into the source, so they run once and the copy receives finished
    // pixels.
    other.Realize();
    _pixels = other._pixels;
}

Texture& Texture::operator=(const Texture& other) {
    if (this != &other) {
        other.Realize();
        _width = other._width;
        _height = other._height;
        _pixels = other._pixels;
        // Strokes queued for the old image must not outlive it. The id stays and the generation
        // advances, so this counts as a change to the same image.
        _keptStrokes.clear();
        Touch();
    }
    return *this;
}

std::span<std::uint8_t> Texture::MutablePixels() {
    Realize();
    // Advances the generation now, before the caller writes through the span.
    Touch();
    return _pixels;
}

void Texture::Draw(std::function<void(Texture&)> stroke) {
    if (_pixels.empty()) {
        _keptStrokes.push_back(std::move(stroke));
        return;
    }
    stroke(*this);
}

void Texture::PaintKeptStrokes() const {
    // The pixels must exist before a stroke runs: its own calls to Realize then do nothing instead
    // of coming back here, and a nested Draw paints at once.
    _pixels.assign(ByteCount(_width, _height), 0);
    const auto strokes = std::move(_keptStrokes);
    _keptStrokes.clear();
    // Strokes are kept only by Draw, which a const texture cannot be given.
    auto& self = const_cast<Texture&>(*this);
    for (const auto& stroke : strokes) {
        stroke(self);
    }
}

Rgba8 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return {};
    }
    Realize();
    // Four bytes per texel: in an image 10 wide, texel (3, 2) starts at byte (2 * 10 + 3) * 4 =
    // 92.
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel(int x, int y, Rgba8 pixel) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    Realize();
    std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = pixel.r;
    p[1] = pixel.g;
    p[2] = pixel.b;
    p[3] = pixel.a;
    Touch();
}

void Texture::Fill(Rgba8 pixel) {
    Realize();
    // One row by pixels, the others copied from it.
    const std::uint32_t word = packed::FromBytes(pixel.r, pixel.g, pixel.b, pixel.a);
    const auto rowBytes = static_cast<std::size_t>(_width) * 4;
    for (std::size_t i = 0; i < rowBytes; i += 4) {
        packed::Store(&_pixels[i], word);
    }
    for (std::size_t row = rowBytes; row < _pixels.size(); row += rowBytes) {
        std::memcpy(&_pixels[row], _pixels.data(), rowBytes);
    }
    Touch();
}

}  // namespace engine
