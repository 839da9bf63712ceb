/*
 * Compares two pixels channel by channel and, on a mismatch, returns a failure that prints both.
 */
#pragma once

#include "engine/render/Rgba8.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace rendertest {

// Every channel within the tolerance, for values that go through float rounding.
inline ::testing::AssertionResult Near(engine::Rgba8 actual, engine::Rgba8 expected,
                                       int tolerance = 1) {
    // The bound is inclusive: by default 127 matches 128 but 126 does not. Alpha counts like the
    // colour channels.
    const bool near = std::abs(actual.r - expected.r) <= tolerance &&
                      std::abs(actual.g - expected.g) <= tolerance &&
                      std::abs(actual.b - expected.b) <= tolerance &&
                      std::abs(actual.a - expected.a) <= tolerance;
    if (near) {
        return ::testing::AssertionSuccess();
    }
    // The int casts make the channels print as numbers; byte-sized values would be streamed as
    // characters.
    return ::testing::AssertionFailure()
           << "pixel (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
           << int(actual.a) << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
           << int(expected.b) << "," << int(expected.a) << ")";
}

}  // namespace rendertest
