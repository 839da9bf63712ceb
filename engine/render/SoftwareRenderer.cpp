/*
 * Draws meshes on the CPU into a single Texture that can be read or saved at any time. ApplyClip
 * stores the rectangle that later DrawMesh calls hand to the rasterizer, while Clear fills the
 * frame regardless of it. Events come only from QueueEvent.
 */
#include "engine/render/SoftwareRenderer.h"

#include "engine/render/PngWriter.h"
#include "engine/render/TriangleRasterizer.h"

namespace engine {

// The clip starts as the whole frame and reads its size, so _frame must stay declared before
// _clip.
SoftwareRenderer::SoftwareRenderer(int width, int height, const FontFiles& fonts)
    : GeometryRenderer(fonts),
      _frame(width, height),
      _clip{0, 0, _frame.Width(), _frame.Height()} {}

Vector2 SoftwareRenderer::Size() const {
    return Vector2{static_cast<float>(_frame.Width()), static_cast<float>(_frame.Height())};
}

void SoftwareRenderer::Clear(Color color) {
    _frame.Fill(Rgba8{color.RedByte(), color.GreenByte(), color.BlueByte(), color.AlphaByte()});
}

bool SoftwareRenderer::SavePng(const std::filesystem::path& path, std::string& error) const {
    return WritePng(_frame, path, error);
}

void SoftwareRenderer::QueueEvent(const InputEvent& event) { _queued.push_back(event); }

void SoftwareRenderer::PollEvents(std::vector<InputEvent>& events) {
    events.insert(events.end(), _queued.begin(), _queued.end());
    // Each queued event is handed out once.
    _queued.clear();
}

void SoftwareRenderer::DrawMesh(const Mesh& mesh, const Texture* texture) {
    TriangleRasterizer::Draw(_frame, mesh, texture, _clip);
}

void SoftwareRenderer::ApplyClip(const std::optional<PixelRect>& clip) {
    _clip = clip.value_or(PixelRect{0, 0, _frame.Width(), _frame.Height()});
}

}  // namespace engine
