/*
 * Paints the whole catalogue into a grid of labelled cells, checks each sprite on the way, adds
 * the composed scenes of ArtPreview below the grid and saves the image as a PNG in the test's
 * temporary directory. The height of the grid follows from the number of entries, and the scenes
 * are placed from its lower edge.
 */
#include "ArtCatalogue.h"
#include "ArtPixels.h"
#include "ArtPreview.h"

#include "game/art/SpriteCache.h"

#include "engine/render/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using engine::Color;
using engine::Rect;
using engine::Sprite;
using engine::Vector2;

// Six columns of 180 make a sheet 1080 wide. The preview rectangles at the end of the test are
// written for that width, so they have to change together with these two values.
constexpr int kColumns = 6;
constexpr float kCell = 180.0f;
constexpr float kLabel = 18.0f;
constexpr float kStreetHeight = 360.0f;
constexpr float kLineHeight = 240.0f;

// Fits the sprite into a cell at up to three times its size, keeping its shape.
Rect FitInCell(const Sprite& sprite, float left, float top) {
    // A sprite of 100 by 40 gets the scale min(3, 168 / 100, 150 / 40) = 1.68 and is drawn at 168
    // by 67.2, centred in the part of the cell under the label.
    const float room = kCell - 12.0f;
    const float scale =
        std::min({3.0f, room / sprite.source.width, (room - kLabel) / sprite.source.height});
    const float width = sprite.source.width * scale;
    const float height = sprite.source.height * scale;
    return Rect{left + (kCell - width) * 0.5f, top + kLabel + (kCell - kLabel - height) * 0.5f,
                width, height};
}

TEST(ArtSheetTest, EverySpriteIsPaintedOnceAndDrawsOnTheSheet) {
    const auto entries = arttest::Catalogue();
    // Rounds up so that a partly filled last row still gets its space: 36 entries give 6 rows, 37
    // give 7.
    const int catalogueRows = static_cast<int>(entries.size() + kColumns - 1) / kColumns;
    engine::SoftwareRenderer renderer(
        static_cast<int>(kCell) * kColumns,
        static_cast<int>(kCell * catalogueRows + kStreetHeight + kLineHeight));
    renderer.Clear(Color::FromBytes(96, 125, 139));

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [name, make] = entries[i];
        SCOPED_TRACE(name);
        const Sprite sprite = make();
        // Stops the test here, since Measure reads texels through this pointer.
        ASSERT_NE(sprite.texture, nullptr);
        // Compares the texture pointers, so a second texture with identical texels would fail too.
        EXPECT_EQ(make().texture, sprite.texture) << "painted again instead of cached";
        EXPECT_EQ(make().source, sprite.source);
        EXPECT_EQ(sprite.pixelsPerUnit, game::SpriteCache::kPixelsPerUnit);
        EXPECT_TRUE(sprite.pivot.x >= 0 && sprite.pivot.x <= 1 && sprite.pivot.y >= 0 &&
                    sprite.pivot.y <= 1);
        const arttest::Coverage coverage = arttest::Measure(sprite);
        EXPECT_GT(coverage.opaque + coverage.partial, 0) << "nothing drawn";

        // Entry 8 falls in column 2 of row 1, at left 360 and top 180.
        const float left = static_cast<float>(i % kColumns) * kCell;
        const float top = static_cast<float>(i / kColumns) * kCell;
        renderer.FillRect(Rect{left + 3, top + 3, kCell - 6, kCell - 6},
                          Color::FromBytes(120, 144, 156));
        renderer.DrawText(name, Vector2{left + 8, top + 4}, {13.0f, false}, Color::White());
        renderer.DrawSprite(sprite, FitInCell(sprite, left, top));
    }

    // How the pictures read together: the street by day and by night, and a line view.
    const float previewTop = static_cast<float>(catalogueRows) * kCell;
    // Time is an angle whose sine is the daylight. At 1.5 it is about 1, so the stars fade to an
    // alpha near 0.12; at 5.2 it is negative, so the sky tint stops at its floor of 0.2 and the
    // stars are fully visible.
    arttest::ArtPreview::Street(renderer, Rect{0, previewTop, 540, kStreetHeight}, 1.5f);
    arttest::ArtPreview::Street(renderer, Rect{540, previewTop, 540, kStreetHeight}, 5.2f);
    arttest::ArtPreview::LineView(renderer, Rect{0, previewTop + kStreetHeight, 1080, kLineHeight});
    renderer.Present();

    const auto path = std::filesystem::path(::testing::TempDir()) / "skyport-art-sheet.png";
    std::string error;
    ASSERT_TRUE(renderer.SavePng(path, error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

}  // namespace
