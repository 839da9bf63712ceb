/*
 * Takes the scheme off the front of a URL by syntax alone, without asking whether it is a known
 * one.
 */
#include "engine/platform/UrlScheme.h"

#include <algorithm>
#include <cctype>

namespace engine {

// "localhost:8080" gives "localhost", since that fits the syntax, while "1a:b" and ":b" give an
// empty string.
std::string UrlScheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme(url.substr(0, colon));
    if (!std::isalpha(static_cast<unsigned char>(scheme.front()))) return {};
    const bool valid = std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
    if (!valid) return {};
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

}  // namespace engine
