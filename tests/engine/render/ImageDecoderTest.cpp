/*
 * Checks DecodeImage on PNG and JPEG data built in memory: correct pixels for good input, and a
 * null result with a telling reason for bad input. The helpers encode small pictures with
 * stb_image_write or assemble and damage the bytes by hand, so no image files are needed. PNG
 * results are compared exactly since the format is lossless, while JPEG colours get a tolerance.
 * The expected output is RGBA whatever channels the source had.
 */
#include "engine/render/ImageDecoder.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The encoder may hand over its output in several pieces, so each call appends. The context must
// point to a Bytes object, as the cast is unchecked.
void AppendTo(void* context, void* data, int size) {
    auto* bytes = static_cast<Bytes*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

// A 3x2 image with a different colour and alpha in every pixel.
std::vector<std::uint8_t> SamplePixels() {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 6; ++i) {
        // Red rises while blue and alpha fall: pixel 1 is 40, 200, 225, 235 and pixel 5 is 200,
        // 200, 105, 155. All stay within a byte, and a swapped channel or pixel would be noticed.
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(i * 40), 200,
                                     static_cast<std::uint8_t>(255 - i * 30),
                                     static_cast<std::uint8_t>(255 - i * 20)});
    }
    return pixels;
}

Bytes EncodePng(const std::vector<std::uint8_t>& pixels, int width, int height, int channels = 4) {
    Bytes png;
    // The last argument is the row stride, so rows must follow each other without padding.
    stbi_write_png_to_func(AppendTo, &png, width, height, channels, pixels.data(), width * channels);
    return png;
}

// A 16x16 JPEG of one colour; channels is 1 (grey) or 3 (RGB).
Bytes EncodeJpeg(std::vector<std::uint8_t> colour) {
    // The number of values in the colour decides the format, one for grey and three for RGB.
    const int channels = static_cast<int>(colour.size());
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 16 * 16; ++i) {
        pixels.insert(pixels.end(), colour.begin(), colour.end());
    }
    Bytes jpeg;
    stbi_write_jpg_to_func(AppendTo, &jpeg, 16, 16, channels, pixels.data(), 95);
    return jpeg;
}

