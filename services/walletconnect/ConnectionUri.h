#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

// The WalletConnect v1 connection URI, wc:{topic}@1?bridge={encoded bridge URL}&key={64 hex}.
struct ConnectionUri {
    std::string handshakeTopic;
    std::string version = "1";
    std::string bridgeUrl;
    std::string keyHex;

    // The URI with exactly the two parameters bridge and key, the bridge percent-encoded as
    // encodeURIComponent does.
    std::string ToString() const;

    // Reads a connection URI as wallets do: scheme "wc", topic and version split at '@', and the
    // bridge and key parameters of the query. None when any of them is missing or the key is not
    // 32 bytes of hex.
    static std::optional<ConnectionUri> Parse(std::string_view text);

    // The text with the value and name of every "key" query parameter removed, so that a URI can
    // be logged. Every log line that may carry a connection URI goes through this.
    static std::string Redacted(std::string_view uri);

    static std::string EncodeComponent(std::string_view text);
    // None for a '%' not followed by two hex digits.
    static std::optional<std::string> DecodeComponent(std::string_view text);
};

}  // namespace services
