#pragma once

#include <string>
#include <string_view>

namespace engine {

// The scheme of an absolute URL in lower case ("https" for "HTTPS://host/"): a letter followed by
// letters, digits, '+', '-' or '.', up to the first ':'. Empty when the text has no valid scheme.
std::string UrlScheme(std::string_view url);

}  // namespace engine
