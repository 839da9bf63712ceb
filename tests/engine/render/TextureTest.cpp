/*
 * Checks three promises of a texture: its generation number grows with a write, a copy is a
 * texture of its own, and queued drawing runs late but in order. The tests work on textures a few
 * pixels wide and compare generations, ids and single pixels. Reading and copying matter to the
 * order of calls, since either one makes waiting strokes run.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using engine::Rgba8;
using engine::Texture;

TEST(TextureTest, EveryWriteAdvancesTheGeneration) {
    Texture texture(4, 3);
    EXPECT_EQ(texture.Pixels().size(), 4u * 3u * 4u);
    auto generation = texture.Generation();
    texture.SetPixel(1, 2, Rgba8{1, 2, 3, 4});
    EXPECT_GT(texture.Generation(), generation);
    EXPECT_EQ(texture.GetPixel(1, 2), (Rgba8{1, 2, 3, 4}));
    generation = texture.Generation();
    // Writing through the raw buffer goes past SetPixel, yet it has to advance the generation too.
    texture.MutablePixels()[0] = 9;
    EXPECT_GT(texture.Generation(), generation);
    generation = texture.Generation();
    texture.SetPixel(4, 0, Rgba8{9, 9, 9, 9});  // outside: ignored
    texture.SetPixel(-1, 0, Rgba8{9, 9, 9, 9});
    EXPECT_EQ(texture.GetPixel(-1, 0), Rgba8{});
    // Clamping x = 4 to the edge would have written to (3,0), so that pixel must still be empty.
    EXPECT_EQ(texture.GetPixel(3, 0), Rgba8{});
}

TEST(TextureTest, CopiesAreSeparateTexturesAndSizesMustMatch) {
    Texture original(2, 2);
    Texture copy = original;
    EXPECT_NE(copy.Id(), original.Id());
    copy.SetPixel(0, 0, Rgba8{255, 0, 0, 255});
    EXPECT_EQ(original.GetPixel(0, 0), Rgba8{});
    // A 2 x 2 texture needs 2 * 2 * 4 = 16 bytes, so 15 is one short.
    EXPECT_THROW(Texture(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
    // An empty buffer does match 0 * 2 * 4 = 0 bytes, so the zero width itself has to be refused.
    EXPECT_THROW(Texture(0, 2, {}), std::invalid_argument);
}

// Art drawn by code holds no pixels until it is shown: strokes wait for the first read, then paint
// in the order they were given, and later ones paint at once.
TEST(TextureTest, StrokesWaitForTheFirstReadAndPaintInOrder) {
    Texture texture(3, 2);
    int painted = 0;
    texture.Draw([&](Texture& pixels) {
        ++painted;
        pixels.Fill(Rgba8{255, 0, 0, 255});
    });
    texture.Draw([&](Texture& pixels) {
        ++painted;
        pixels.SetPixel(1, 1, Rgba8{0, 0, 255, 255});
    });
    EXPECT_EQ(texture.Width(), 3);
    EXPECT_EQ(painted, 0);

    // Copying counts as a read: both strokes run here, before a pixel is asked for. In the other
    // order the fill would leave (1,1) red instead of blue.
    const Texture copy = texture;
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(copy.GetPixel(0, 0), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(copy.GetPixel(1, 1), (Rgba8{0, 0, 255, 255}));

    const auto generation = texture.Generation();
    texture.Draw([](Texture& pixels) { pixels.SetPixel(2, 0, Rgba8{0, 255, 0, 255}); });
    EXPECT_EQ(texture.GetPixel(2, 0), (Rgba8{0, 255, 0, 255}));
    EXPECT_GT(texture.Generation(), generation);
    // The third stroke doesn't touch the counter, so a count still at 2 shows that the first two
    // were not run again.
    EXPECT_EQ(painted, 2);

    // A fresh texture reads as transparent without any stroke.
    EXPECT_EQ(Texture(2, 2).Pixels().size(), 2u * 2u * 4u);
    EXPECT_EQ(Texture(2, 2).GetPixel(1, 1), Rgba8{});
}

}  // namespace
