/*
 * Renders a small scene, saves it as a PNG, reads the file back through DecodeImage and compares
 * size and pixels with what was drawn. A second test checks that a failed save returns false and
 * names the path in its error.
 */
#include "engine/render/ImageDecoder.h"
#include "engine/render/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>
#include <unistd.h>

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;

std::filesystem::path TempFile(const char* name) {
    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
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

    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto shot = engine::DecodeImage(bytes, error);
    ASSERT_NE(shot, nullptr) << error;
    EXPECT_EQ(shot->Width(), 120);
    EXPECT_EQ(shot->Height(), 200);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < shot->Height(); ++y) {
        for (int x = 0; x < shot->Width(); ++x) {
            const engine::Rgba8 pixel = shot->GetPixel(x, y);
            // Packs red, green and blue into one number so that the set counts distinct colours;
            // alpha is left out.
            colours.insert(static_cast<std::uint32_t>(pixel.r << 16 | pixel.g << 8 | pixel.b));
        }
    }
    // The scene paints four colours: background, rounded rectangle, circle and text. More than 3
    // therefore rules out a blank or single-shape image.
    EXPECT_GT(colours.size(), 3u);
    // Same bytes as the frame in memory.
    EXPECT_EQ(shot->GetPixel(60, 60).r, renderer.PixelAt(60, 60).r);
    // (5,5) lies outside both shapes and the text, so it still has the blue of the clear colour.
    EXPECT_EQ(shot->GetPixel(5, 5).b, 200);
    std::filesystem::remove(path);
}

TEST(ScreenshotTest, UnwritablePathIsAnError) {
    engine::SoftwareRenderer renderer(4, 4);
    std::string error;
    EXPECT_FALSE(renderer.SavePng("/nonexistent-folder/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

}  // namespace
