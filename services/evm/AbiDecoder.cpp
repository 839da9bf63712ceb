/*
 * Turns the bytes returned by a contract call into text, guided by the function's declared
 * outputs. DecodeResult walks the head, one 32-byte word per output; ReadOutput takes a static
 * value straight from its word or follows it as an offset to a string or array. Each read goes
 * through Reader, which throws AbiError rather than pass the end of the data. The decoded values
 * then become plain text or JSON.
 */
#include "services/evm/AbiDecoder.h"

#include "services/evm/AbiError.h"
#include "services/evm/AbiType.h"
#include "services/evm/AbiWord.h"
#include "services/evm/EthereumAddress.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace services {
namespace {

using Json = nlohmann::ordered_json;
using Word = std::span<const std::uint8_t, AbiWord::kSize>;

// Reads words out of the return data, each read checked against its end.
class Reader {
public:
    // Keeps a view and not a copy, so the data must outlive the reader.
    explicit Reader(std::span<const std::uint8_t> data) : _data(data) {}

    std::size_t Size() const { return _data.size(); }

    Word WordAt(std::uint64_t offset) const {
        // Comparing the offset first keeps the unsigned subtraction from wrapping. With 64 bytes,
        // offset 40 leaves 24, less than a word, and throws.
        if (offset > _data.size() || _data.size() - offset < AbiWord::kSize) {
            throw AbiError("the return data ends before the word at byte " + std::to_string(offset));
        }
        return Word(_data.data() + offset, AbiWord::kSize);
    }

    // An offset or a length: a number that must fit the data, checked before it is used.
    std::uint64_t SizeAt(std::uint64_t offset, const char* what) const {
        const auto value = AbiWord::ToUint64(WordAt(offset));
        // A value equal to the data's size passes here; callers still check the read or count that
        // uses it.
        if (!value || *value > _data.size()) {
            throw AbiError(std::string("the ") + what + " at byte " + std::to_string(offset) +
                           " points past the end of the return data");
        }
        return *value;
    }

    std::string BytesAt(std::uint64_t offset, std::uint64_t length) const {
        // A zero length exactly at the end is allowed and gives an empty string.
        if (offset > _data.size() || _data.size() - offset < length) {
            throw AbiError("a string runs past the end of the return data");
        }
        const auto* first = reinterpret_cast<const char*>(_data.data() + offset);
        return std::string(first, static_cast<std::size_t>(length));
    }

private:
    std::span<const std::uint8_t> _data;
};

// Decodes one word. `bits` matters for Uint alone; the other kinds have fixed limits.
std::string StaticText(AbiType::Kind kind, unsigned bits, Word word) {
    switch (kind) {
        case AbiType::Kind::Uint:
            if (!AbiWord::FitsIn(word, bits)) {
                throw AbiError("a uint" + std::to_string(bits) + " has bits set above its size");
            }
            return AbiWord::ToDecimal(word);
        case AbiType::Kind::Bool: {
            const auto value = AbiWord::ToUint64(word);
            if (!value || *value > 1) throw AbiError("a bool is neither 0 nor 1");
            return *value == 1 ? "true" : "false";
        }
        case AbiType::Kind::Address: {
            if (!AbiWord::FitsIn(word, EthereumAddress::kSize * 8)) {
                throw AbiError("an address has bytes set above its 20 bytes");
            }
            // An address fills the low 20 bytes of its word, so the first 12 are skipped.
            return EthereumAddress::Checksummed(word.subspan<AbiWord::kSize - EthereumAddress::kSize>());
        }
        // Dynamic kinds do not fit in a word, so an array whose elements are of such a kind ends
        // in the error below.
        case AbiType::Kind::String:
        case AbiType::Kind::Array:
            break;
    }
    throw AbiError("not a static type");
}

// The count sits at `offset` and the elements follow, one word each. With 128 bytes and offset 32,
// the elements start at 64 and (128 - 64) / 32 = 2 fit, so a count of 3 throws.
std::vector<std::string> ArrayTexts(const AbiType& type, const Reader& reader, std::uint64_t offset) {
    const std::uint64_t count = reader.SizeAt(offset, "array count");
    const std::uint64_t first = offset + AbiWord::kSize;
    // Checked before anything is allocated, so a corrupt count cannot ask for a huge array.
    if (count > (reader.Size() - std::min<std::uint64_t>(first, reader.Size())) / AbiWord::kSize) {
        throw AbiError("an array of " + std::to_string(count) + " elements runs past the end of the return data");
    }
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        texts.push_back(StaticText(type.elementKind, type.bits, reader.WordAt(first + i * AbiWord::kSize)));
    }
    return texts;
}

// One output's value: a text, or for an array the element texts.
struct Value {
    bool isArray = false;
    std::string text;
    std::vector<std::string> elements;
};

Value ReadOutput(const AbiType& type, const Reader& reader, std::uint64_t headOffset) {
    if (!type.IsDynamic()) {
        return {false, StaticText(type.kind, type.bits, reader.WordAt(headOffset)), {}};
    }
    // Offsets count from the start of the data. For a lone string "abc", the head holds 32, the
    // length 3 is at byte 32 and the text starts at byte 64.
    const std::uint64_t offset = reader.SizeAt(headOffset, "offset");
    if (type.kind == AbiType::Kind::Array) {
        return {true, {}, ArrayTexts(type, reader, offset)};
    }
    const std::uint64_t length = reader.SizeAt(offset, "string length");
    return {false, reader.BytesAt(offset + AbiWord::kSize, length), {}};
}

// Numbers and bools stay JSON strings, so a large uint loses no digits in a reader that uses
// floating point.
Json ToJson(const Value& value) { return value.isArray ? Json(value.elements) : Json(value.text); }

std::string Dump(const Json& json) {
    // A string output may hold bytes that are not UTF-8; they are replaced rather than refused.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string AbiDecoder::DecodeResult(const AbiFunction& function, std::span<const std::uint8_t> data) {
    const auto& outputs = function.Outputs();
    if (outputs.empty()) {
        return {};
    }
    const Reader reader(data);
    std::vector<Value> values;
    values.reserve(outputs.size());
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // Holds for both sorts of type, since a dynamic output also takes one head word, for its
        // offset.
        values.push_back(ReadOutput(AbiType::Parse(outputs[i].type), reader, i * AbiWord::kSize));
    }
    // A single value is returned bare, without JSON quotes, unless it is an array.
    if (values.size() == 1) {
        return values[0].isArray ? Dump(ToJson(values[0])) : values[0].text;
    }
    Json object = Json::object();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // An unnamed output is keyed by its position, such as "0"; the ordered JSON type keeps the
        // declared order.
        object[outputs[i].name.empty() ? std::to_string(i) : outputs[i].name] = ToJson(values[i]);
    }
    return Dump(object);
}

}  // namespace services
