#include "engine/render/ImageDecoder.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void AppendTo(void* context, void* data, int size) {
    auto* bytes = static_cast<Bytes*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

// A 3x2 image with a different colour and alpha in every pixel.
std::vector<std::uint8_t> SamplePixels() {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 6; ++i) {
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(i * 40), 200,
                                     static_cast<std::uint8_t>(255 - i * 30),
                                     static_cast<std::uint8_t>(255 - i * 20)});
    }
    return pixels;
}

Bytes EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
    Bytes png;
    stbi_write_png_to_func(AppendTo, &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

// Only a PNG signature and a header chunk; the pixel data never comes.
Bytes PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t side : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back(static_cast<std::uint8_t>(side >> shift));
        }
    }
    png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return png;
}

TEST(ImageDecoderTest, DecodesPngExactlyAndJpegClosely) {
    const auto pixels = SamplePixels();
    std::string error = "stale";
    auto png = engine::DecodeImage(EncodePng(pixels, 3, 2), error);
    ASSERT_NE(png, nullptr) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(png->Width(), 3);
    EXPECT_EQ(png->Height(), 2);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), png->Pixels().begin(), png->Pixels().end()));

    std::vector<std::uint8_t> orange;
    for (int i = 0; i < 16 * 16; ++i) {
        orange.insert(orange.end(), {240, 140, 20});
    }
    Bytes jpeg;
    stbi_write_jpg_to_func(AppendTo, &jpeg, 16, 16, 3, orange.data(), 95);
    auto decoded = engine::DecodeImage(jpeg, error);
    ASSERT_NE(decoded, nullptr) << error;
    EXPECT_EQ(decoded->Width(), 16);
    const auto centre = decoded->GetPixel(8, 8);
    EXPECT_NEAR(centre.r, 240, 6);
    EXPECT_NEAR(centre.g, 140, 6);
    EXPECT_NEAR(centre.b, 20, 6);
    EXPECT_EQ(centre.a, 255);
}

TEST(ImageDecoderTest, RefusesBadDataWithAReason) {
    Bytes truncated = EncodePng(SamplePixels(), 3, 2);
    truncated.resize(truncated.size() * 6 / 10);
    const std::string text = "<html>404 not found</html>";
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"garbage", Bytes(text.begin(), text.end()), "not a supported image"},
        {"truncated", truncated, "could not be decoded"},
        {"oversize", PngHeaderOnly(5000, 5000), "5000x5000"},
        {"one side too long", PngHeaderOnly(4097, 1), "4097x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(engine::DecodeImage(c.bytes, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
