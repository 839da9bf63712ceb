/*
 * Takes a small scene through the whole path from objects to an image file and back. A camera
 * background, a world sprite and a canvas with a bar and a label are drawn by a view attached to
 * the frame loop, saved as PNG, read back and decoded. The checks then look only at the decoded
 * picture, so a mistake in drawing, saving or decoding would show up in the same few pixels.
 */
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TexturePainter.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneView.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>
#include <string>
#include <unistd.h>

namespace {

using engine::Color;

TEST(UiScreenshotTest, ASmallSceneDrawnOffscreenBecomesAPngOfTheFrame) {
    engine::SoftwareRenderer renderer(180, 320);
    engine::FrameLoop loop;
    engine::SceneView view(renderer);
    view.Attach(loop);

    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag(std::string(engine::Camera::MainCameraTag));
    cameraObject->AddComponent<engine::Camera>()->SetBackgroundColor(Color::FromBytes(40, 120, 200));

    auto texture = engine::TexturePainter::NewTexture(100, 100);
    engine::TexturePainter(*texture).FillCircle({50.0f, 50.0f}, 48.0f, Color::FromBytes(250, 200, 40));
    engine::GameObject::Create("Sun")->AddComponent<engine::SpriteRenderer>(engine::Sprite::FromTexture(texture));

    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    // 180 / 360 and 320 / 640 both give 0.5, so the scale is the same whether width or height
    // decides it.
    canvas->SetReferenceResolution({360.0f, 640.0f});
    auto* bar = engine::GameObject::Create("Bar", canvas->GetTransform());
    auto* rect = bar->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({0.0f, -250.0f});
    rect->SetSizeDelta({300.0f, 60.0f});
    bar->AddComponent<engine::Image>()->SetColor(Color::FromBytes(30, 160, 60));
    auto* label = engine::GameObject::Create("Label", bar->GetTransform());
    label->AddComponent<engine::RectTransform>()->SetSizeDelta({300.0f, 60.0f});
    label->AddComponent<engine::Text>("Skyport <color=#FF2020>1</color>");

    // The view draws as part of the loop's frames, so they have to run before the picture is
    // saved.
    loop.RunFrames(3, 1.0 / 60.0);

    // The process id keeps test processes running at the same time from writing the same file.
    const auto path = std::filesystem::temp_directory_path() / ("skyport-ui-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(renderer.SavePng(path, error)) << error;
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Removed before the decoding is checked, so a failed check leaves no file behind; the bytes
    // are already in memory.
    std::filesystem::remove(path);
    const auto shot = engine::DecodeImage(bytes, error);
    ASSERT_NE(shot, nullptr) << error;
    EXPECT_EQ(shot->Width(), 180);
    EXPECT_EQ(shot->Height(), 320);
    // Red, green and blue each get their own eight bits of the key, so two pixels share an entry
    // only when their colours match. Alpha is left out.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < shot->Height(); ++y) {
        for (int x = 0; x < shot->Width(); ++x) {
            const engine::Rgba8 pixel = shot->GetPixel(x, y);
            colours.insert(static_cast<std::uint32_t>(pixel.r << 16 | pixel.g << 8 | pixel.b));
        }
    }
    // Sky in a corner, the sun in the middle, the bar near the bottom (canvas scale 0.5).
    const auto at = [&](int x, int y) {
        const engine::Rgba8 pixel = shot->GetPixel(x, y);
        return Color::FromBytes(pixel.r, pixel.g, pixel.b);
    };
    EXPECT_EQ(at(2, 2), Color::FromBytes(40, 120, 200));
    EXPECT_EQ(at(90, 160), Color::FromBytes(250, 200, 40));
    // The bar's centre is at 160 + 250 * 0.5 = 285 and its size is 150 x 30, so it spans x 15..165
    // and y 270..300. This point lies near its lower right corner, clear of the label's glyphs.
    EXPECT_EQ(at(160, 296), Color::FromBytes(30, 160, 60));
    // Sky, sun and bar account for three colours, so at least two more must come from elsewhere,
    // such as the label or softened edges.
    EXPECT_GT(colours.size(), 4u);
}

}  // namespace
