/*
 * Shows meshes from GeometryRenderer in an SDL window. Create starts SDL video, opens the window
 * and its SDL_Renderer and hands them over in a Window, whose destructor undoes all of it.
 * DrawMesh finds or refreshes the GPU copy of a texture and submits the triangles; PresentFrame
 * shows the result and then ages those copies, using a frame counter kept in Window. PollEvents
 * also watches for size changes, because the text pixel scale depends on the output size.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/platform/Log.h"
#include "engine/render/SdlEventTranslation.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// GPU copies of textures not drawn for this many frames are released.
constexpr std::uint64_t kUploadLifetimeFrames = 300;

// The GPU copy of one Texture and what is needed to tell whether it is stale. It has no
// destructor, so whoever removes an entry must destroy the SDL texture first.
struct Upload {
    SDL_Texture* texture = nullptr;
    std::uint64_t generation = 0;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsedFrame = 0;
};

SDL_Color ToSdl(const Color& color) {
    return SDL_Color{color.RedByte(), color.GreenByte(), color.BlueByte(), color.AlphaByte()};
}

// The largest whole-percent scale of the logical size that fits the usable desktop, so a
// 540x960 portrait window is not taller than a laptop screen.
float FittingWindowScale(int width, int height) {
    SDL_Rect usable;
    // If the desktop size is unknown, the window opens at its full logical size.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return 1.0f;
    }
    const float fit = std::min(static_cast<float>(usable.w) * 0.95f / static_cast<float>(width),
                               static_cast<float>(usable.h) * 0.9f / static_cast<float>(height));
    // Rounding down keeps the window within the fit: a usable height of 700 for a logical 960
    // gives 0.656, so 0.65. The limits stop it from growing past the logical size or shrinking
    // below a quarter of it.
    return std::clamp(std::floor(fit * 100.0f) / 100.0f, 0.25f, 1.0f);
}

}  // namespace

// Owns the SDL objects and one reference to the video subsystem. Create one only after
// SDL_InitSubSystem has succeeded, since the destructor gives that reference back.
struct SdlRenderer::Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int logicalWidth = 0;
    int logicalHeight = 0;
    // Keyed by Texture::Id, so no pointer to the caller's texture is kept.
    std::unordered_map<std::uint64_t, Upload> uploads;
    // Scratch space for DrawMesh, kept between calls to reuse its memory.
    std::vector<SDL_Vertex> vertices;
    std::uint64_t frame = 0;

    ~Window() {
        // The order matters: destroying the renderer also frees its textures, so they must go
        // first, and the renderer must go before its window.
        for (auto& [id, upload] : uploads) {
            SDL_DestroyTexture(upload.texture);
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Returns the up-to-date GPU copy, or null when SDL cannot create it. The result stays owned
    // by the uploads map.
    SDL_Texture* Uploaded(const Texture& texture) {
        // An unknown id gets an empty entry here, so the check for a null texture below must come
        // with the generation check.
        Upload& upload = uploads[texture.Id()];
        upload.lastUsedFrame = frame;
        if (upload.texture != nullptr && upload.generation == texture.Generation()) {
            return upload.texture;
        }
        // Only a new size needs a new SDL texture; changed pixels of the same size are written
        // into the existing one.
        if (upload.texture == nullptr || upload.width != texture.Width() ||
            upload.height != texture.Height()) {
            if (upload.texture != nullptr) {
                SDL_DestroyTexture(upload.texture);
            }
            upload.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                               SDL_TEXTUREACCESS_STATIC, texture.Width(),
                                               texture.Height());
            if (upload.texture == nullptr) {
                Log::Error(std::string("Window: cannot create a texture: ") + SDL_GetError());
                // Removes the empty entry, so later cleanup never meets a null texture and the
                // next draw tries again. The upload reference is invalid from here on.
                uploads.erase(texture.Id());
                return nullptr;
            }
            SDL_SetTextureBlendMode(upload.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(upload.texture, SDL_ScaleModeLinear);
            upload.width = texture.Width();
            upload.height = texture.Height();
        }
        // The last argument is the length of a row in bytes, four for each pixel.
        SDL_UpdateTexture(upload.texture, nullptr, texture.Pixels().data(), texture.Width() * 4);
        upload.generation = texture.Generation();
        return upload.texture;
    }

    // Called once a frame, after presenting. A texture last drawn in frame 10 is kept while the
    // counter is at most 310 and released when it reaches 311, after 300 frames without a draw.
    void ReleaseUnused() {
        ++frame;
        std::erase_if(uploads, [&](auto& entry) {
            if (frame - entry.second.lastUsedFrame <= kUploadLifetimeFrames) {
                return false;
            }
            SDL_DestroyTexture(entry.second.texture);
            return true;
        });
    }
};

// Starts the video subsystem just to see which driver SDL picks, then stops it again. SDL counts
// these starts, so a window that is already open keeps running.
bool SdlRenderer::DisplayAvailable(std::string& error) {
    error.clear();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display is available: SDL video did not start (") +
                SDL_GetError() + ")";
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; they count as a display
    // only when the user asked for them by name.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // The driver name was copied into a string above, so it remains usable after this.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if ((driver == "offscreen" || driver == "dummy") && (requested == nullptr || driver != requested)) {
        error = "no display is available: SDL found only its invisible \"" + driver + "\" video driver";
        return false;
    }
    return true;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Create(const WindowOptions& options, std::string& error) {
    error.clear();
    if (options.logicalWidth < 1 || options.logicalHeight < 1) {
        error = "window size must be positive";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display is available: SDL video did not start (") +
                SDL_GetError() + ")";
        return nullptr;
    }
    // From here on each early return destroys the Window, which closes whatever was opened so far.
    auto window = std::make_unique<Window>();
    window->logicalWidth = options.logicalWidth;
    window->logicalHeight = options.logicalHeight;
    const float scale = FittingWindowScale(options.logicalWidth, options.logicalHeight);
    window->window = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        static_cast<int>(static_cast<float>(options.logicalWidth) * scale),
        static_cast<int>(static_cast<float>(options.logicalHeight) * scale),
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window->window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    window->renderer = SDL_CreateRenderer(window->window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (window->renderer == nullptr) {
        // Falls back to SDL's software renderer when no accelerated one can be made; vsync is not
        // asked for in that case.
        window->renderer = SDL_CreateRenderer(window->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window->renderer == nullptr) {
        error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    // Lets all drawing use logical coordinates: SDL scales them to the window and adds bars where
    // the aspect ratio differs.
    SDL_RenderSetLogicalSize(window->renderer, options.logicalWidth, options.logicalHeight);
    SDL_SetRenderDrawBlendMode(window->renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(window->renderer, &info) == 0) {
        Log::Info(std::string("Window: drawing with SDL renderer ") + info.name);
    }
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(options, std::move(window)));
}

SdlRenderer::SdlRenderer(const WindowOptions& options, std::unique_ptr<Window> window)
    : GeometryRenderer(options.fonts), _window(std::move(window)) {
    UpdatePixelScale();
}

// Defined here because the unique_ptr needs the complete Window type to delete it.
SdlRenderer::~SdlRenderer() = default;

Vector2 SdlRenderer::Size() const {
    return Vector2{static_cast<float>(_window->logicalWidth),
                   static_cast<float>(_window->logicalHeight)};
}

void SdlRenderer::UpdatePixelScale() {
    int outputWidth = 0;
    int outputHeight = 0;
    // On failure the previous text scale stays in use.
    if (SDL_GetRendererOutputSize(_window->renderer, &outputWidth, &outputHeight) != 0) {
        return;
    }
    // The smaller ratio is the one SDL scales by: 540x960 shown on 1080x2400 gives 2, not 2.5.
    const float scale =
        std::min(static_cast<float>(outputWidth) / static_cast<float>(_window->logicalWidth),
                 static_cast<float>(outputHeight) / static_cast<float>(_window->logicalHeight));
    // Below one the logical size is shrunk anyway; rendering text smaller would only lose detail.
    Text().SetPixelScale(std::max(scale, 1.0f));
}

void SdlRenderer::Clear(Color color) {
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(_window->renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_window->renderer);
}

void SdlRenderer::DrawMesh(const Mesh& mesh, const Texture* texture) {
    SDL_Texture* uploaded = nullptr;
    if (texture != nullptr) {
        uploaded = _window->Uploaded(*texture);
        // Without its texture the mesh is skipped, as drawing it untextured would show plain
        // coloured shapes.
        if (uploaded == nullptr) {
            return;
        }
    }
    auto& vertices = _window->vertices;
    vertices.clear();
    vertices.reserve(mesh.vertices.size());
    for (const Vertex& vertex : mesh.vertices) {
        vertices.push_back(SDL_Vertex{SDL_FPoint{vertex.position.x, vertex.position.y},
                                      ToSdl(vertex.color), SDL_FPoint{vertex.uv.x, vertex.uv.y}});
    }
    SDL_RenderGeometry(_window->renderer, uploaded, vertices.data(),
                       static_cast<int>(vertices.size()), mesh.indices.data(),
                       static_cast<int>(mesh.indices.size()));
}

void SdlRenderer::ApplyClip(const std::optional<PixelRect>& clip) {
    if (!clip) {
        // A null rectangle turns clipping off.
        SDL_RenderSetClipRect(_window->renderer, nullptr);
        return;
    }
    const SDL_Rect rect{clip->x, clip->y, clip->width, clip->height};
    SDL_RenderSetClipRect(_window->renderer, &rect);
}

void SdlRenderer::PresentFrame() {
    // Present comes first, so textures drawn in this frame count as used before the counter moves
    // on.
    SDL_RenderPresent(_window->renderer);
    _window->ReleaseUnused();
}

void SdlRenderer::PollEvents(std::vector<InputEvent>& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Handled before translation, which gives nothing for this event. The text scale is then
        // right for the next frame.
        if (event.type == SDL_WINDOWEVENT &&
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            UpdatePixelScale();
        }
        if (auto translated = TranslateSdlEvent(event)) {
            events.push_back(*translated);
        }
    }
}

std::size_t SdlRenderer::UploadedTextureCount() const { return _window->uploads.size(); }

}  // namespace engine
