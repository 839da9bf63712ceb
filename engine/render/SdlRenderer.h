#pragma once

#include "engine/render/GeometryRenderer.h"

#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
    std::string title = "Skyport";
    // The size the game draws at; the window scales it to fit, keeping the aspect ratio.
    int logicalWidth = 540;
    int logicalHeight = 960;
    bool vsync = true;
    FontFiles fonts;
};

// A resizable SDL2 window drawn with SDL_Renderer. Textures are uploaded on first draw and
// again when their generation changes, and released when they have not been drawn for a while.
// Pointer events arrive in logical pixels; on a high-density screen text is rendered at the
// screen's pixel density.
class SdlRenderer final : public GeometryRenderer {
public:
    // True when SDL can open its video subsystem; otherwise false with the reason in error.
    static bool DisplayAvailable(std::string& error);
    // Null with the reason in error when there is no display or the window cannot be made.
    static std::unique_ptr<SdlRenderer> Create(const WindowOptions& options, std::string& error);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    Vector2 Size() const override;
    void Clear(Color color) override;
    void PollEvents(std::vector<InputEvent>& events) override;

    std::size_t UploadedTextureCount() const;

protected:
    void DrawMesh(const Mesh& mesh, const Texture* texture) override;
    void ApplyClip(const std::optional<PixelRect>& clip) override;
    void PresentFrame() override;

private:
    struct Window;
    SdlRenderer(const WindowOptions& options, std::unique_ptr<Window> window);
    void UpdatePixelScale();

    std::unique_ptr<Window> _window;
};

}  // namespace engine
