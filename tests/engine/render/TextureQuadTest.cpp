/*
 * Checks how SoftwareRenderer places, rotates, flips, tints, samples and blends a texture. Sources
 * are tiny textures with known texels, drawn into small frames and read back with PixelAt. One
 * test draws the same picture by two routes and compares whole frames, so a change to either route
 * has to be matched in the other. The last one changes a texture between two draws to see that the
 * renderer follows it.
 */
#include "engine/render/SoftwareRenderer.h"

#include "tests/engine/render/PixelAssertions.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using engine::Color;
using engine::Rect;
using engine::Rgba8;
using engine::SoftwareRenderer;
using engine::Texture;
using engine::TextureDrawOptions;
using engine::Vector2;

constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};

TEST(TextureQuadTest, RotationTurnsClockwiseAboutThePivot) {
    struct Case {
        float degrees;
        Vector2 pivot;
        std::vector<std::pair<int, int>> covered;
        std::vector<std::pair<int, int>> uncovered;
    };
    // A 40x10 bar whose unrotated rectangle is x 30..70, y 45..55.
    const Case cases[] = {
        {0, {0.5f, 0.5f}, {{31, 46}, {68, 53}}, {{50, 40}, {50, 60}}},
        {90, {0.5f, 0.5f}, {{50, 31}, {50, 68}}, {{32, 50}, {67, 50}}},
        // About the top-left corner (30,45) the bar swings down and to the left of it.
        {90, {0.0f, 0.0f}, {{25, 48}, {25, 83}}, {{50, 50}, {35, 60}}},
        {-90, {0.0f, 0.0f}, {{35, 10}, {35, 40}}, {{25, 30}, {50, 50}}},
    };
    Texture bar(40, 10);
    bar.Fill(kWhite);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        SoftwareRenderer renderer(100, 100);
        renderer.Clear(Color::Black());
        TextureDrawOptions options;
        options.rotationDegrees = c.degrees;
        options.pivot = c.pivot;
        renderer.DrawTexture(bar, Rect{30, 45, 40, 10}, options);
        // These points lie at least a pixel inside the bar, so exact white can be expected without
        // regard to edge softening.
        for (const auto& [x, y] : c.covered) {
            EXPECT_EQ(renderer.PixelAt(x, y), kWhite) << x << "," << y;
        }
        for (const auto& [x, y] : c.uncovered) {
            EXPECT_EQ(renderer.PixelAt(x, y), kBlack) << x << "," << y;
        }
    }
}

TEST(TextureQuadTest, SourceRectFlipAndTintPickTheTexels) {
    // Left half red, right half blue.
    Texture halves(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            halves.SetPixel(x, y, x < 2 ? kRed : kBlue);
        }
    }
    struct Case {
        const char* name;
        TextureDrawOptions options;
        Rgba8 left;
        Rgba8 right;
    };
    TextureDrawOptions whole;
    TextureDrawOptions flipped;
    flipped.flipX = true;
    TextureDrawOptions rightHalf;
    // The source rectangle is in texels, not fractions: columns 2 and 3, the blue half.
    rightHalf.source = Rect{2, 0, 2, 2};
    TextureDrawOptions tinted;
    // A tint's alpha scales the texture's own, so over black each colour comes out at 255 * 0.5,
    // about 128.
    tinted.tint = Color(1, 1, 1, 0.5f);
    const Case cases[] = {
        {"whole", whole, kRed, kBlue},
        {"flipped", flipped, kBlue, kRed},
        {"right half", rightHalf, kBlue, kBlue},
        {"half alpha", tinted, {128, 0, 0, 255}, {0, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareRenderer renderer(40, 10);
        renderer.Clear(Color::Black());
        renderer.DrawTexture(halves, Rect{0, 0, 40, 10}, c.options);
        // Away from the middle, where bilinear sampling mixes the halves.
        EXPECT_TRUE(rendertest::Near(renderer.PixelAt(12, 5), c.left));
        EXPECT_TRUE(rendertest::Near(renderer.PixelAt(34, 5), c.right));
    }
}

TEST(TextureQuadTest, SpriteDrawsItsOwnRectangle) {
    auto sheet = std::make_shared<Texture>(8, 4);
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 4; ++y) {
            sheet->SetPixel(x, y, x < 4 ? kRed : kBlue);
        }
    }
    // The sprite covers columns 4 to 7 of the sheet, its blue half, so red well inside the result
    // would mean the source rectangle was ignored.
    engine::Sprite sprite{sheet, Rect{4, 0, 4, 4}, Vector2{0.5f, 0.5f}, 100.0f};
    SoftwareRenderer renderer(20, 20);
    engine::Renderer& drawing = renderer;
    drawing.DrawSprite(sprite, Rect{0, 0, 20, 20});
    // The sprite's left border samples a little of the red texels beside it, as a GPU does.
    EXPECT_EQ(renderer.PixelAt(6, 10), kBlue);
    EXPECT_EQ(renderer.PixelAt(19, 10), kBlue);
}

// A picture with every kind of texel: opaque, half and fully transparent, in varying colours.
Texture MixedPicture() {
    Texture picture(7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Texels where x + y is a multiple of 3 are transparent; of the others, even columns
            // are opaque and odd ones get alpha 100. So (0,0) has 0, (1,0) has 100 and (2,0) has
            // 255.
            const auto alpha = static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : (x % 2 == 0 ? 255 : 100));
            // The factors keep the channels within a byte: at most 6 * 36 = 216 and 4 * 60 = 240,
            // and at least 255 - 180 = 75. Enlarging the picture would make them wrap.
            picture.SetPixel(x, y, Rgba8{static_cast<std::uint8_t>(x * 36), static_cast<std::uint8_t>(y * 60),
                                         static_cast<std::uint8_t>(255 - x * 30), alpha});
        }
    }
    return picture;
}