void AppendBigEndian(Bytes& bytes, std::uint32_t value) {
    // Highest byte first, as PNG stores its numbers: 5000 is 0x1388 and becomes 00 00 13 88.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The CRC-32 that follows each PNG chunk, taken over its type and data.
std::uint32_t PngCrc(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives all ones when the low bit is set and zero otherwise, so the
            // polynomial is mixed in only for a set bit.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A PNG signature, a valid header chunk and the start of a data chunk; the pixels never come.
Bytes PngWithoutPixels(std::uint32_t width, std::uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    AppendBigEndian(png, width);
    AppendBigEndian(png, height);
    png.insert(png.end(), {8, 6, 0, 0, 0});
    // Skips the 8-byte signature and the 4-byte length, so the checksum covers the type and the 13
    // header bytes, 17 in all. It has to be right, or a decoder could refuse the header before
    // looking at the sides.
    AppendBigEndian(png, PngCrc(std::span(png).subspan(12)));
    png.insert(png.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T'});
    return png;
}

// A 16x16 JPEG whose frame header claims other sides; its data is far too short for them.
Bytes JpegClaimingSides(std::uint16_t width, std::uint16_t height) {
    Bytes jpeg = EncodeJpeg({10, 20, 30});
    const std::uint8_t startOfFrame[] = {0xFF, 0xC0};
    // The encoder's own frame header is found and patched in place. For sides of 16 and 5000 the
    // bytes written are 13 88 00 10, and the rest stays that of a 16x16 picture.
    auto frame = std::search(jpeg.begin(), jpeg.end(), std::begin(startOfFrame), std::end(startOfFrame));
    EXPECT_NE(frame, jpeg.end());
    // Marker, length, precision, then height and width, big-endian.
    frame += 5;
    *frame++ = static_cast<std::uint8_t>(height >> 8);
    *frame++ = static_cast<std::uint8_t>(height);
    *frame++ = static_cast<std::uint8_t>(width >> 8);
    *frame = static_cast<std::uint8_t>(width);
    return jpeg;
}

// The fuzzer's input that wrote past stb_image's Huffman table: a DHT segment with bogus counts.
Bytes HuffmanOverflowJpeg() {
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xC4, 0xC4, 0x00};
    // Together with the bytes around them the zeros make 100 bytes. Their number fixes where the
    // following bytes fall, so it is part of the test case.
    jpeg.resize(jpeg.size() + 61, 0);
    jpeg.insert(jpeg.end(), {0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0x01, 0x00, 0x61, 0x00,
                             0x00, 0x00, 0xA7, 0x47, 0xC4, 0xC4, 0xC4, 0xC4, 0x77, 0xC4, 0x4A,
                             0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0xE0, 0xFF, 0xE0, 0xFF, 0xFF});
    return jpeg;
}

// Keeps the first six tenths, rounded down, so 101 bytes become 60. The signature survives, so the
// decoder recognises the format and fails later, on the data.
Bytes Truncated(Bytes bytes) {
    bytes.resize(bytes.size() * 6 / 10);
    return bytes;
}

TEST(ImageDecoderTest, DecodesPngExactlyAndJpegClosely) {
    const auto pixels = SamplePixels();
    // Starts with old text to show that a successful decode clears it.
    std::string error = "stale";
    auto png = engine::DecodeImage(EncodePng(pixels, 3, 2), error);
    ASSERT_NE(png, nullptr) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(png->Width(), 3);
    EXPECT_EQ(png->Height(), 2);
    // With both ends given, the comparison also fails when the lengths differ.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), png->Pixels().begin(), png->Pixels().end()));

    error = "stale";
    auto decoded = engine::DecodeImage(EncodeJpeg({240, 140, 20}), error);
    ASSERT_NE(decoded, nullptr) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(decoded->Width(), 16);
    EXPECT_EQ(decoded->Height(), 16);
    const auto centre = decoded->GetPixel(8, 8);
    EXPECT_NEAR(centre.r, 240, 6);
    EXPECT_NEAR(centre.g, 140, 6);
    EXPECT_NEAR(centre.b, 20, 6);
    EXPECT_EQ(centre.a, 255);
}

TEST(ImageDecoderTest, ExpandsEveryPngChannelLayoutToRgba) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> stored;
        engine::Rgba8 expected;
    };
    const Case cases[] = {
        {"grey", {90}, {90, 90, 90, 255}},
        {"grey and alpha", {90, 30}, {90, 90, 90, 30}},
        {"RGB", {10, 20, 30}, {10, 20, 30, 255}},
        {"RGBA", {10, 20, 30, 40}, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The stored bytes are a single pixel, so their count is the channel count. Formats
        // without alpha must come out with 255.
        const auto texture = engine::DecodeImage(EncodePng(c.stored, 1, 1, static_cast<int>(c.stored.size())), error);
        ASSERT_NE(texture, nullptr) << error;
        const auto pixel = texture->GetPixel(0, 0);
        EXPECT_EQ(pixel.r, c.expected.r);
        EXPECT_EQ(pixel.g, c.expected.g);
        EXPECT_EQ(pixel.b, c.expected.b);
        EXPECT_EQ(pixel.a, c.expected.a);
    }
}

TEST(ImageDecoderTest, DecodesGreyAndCmykJpegToOpaqueRgb) {
    std::string error;
    const auto grey = engine::DecodeImage(EncodeJpeg({128}), error);
    ASSERT_NE(grey, nullptr) << error;
    const auto greyPixel = grey->GetPixel(8, 8);
    EXPECT_NEAR(greyPixel.r, 128, 2);
    // Grey must spread equally over all three channels; only its level may drift through
    // compression.
    EXPECT_EQ(greyPixel.g, greyPixel.r);
    EXPECT_EQ(greyPixel.b, greyPixel.r);
    EXPECT_EQ(greyPixel.a, 255);

    // Stored the Adobe way, 255 meaning no ink: no cyan, half magenta, full yellow, no black.
    std::vector<std::uint8_t> cmyk;
    for (int i = 0; i < 16 * 16; ++i) {
        // With black at 255, meaning none, the three ink values carry over as red, green and blue:
        // 255, 128 and 0, the orange expected below.
        cmyk.insert(cmyk.end(), {255, 128, 0, 255});
    }
    tjhandle encoder = tjInitCompress();
    ASSERT_NE(encoder, nullptr);
    // Starting from null lets the encoder allocate the output, which then has to be released with
    // tjFree once it is copied.
    unsigned char* encoded = nullptr;
    unsigned long size = 0;
    const int result = tjCompress2(encoder, cmyk.data(), 16, 0, 16, TJPF_CMYK, &encoded, &size, TJSAMP_444, 95, 0);
    // Done before the result is checked, because a failed assertion returns at once and would skip
    // it.
    tjDestroy(encoder);
    ASSERT_EQ(result, 0);
    const Bytes jpeg(encoded, encoded + size);
    tjFree(encoded);

    const auto orange = engine::DecodeImage(jpeg, error);
    ASSERT_NE(orange, nullptr) << error;
    const auto pixel = orange->GetPixel(8, 8);
    EXPECT_NEAR(pixel.r, 255, 3);
    EXPECT_NEAR(pixel.g, 128, 3);
    EXPECT_NEAR(pixel.b, 0, 3);
    EXPECT_EQ(pixel.a, 255);
}

TEST(ImageDecoderTest, AcceptsASideAtTheLimit) {
    // One row of the greatest allowed width, four bytes to a pixel, keeps the picture small while
    // testing the limit itself. The next test has a side of 4097 refused.
    const std::vector<std::uint8_t> row(static_cast<std::size_t>(engine::kMaxDecodedImageSide) * 4, 77);
    std::string error;
    const auto texture = engine::DecodeImage(EncodePng(row, engine::kMaxDecodedImageSide, 1), error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->Width(), engine::kMaxDecodedImageSide);
}

TEST(ImageDecoderTest, RefusesBadDataWithAReason) {
    const std::string garbage = "<html>404 not found</html>";
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // The reason tells which check stopped the input. The two oversize PNGs hold no pixels, yet
    // must be refused for their sides and not as undecodable, so the size check has to come before
    // decoding. Sides are reported as width by height: 16x5000.
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"garbage", Bytes(garbage.begin(), garbage.end()), "not a supported image"},
        {"BMP", Bytes{'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}, "only PNG and JPEG are read"},
        {"GIF", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0}, "only PNG and JPEG are read"},
        {"TGA", Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 8}, "only PNG and JPEG are read"},
        {"truncated PNG", Truncated(EncodePng(SamplePixels(), 3, 2)), "PNG image could not be decoded"},
        {"truncated JPEG", Truncated(EncodeJpeg({240, 140, 20})), "JPEG image could not be decoded"},
        {"oversize PNG", PngWithoutPixels(5000, 5000), "5000x5000"},
        {"one PNG side too long", PngWithoutPixels(4097, 1), "4097x1"},
        {"one JPEG side too long", JpegClaimingSides(16, 5000), "16x5000"},
        {"corrupt Huffman table", HuffmanOverflowJpeg(), "JPEG image could not be decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Each case starts with an empty error, so the text found below was written by this call.
        EXPECT_EQ(engine::DecodeImage(c.bytes, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
