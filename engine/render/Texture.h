#pragma once

#include "engine/render/Rgba8.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {

// An RGBA8 image owned on the CPU side, straight alpha, rows top to bottom.
//
// Backends upload a texture when they first draw it and again whenever its generation has
// changed, so every write must go through this class: SetPixel, Fill and MutablePixels advance
// the generation. Pixels written through a span from MutablePixels are picked up by the next
// draw, so fill the span before drawing, on the main thread.
//
// A texture made by size holds no pixels until they are first read or written, and Draw keeps
// its strokes until then: art drawn by code that is never shown (a hidden panel, a headless run's
// sprites) costs no memory. The first access paints the strokes in order, so the picture is the
// same as if they had been painted at once. That first access writes, so like any write it
// belongs to one thread at a time.
class Texture {
public:
    // A transparent image; a side below 1 is raised to 1 so a texture is never empty.
    Texture(int width, int height);
    // Takes width * height * 4 bytes; throws std::invalid_argument when the size does not match.
    Texture(int width, int height, std::vector<std::uint8_t> rgba);

    Texture(const Texture& other);
    Texture& operator=(const Texture& other);

    int Width() const { return _width; }
    int Height() const { return _height; }

    std::span<const std::uint8_t> Pixels() const {
        Realize();
        return _pixels;
    }
    std::span<std::uint8_t> MutablePixels();

    // Paints with stroke now when the pixels exist, or else when they are first needed.
    void Draw(std::function<void(Texture&)> stroke);

    // Reads outside the image give a transparent pixel; writes outside it are ignored.
    Rgba8 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba8 pixel);
    void Fill(Rgba8 pixel);

    // Changes whenever the pixels may have changed.
    std::uint64_t Generation() const { return _generation; }
    // Unique for the life of the process, so caches never confuse two textures.
    std::uint64_t Id() const { return _id; }

private:
    void Touch() { ++_generation; }
    // Makes the pixels exist: transparent, with the kept strokes painted over them.
    void Realize() const {
        if (_pixels.empty()) {
            PaintKeptStrokes();
        }
    }
    void PaintKeptStrokes() const;

    int _width;
    int _height;
    // Empty until realized; a realized texture always has width * height * 4 bytes.
    mutable std::vector<std::uint8_t> _pixels;
    mutable std::vector<std::function<void(Texture&)>> _keptStrokes;
    std::uint64_t _generation = 1;
    std::uint64_t _id;
};

}  // namespace engine
