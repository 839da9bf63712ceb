/*
 * Turns text runs into white textures through SDL_ttf and remembers them, along with their widths,
 * between frames. Measure, Metrics and Render first ask Impl::Font for an open font, and a null
 * one ends the call with zeros or null. Measure and Render then look the run up under RunKey and
 * call SDL_ttf only on a miss, stamping the entry with the current frame. EndFrame advances that
 * frame and ages both caches, so without it nothing is dropped for age. Changing the font files or
 * the pixel scale closes the fonts and empties both caches.
 */
#include "engine/render/TextRasterizer.h"

#include "engine/platform/Log.h"
#include "engine/render/PixelRect.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

// Runs not drawn for this many frames are dropped, and the cache never holds more runs than
// the limit, so changing labels (counters, timers) cannot grow it without bound.
constexpr std::uint64_t kRunLifetimeFrames = 180;
// Applied by Age to the runs and the widths separately, so each cache has its own 512.
constexpr std::size_t kMaxCachedRuns = 512;
// Larger sizes are drawn at this size; glyph surfaces beyond it only cost memory.
constexpr int kMaxFontPixels = 512;

// Shares ownership with callers: a texture that Render handed out stays valid after its entry is
// dropped.
struct CachedRun {
    std::shared_ptr<const Texture> texture;
    std::uint64_t lastUsedFrame = 0;
};

// The width stays in device pixels as SDL_ttf reports it; Measure converts it on the way out.
struct CachedWidth {
    int devicePixels = 0;
    std::uint64_t lastUsedFrame = 0;
};

// Drops entries not used for the lifetime, then the oldest beyond the limit.
template <typename Entry>
void Age(std::unordered_map<std::string, Entry>& cache, std::uint64_t frame) {
    // An entry last used in frame 10 survives while the counter is at most 190 and goes at 191,
    // when the difference is 181.
    std::erase_if(cache, [&](const auto& entry) {
        return frame - entry.second.lastUsedFrame > kRunLifetimeFrames;
    });
    // Also guards the loop below, whose unsigned subtraction would wrap with fewer entries than
    // the limit.
    if (cache.size() <= kMaxCachedRuns) {
        return;
    }
    // Keys are copied out because erasing from the map while walking it would invalidate the
    // iterator in use.
    std::vector<std::pair<std::uint64_t, std::string>> byAge;
    byAge.reserve(cache.size());
    for (const auto& [key, entry] : cache) {
        byAge.emplace_back(entry.lastUsedFrame, key);
    }
    // Oldest frame first, equal frames by key. With 515 entries the first 3 are erased.
    std::sort(byAge.begin(), byAge.end());
    for (std::size_t i = 0; i < byAge.size() - kMaxCachedRuns; ++i) {
        cache.erase(byAge[i].second);
    }
}

// Converts to bytes in R, G, B, A order, the layout Texture takes, and frees only its own
// converted copy; the caller still owns the surface passed in. Null when the conversion fails.
std::shared_ptr<const Texture> SurfaceToTexture(SDL_Surface* rendered) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    // Rows are copied one by one because a surface's pitch may be larger than its width times 4,
    // while Texture wants rows with no padding.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&pixels[y * rowBytes], source + static_cast<std::size_t>(y) * rgba->pitch,
                    rowBytes);
    }
    auto texture = std::make_shared<const Texture>(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return texture;
}

}  // namespace

struct TextRasterizer::Impl {
    FontFiles files;
    float pixelScale = 1.0f;
    bool ttfReady = false;
    std::string error;
    // Owned fonts by bold flag and device pixel size; null marks a file that failed to open.
    std::map<std::pair<bool, int>, TTF_Font*> fonts;
    std::unordered_map<std::string, CachedRun> runs;
    std::unordered_map<std::string, CachedWidth> widths;
    // Number of EndFrame calls so far, the clock for both caches.
    std::uint64_t frame = 0;

    Impl(FontFiles fontFiles) : files(std::move(fontFiles)) {
        // When this fails, Font returns null from then on, so text measures as zero and renders as
        // null instead of stopping the program.
        ttfReady = TTF_Init() == 0;
        if (!ttfReady) {
            error = std::string("text is unavailable: SDL_ttf did not start: ") + TTF_GetError();
            Log::Error(error);
        }
    }

    ~Impl() {
        // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
        CloseFonts();
        if (ttfReady) {
            TTF_Quit();
        }
    }

    // The runs and widths go with the fonts because their keys name only the face and size, not
    // the file: after a switch of files, old pictures would otherwise be found under the same key.
    void CloseFonts() {
        for (auto& [key, font] : fonts) {
            if (font != nullptr) {
                TTF_CloseFont(font);
            }
        }
        fonts.clear();
        runs.clear();
        widths.clear();
    }

    // Names a run by face, size and text.
    std::string RunKey(std::string_view text, const TextStyle& style) const {
        // Bold text "Hello" at 24 device pixels gives "b24:Hello". The text comes last, after the
        // first colon, so colons inside it cannot make two runs share a key.
        std::string key;
        key.reserve(text.size() + 8);
        key += style.bold ? 'b' : 'r';
        key += std::to_string(PixelSize(style));
        key += ':';
        key += text;
        return key;
    }

