// What a WalletConnect peer or bridge can send us: socket frames, sealed payloads, the JSON-RPC
// messages inside them, and connection URIs. The first byte picks the parser; the rest is the
// input. Anything may be refused, nothing may crash.

#include "services/walletconnect/ConnectionUri.h"
#include "services/walletconnect/PayloadCipher.h"
#include "services/walletconnect/SessionMessages.h"
#include "services/walletconnect/SocketMessage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void ParseMessage(std::string_view text) {
    const auto message = services::SessionMessages::ParseRpc(text);
    if (!message) {
        return;
    }
    switch (message->kind) {
        case services::RpcMessage::Kind::Request:
            services::SessionMessages::ParseRequest(*message);
            services::SessionMessages::ParseUpdate(message->body);
            break;
        case services::RpcMessage::Kind::Result:
            services::SessionMessages::ParseApproval(message->body);
            break;
        case services::RpcMessage::Kind::Error:
            break;
    }
}

const services::PayloadCipher& Cipher() {
    static const std::array<std::uint8_t, services::PayloadCipher::KeySize> key{1, 2, 3, 4, 5, 6, 7, 8};
    static const services::PayloadCipher cipher(key);
    return cipher;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            services::SocketMessage::Parse(input);
            break;
        case 1:
            if (const auto opened = Cipher().Open(input); opened.plaintext) {
                ParseMessage(*opened.plaintext);
            }
            break;
        case 2:
            ParseMessage(input);
            break;
        case 3:
            services::ConnectionUri::Parse(input);
            services::ConnectionUri::Redacted(input);
            services::ConnectionUri::DecodeComponent(input);
            break;
    }
    return 0;
}
