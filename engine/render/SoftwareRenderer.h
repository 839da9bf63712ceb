#pragma once

#include "engine/render/GeometryRenderer.h"
#include "engine/render/Texture.h"

#include <deque>
#include <filesystem>
#include <string>

namespace engine {

// Draws frames into memory, with no display and no SDL video: for headless runs, screenshots
// and tests. Logical pixels are frame pixels.
class SoftwareRenderer final : public GeometryRenderer {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    explicit SoftwareRenderer(int width = kDefaultWidth, int height = kDefaultHeight,
                              const FontFiles& fonts = {});

    Vector2 Size() const override;
    void Clear(Color color) override;

    // The frame as drawn so far.
    const Texture& Frame() const { return _frame; }
    Rgba8 PixelAt(int x, int y) const { return _frame.GetPixel(x, y); }
    // Writes the frame as drawn so far; false with the reason in error when it cannot.
    bool SavePng(const std::filesystem::path& path, std::string& error) const;

    // Events handed out by the next PollEvents, for scripted headless runs.
    void QueueEvent(const InputEvent& event);
    void PollEvents(std::vector<InputEvent>& events) override;

protected:
    void DrawMesh(const Mesh& mesh, const Texture* texture) override;
    void ApplyClip(const std::optional<PixelRect>& clip) override;
    void PresentFrame() override {}

private:
    Texture _frame;
    PixelRect _clip;
    std::deque<InputEvent> _queued;
};

}  // namespace engine