    // Size 24 at scale 1.5 gives 36. Fonts and cached runs both use this rounded size, so styles
    // of 24.0 and 24.3 at scale 1 share them.
    int PixelSize(const TextStyle& style) const {
        return ClampToPixel(std::round(style.size * pixelScale), 1, kMaxFontPixels);
    }

    // Opens each face and size once; a file that fails is remembered as null so the error is
    // logged once instead of every frame.
    TTF_Font* Font(const TextStyle& style) {
        if (!ttfReady) {
            return nullptr;
        }
        const auto key = std::make_pair(style.bold, PixelSize(style));
        auto found = fonts.find(key);
        if (found != fonts.end()) {
            return found->second;
        }
        const std::filesystem::path& path = style.bold ? files.bold : files.regular;
        TTF_Font* font = TTF_OpenFont(path.c_str(), key.second);
        if (font == nullptr) {
            error = "text is unavailable: cannot open font " + path.string() + ": " + TTF_GetError();
            Log::Error(error);
        }
        fonts.emplace(key, font);
        return font;
    }

    // Divides by the scale, which SetPixelScale keeps above zero.
    float ToLogical(int devicePixels) const { return static_cast<float>(devicePixels) / pixelScale; }
};

TextRasterizer::TextRasterizer(FontFiles files) : _impl(std::make_unique<Impl>(std::move(files))) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
TextRasterizer::~TextRasterizer() = default;

void TextRasterizer::SetFontFiles(FontFiles files) {
    _impl->CloseFonts();
    _impl->files = std::move(files);
    // Only a font error can be cured by new files; a failed SDL_ttf start stays reported.
    if (_impl->ttfReady) {
        _impl->error.clear();
    }
}

void TextRasterizer::SetPixelScale(float scale) {
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    // An unchanged scale returns early and keeps the caches.
    if (!(scale > 0.0f) || scale == _impl->pixelScale) {
        return;
    }
    _impl->CloseFonts();
    _impl->pixelScale = scale;
}

float TextRasterizer::PixelScale() const { return _impl->pixelScale; }

Vector2 TextRasterizer::Measure(std::string_view text, const TextStyle& style) {
    TTF_Font* font = _impl->Font(style);
    if (font == nullptr) {
        return {0.0f, 0.0f};
    }
    // The height is the font's own, not the text's, so every run of a style measures equally high,
    // even an empty one.
    const float height = _impl->ToLogical(TTF_FontHeight(font));
    if (text.empty()) {
        return {0.0f, height};
    }
    std::string key = _impl->RunKey(text, style);
    auto found = _impl->widths.find(key);
    if (found == _impl->widths.end()) {
        int width = 0;
        int ignoredHeight = 0;
        // The view may not end in a null character, which SDL_ttf needs, hence the copy. A failure
        // is not cached, so the next call tries again.
        if (TTF_SizeUTF8(font, std::string(text).c_str(), &width, &ignoredHeight) != 0) {
            return {0.0f, height};
        }
        found = _impl->widths.emplace(std::move(key), CachedWidth{width, 0}).first;
    }
    // Stamps new and found entries alike; the 0 given to a new one never outlasts this line.
    found->second.lastUsedFrame = _impl->frame;
    return {_impl->ToLogical(found->second.devicePixels), height};
}

FontMetrics TextRasterizer::Metrics(const TextStyle& style) {
    TTF_Font* font = _impl->Font(style);
    if (font == nullptr) {
        return {};
    }
    // SDL_ttf gives the descent as a negative offset below the baseline; it is negated so
    // FontMetrics holds a positive distance. A descent of -7 at scale 2 becomes 3.5.
    return {_impl->ToLogical(TTF_FontAscent(font)), _impl->ToLogical(-TTF_FontDescent(font)),
            _impl->ToLogical(TTF_FontLineSkip(font))};
}

std::shared_ptr<const Texture> TextRasterizer::Render(std::string_view text,
                                                      const TextStyle& style) {
    if (text.empty()) {
        return nullptr;
    }
    TTF_Font* font = _impl->Font(style);
    if (font == nullptr) {
        return nullptr;
    }
    std::string key = _impl->RunKey(text, style);
    auto found = _impl->runs.find(key);
    if (found != _impl->runs.end()) {
        found->second.lastUsedFrame = _impl->frame;
        return found->second.texture;
    }
    const std::string terminated(text);
    // White leaves the colour to the later tint, so one cached run serves text of any colour.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, terminated.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        return nullptr;
    }
    auto texture = SurfaceToTexture(surface);
    SDL_FreeSurface(surface);
    // Failures are not cached, so the run is tried again on the next call.
    if (texture != nullptr) {
        _impl->runs.emplace(std::move(key), CachedRun{texture, _impl->frame});
    }
    return texture;
}

void TextRasterizer::EndFrame() {
    // Counted before ageing, so runs used in the frame just ended have an age of 1.
    ++_impl->frame;
    Age(_impl->runs, _impl->frame);
    Age(_impl->widths, _impl->frame);
}

std::size_t TextRasterizer::CachedRunCount() const { return _impl->runs.size(); }

const std::string& TextRasterizer::Error() const { return _impl->error; }

}  // namespace engine
