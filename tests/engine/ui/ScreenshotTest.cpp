#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TexturePainter.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneView.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <set>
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
    canvas->SetReferenceResolution({360.0f, 640.0f});
    auto* bar = engine::GameObject::Create("Bar", canvas->GetTransform());
    auto* rect = bar->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({0.0f, -250.0f});
    rect->SetSizeDelta({300.0f, 60.0f});
    bar->AddComponent<engine::Image>()->SetColor(Color::FromBytes(30, 160, 60));
    auto* label = engine::GameObject::Create("Label", bar->GetTransform());
    label->AddComponent<engine::RectTransform>()->SetSizeDelta({300.0f, 60.0f});
    label->AddComponent<engine::Text>("Skyport <color=#FF2020>1</color>");

    loop.RunFrames(3, 1.0 / 60.0);

    const auto path = std::filesystem::temp_directory_path() / ("skyport-ui-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(renderer.SavePng(path, error)) << error;
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    std::filesystem::remove(path);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 180);
    EXPECT_EQ(height, 320);
    std::set<std::uint32_t> colours;
    for (int i = 0; i < width * height; ++i) {
        colours.insert(static_cast<std::uint32_t>(pixels[i * 4] << 16 | pixels[i * 4 + 1] << 8 | pixels[i * 4 + 2]));
    }
    // Sky in a corner, the sun in the middle, the bar near the bottom (canvas scale 0.5).
    const auto at = [&](int x, int y) {
        const stbi_uc* p = pixels + (y * width + x) * 4;
        return Color::FromBytes(p[0], p[1], p[2]);
    };
    EXPECT_EQ(at(2, 2), Color::FromBytes(40, 120, 200));
    EXPECT_EQ(at(90, 160), Color::FromBytes(250, 200, 40));
    EXPECT_EQ(at(160, 296), Color::FromBytes(30, 160, 60));
    EXPECT_GT(colours.size(), 4u);
    stbi_image_free(pixels);
}

}  // namespace
