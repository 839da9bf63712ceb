/*
 * Writes and reads WalletConnect connection URIs and strips their key for logging. Parse and
 * Redacted both cut the query with SplitQuery, but Parse percent-decodes the values and checks
 * them, while Redacted puts the surviving parts back exactly as they were written. ToString and
 * Parse mirror each other through EncodeComponent and DecodeComponent, so a change to the escaping
 * on one side must be matched on the other.
 */
#include "services/walletconnect/ConnectionUri.h"

#include "services/evm/Hex.h"
#include "services/walletconnect/PayloadCipher.h"

#include <cctype>
#include <vector>

namespace services {
namespace {

// The characters encodeURIComponent leaves alone. The argument is an unsigned char because
// std::isalnum is undefined for negative values, which a plain char above 0x7f could have.
bool IsUnreserved(unsigned char c) {
    if (std::isalnum(c)) return true;
    switch (c) {
        case '-': case '_': case '.': case '!': case '~': case '*': case '\'': case '(': case ')':
            return true;
        default:
            return false;
    }
}

// The three views point into the string given to SplitQuery, so that string must outlive the
// parameters.
struct QueryParameter {
    std::string_view text;  // the whole "name=value" part
    std::string_view name;
    std::string_view value;  // empty for a part without '='
};

// Splits at '&', and each part at its first '=', so "a=b=c" has the value "b=c". An empty part
// between two '&' is kept, but a trailing '&' adds none.
std::vector<QueryParameter> SplitQuery(std::string_view query) {
    std::vector<QueryParameter> parameters;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        const auto equals = part.find('=');
        parameters.push_back({part, part.substr(0, equals),
                              equals == std::string_view::npos ? std::string_view{} : part.substr(equals + 1)});
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return parameters;
}

// Ignores case, unlike Parse, which takes only "key": a key under a name such as "KEY" is kept out
// of the log too.
bool IsKeyName(std::string_view name) {
    return name.size() == 3 && std::tolower(static_cast<unsigned char>(name[0])) == 'k' &&
           std::tolower(static_cast<unsigned char>(name[1])) == 'e' &&
           std::tolower(static_cast<unsigned char>(name[2])) == 'y';
}

}  // namespace

std::string ConnectionUri::ToString() const {
    return "wc:" + handshakeTopic + "@" + version + "?bridge=" + EncodeComponent(bridgeUrl) + "&key=" + keyHex;
}

std::optional<ConnectionUri> ConnectionUri::Parse(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view scheme = text.substr(0, colon);
    if (scheme.size() != 2 || std::tolower(static_cast<unsigned char>(scheme[0])) != 'w' ||
        std::tolower(static_cast<unsigned char>(scheme[1])) != 'c') {
        return std::nullopt;
    }
    const std::string_view rest = text.substr(colon + 1);
    const auto question = rest.find('?');
    if (question == std::string_view::npos) return std::nullopt;
    const std::string_view path = rest.substr(0, question);
    const auto at = path.find('@');
    // An empty topic is refused, whereas an empty version after the '@' is accepted.
    if (at == std::string_view::npos || at == 0) return std::nullopt;

    ConnectionUri uri;
    uri.handshakeTopic = std::string(path.substr(0, at));
    uri.version = std::string(path.substr(at + 1));
    for (const auto& parameter : SplitQuery(rest.substr(question + 1))) {
        const auto decoded = DecodeComponent(parameter.value);
        // A malformed escape in any parameter rejects the whole URI, even in one that is otherwise
        // ignored. When a name is repeated, the last value wins.
        if (!decoded) return std::nullopt;
        if (parameter.name == "bridge") uri.bridgeUrl = *decoded;
        if (parameter.name == "key") uri.keyHex = *decoded;
    }
    const auto key = Hex::Decode(uri.keyHex);
    if (uri.bridgeUrl.empty() || !key || key->size() != PayloadCipher::KeySize) return std::nullopt;
    return uri;
}

std::string ConnectionUri::Redacted(std::string_view uri) {
    const auto question = uri.find('?');
    if (question == std::string_view::npos) return std::string(uri);
    // A fragment ends the query; it is kept as it stands.
    const auto hash = uri.find('#', question);
    // For "wc:t@1?key=ab#f" the '?' is at 6 and the '#' at 13, so the query is the 13 - 6 - 1 = 6
    // characters "key=ab". Without a '#', npos as the count takes the rest.
    const std::string_view query = uri.substr(question + 1, hash == std::string_view::npos ? hash : hash - question - 1);
    std::string kept;
    for (const auto& parameter : SplitQuery(query)) {
        if (IsKeyName(parameter.name)) continue;
        if (!kept.empty()) kept += '&';
        kept += parameter.text;
    }
    std::string redacted(uri.substr(0, question));
    // The '?' returns only if a parameter is left, so that example becomes "wc:t@1#f".
    if (!kept.empty()) redacted += "?" + kept;
    if (hash != std::string_view::npos) redacted += uri.substr(hash);
    return redacted;
}

std::string ConnectionUri::EncodeComponent(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            // The high four bits come first: ':' is 0x3A and becomes "%3A".
            encoded += kDigits[byte >> 4];
            encoded += kDigits[byte & 0x0f];
        }
    }
    return encoded;
}

std::optional<std::string> ConnectionUri::DecodeComponent(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%3A" passes with i + 2 = 2 and size 3, "%3" does
        // not. A '+' is copied as it is, not turned into a space.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = Hex::DigitValue(text[i + 1]);
        const int low = Hex::DigitValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        decoded += static_cast<char>(high << 4 | low);
        i += 2;
    }
    return decoded;
}

}  // namespace services
