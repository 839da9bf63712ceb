/*
 * Checks that erasing a string zeroes the storage its characters occupied as well as emptying it,
 * by reading that storage through a pointer taken before the call.
 */
#include "services/walletconnect/SecureErase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace services::test {
namespace {

TEST(SecureErase, OverwritesTheKeysBytesInTheBufferThatClearingKeeps) {
    std::string uri = "wc:8a5e5bdc-a0e4-4702-ba63-8f1a5655744f@1?bridge=x&key=" + std::string(64, 'f');
    const char* buffer = uri.data();
    const std::size_t size = uri.size();

    SecureErase(uri);

    EXPECT_TRUE(uri.empty());
    // The check below may read the old bytes only while the string still owns this storage, so a
    // changed pointer must stop the test here.
    ASSERT_EQ(uri.data(), buffer) << "the buffer the key was in";
    EXPECT_TRUE(std::all_of(buffer, buffer + size, [](char c) { return c == '\0'; }));
}

}  // namespace
}  // namespace services::test
