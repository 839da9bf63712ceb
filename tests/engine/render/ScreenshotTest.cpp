#include "engine/render/SoftwareRenderer.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <set>
#include <unistd.h>

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;

std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() /
           ("skyport-render-" + std::to_string(::getpid()) + "-" + name);
}

TEST(ScreenshotTest, WritesAPngOfTheFrame) {
    engine::SoftwareRenderer renderer(120, 200);
    renderer.Clear(Color::FromBytes(40, 120, 200));
    renderer.FillRoundedRect(Rect{10, 150, 100, 40}, 12, Color::FromBytes(250, 180, 30));
    renderer.FillCircle(Vector2{60, 60}, 30, Color::White());
    renderer.DrawText("Skyport", Vector2{20, 160}, {18.0f, true}, Color::Black());
    renderer.Present();

    const auto path = TempFile("shot.png");
    std::string error;
    ASSERT_TRUE(renderer.SavePng(path, error)) << error;
    EXPECT_TRUE(error.empty());

    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 200);
    std::set<std::uint32_t> colours;
    for (int i = 0; i < width * height; ++i) {
        colours.insert(pixels[i * 4] << 16 | pixels[i * 4 + 1] << 8 | pixels[i * 4 + 2]);
    }
    EXPECT_GT(colours.size(), 3u);
    // Same bytes as the frame in memory.
    EXPECT_EQ(pixels[(60 * width + 60) * 4], renderer.PixelAt(60, 60).r);
    EXPECT_EQ(pixels[(5 * width + 5) * 4 + 2], 200);
    stbi_image_free(pixels);
    std::filesystem::remove(path);
}

TEST(ScreenshotTest, UnwritablePathIsAnError) {
    engine::SoftwareRenderer renderer(4, 4);
    std::string error;
    EXPECT_FALSE(renderer.SavePng("/nonexistent-folder/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

}  // namespace
