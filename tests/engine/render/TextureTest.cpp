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
    texture.MutablePixels()[0] = 9;
    EXPECT_GT(texture.Generation(), generation);
    generation = texture.Generation();
    texture.SetPixel(4, 0, Rgba8{9, 9, 9, 9});  // outside: ignored
    texture.SetPixel(-1, 0, Rgba8{9, 9, 9, 9});
    EXPECT_EQ(texture.GetPixel(-1, 0), Rgba8{});
    EXPECT_EQ(texture.GetPixel(3, 0), Rgba8{});
}

TEST(TextureTest, CopiesAreSeparateTexturesAndSizesMustMatch) {
    Texture original(2, 2);
    Texture copy = original;
    EXPECT_NE(copy.Id(), original.Id());
    copy.SetPixel(0, 0, Rgba8{255, 0, 0, 255});
    EXPECT_EQ(original.GetPixel(0, 0), Rgba8{});
    EXPECT_THROW(Texture(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
    EXPECT_THROW(Texture(0, 2, {}), std::invalid_argument);
}

}  // namespace
