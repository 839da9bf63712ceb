/*
 * Builds ABI-encoded return and revert data by appending 32-byte words to a byte vector.
 * Fixed-size values are written in place, while strings and arrays start with an offset word and a
 * length.
 */
#include "devworld/chain/ReturnData.h"

namespace devworld {
namespace {

using services::AbiWord;

constexpr std::uint8_t kErrorSelector[] = {0x08, 0xc3, 0x79, 0xa0};
constexpr std::uint8_t kPanicSelector[] = {0x4e, 0x48, 0x7b, 0x71};

void Append(ReturnData::Bytes& data, const AbiWord::Bytes& word) { data.insert(data.end(), word.begin(), word.end()); }

}  // namespace

ReturnData::Bytes ReturnData::Words(const std::vector<AbiWord::Bytes>& words) {
    Bytes data;
    for (const auto& word : words) Append(data, word);
    return data;
}

ReturnData::Bytes ReturnData::String(std::string_view text) {
    Bytes data;
    // The offset is 32 because the length follows directly after this one word.
    Append(data, AbiWord::FromUint64(AbiWord::kSize));
    Append(data, AbiWord::FromUint64(text.size()));
    data.insert(data.end(), text.begin(), text.end());
    // Pads the text to a full word: 24 characters get 8 zero bytes. The outer remainder keeps a
    // length of 32 from gaining a needless extra word.
    data.resize(data.size() + (AbiWord::kSize - text.size() % AbiWord::kSize) % AbiWord::kSize, 0);
    return data;
}

ReturnData::Bytes ReturnData::WordArray(const std::vector<AbiWord::Bytes>& elements) {
    Bytes data;
    Append(data, AbiWord::FromUint64(AbiWord::kSize));
    // This is the number of elements, not of bytes, so an empty array is still 64 bytes long.
    Append(data, AbiWord::FromUint64(elements.size()));
    for (const auto& element : elements) Append(data, element);
    return data;
}

ReturnData::Bytes ReturnData::ErrorRevert(std::string_view reason) {
    Bytes data(std::begin(kErrorSelector), std::end(kErrorSelector));
    const Bytes encoded = String(reason);
    data.insert(data.end(), encoded.begin(), encoded.end());
    return data;
}

ReturnData::Bytes ReturnData::PanicRevert(std::uint64_t code) {
    Bytes data(std::begin(kPanicSelector), std::end(kPanicSelector));
    Append(data, AbiWord::FromUint64(code));
    return data;
}

}  // namespace devworld