void StripedBackground(SoftwareRenderer& renderer) {
    renderer.Clear(Color::FromBytes(20, 40, 60));
    // Stripes 3 wide start every 6 pixels. The uneven background makes an error in blending or in
    // position change the result, which a flat colour could hide.
    for (int x = 0; x < 80; x += 6) {
        renderer.FillRect(Rect{static_cast<float>(x), 0, 3, 60}, Color::FromBytes(200, 120, 40, 180));
    }
}

TEST(TextureQuadTest, LevelPicturesMatchTheSameDrawTurnedAFullCircle) {
    // Level pictures take a direct copy; a picture turned by a full circle is no longer level
    // to the last bit and goes through the triangles, which must give the same picture.
    const Texture picture = MixedPicture();
    struct Case {
        const char* name;
        Rect destination;
        TextureDrawOptions options;
    };
    TextureDrawOptions plain;
    TextureDrawOptions tinted;
    tinted.tint = Color(0.9f, 0.6f, 1.0f, 0.7f);
    TextureDrawOptions flipped;
    flipped.flipX = true;
    flipped.flipY = true;
    TextureDrawOptions part;
    // This part has texels beside it on all four sides, so both routes must also treat samples at
    // its border alike.
    part.source = Rect{1, 1, 4, 3};
    // Most destinations start at fractional positions, so edges fall inside pixels and the two
    // routes must agree on which ones they cover. The case drawn texel for texel is the one with
    // whole coordinates and no scaling.
    const Case cases[] = {
        {"stretched", Rect{5.3f, 4.2f, 61.0f, 47.0f}, plain},
        {"shrunk", Rect{10.2f, 7.9f, 4.6f, 3.4f}, plain},
        {"texel for texel", Rect{20.0f, 20.0f, 7.0f, 5.0f}, plain},
        {"tinted", Rect{3.1f, 2.6f, 50.0f, 33.0f}, tinted},
        {"flipped", Rect{8.7f, 5.1f, 40.0f, 30.0f}, flipped},
        {"part of the picture", Rect{4.4f, 6.3f, 55.0f, 41.0f}, part},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareRenderer level(80, 60);
        StripedBackground(level);
        level.DrawTexture(picture, c.destination, c.options);
        SoftwareRenderer turned(80, 60);
        StripedBackground(turned);
        TextureDrawOptions fullCircle = c.options;
        fullCircle.rotationDegrees = 360.0f;
        turned.DrawTexture(picture, c.destination, fullCircle);
        int drawn = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 80; ++x) {
                // Two steps of tolerance per channel allow for the different rounding of the two
                // routes; a shifted edge or texel would normally differ by far more.
                ASSERT_TRUE(rendertest::Near(level.PixelAt(x, y), turned.PixelAt(x, y), 2)) << x << "," << y;
            }
        }
        // A third frame holds the background alone. Without it, two routes that both drew nothing
        // would match and pass.
        SoftwareRenderer background(80, 60);
        StripedBackground(background);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 80; ++x) {
                drawn += level.PixelAt(x, y) == background.PixelAt(x, y) ? 0 : 1;
            }
        }
        // The limit is low because the shrunk case covers only about 4.6 by 3.4 pixels and some of
        // its texels are transparent.
        EXPECT_GT(drawn, 4);
    }
}

TEST(TextureQuadTest, TransparentTexelsLeaveTheFrameAndHalfTransparentOnesBlend) {
    Texture picture(3, 1);
    picture.SetPixel(0, 0, Rgba8{255, 0, 0, 0});
    picture.SetPixel(1, 0, Rgba8{255, 0, 0, 128});
    picture.SetPixel(2, 0, Rgba8{255, 0, 0, 255});
    SoftwareRenderer renderer(3, 1);
    renderer.Clear(Color::FromBytes(0, 0, 200, 100));
    // Three texels go onto three pixels, so each pixel centre meets a texel centre and neighbours
    // do not mix.
    renderer.DrawTexture(picture, Rect{0, 0, 3, 1});
    EXPECT_EQ(renderer.PixelAt(0, 0), (Rgba8{0, 0, 200, 100}));
    // The frame's colour is not weighted by its own alpha. With 128/255 = 0.502 for the texel,
    // blue is 200 * 0.498, about 100, and alpha is 128 + 100 * 0.498, about 178.
    EXPECT_TRUE(rendertest::Near(renderer.PixelAt(1, 0), Rgba8{128, 0, 100, 178}));
    EXPECT_EQ(renderer.PixelAt(2, 0), kRed);
}

TEST(TextureQuadTest, ChangedPixelsShowInTheNextFrame) {
    Texture texture(2, 2);
    texture.Fill(kRed);
    SoftwareRenderer renderer(4, 4);
    // No Clear is needed, since the opaque texture covers the whole frame.
    renderer.DrawTexture(texture, Rect{0, 0, 4, 4}, {});
    EXPECT_EQ(renderer.PixelAt(1, 1), kRed);
    const auto generation = texture.Generation();
    texture.Fill(kBlue);
    // Writing to the pixels must change the generation number, which lets a holder of a converted
    // copy notice that it is out of date.
    EXPECT_NE(texture.Generation(), generation);
    // Same texture object and same renderer as before, so anything kept from the first draw would
    // bring the red back.
    renderer.DrawTexture(texture, Rect{0, 0, 4, 4}, {});
    EXPECT_EQ(renderer.PixelAt(1, 1), kBlue);
}

}  // namespace
