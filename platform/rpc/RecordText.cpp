#include "platform/rpc/RecordText.h"

#include <thrift/TToString.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TVirtualProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Drelt::Platform::TKClient {

namespace {

using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TType;

constexpr const char* kHidden = "…";

// The field of a struct being written, as the path to it from the outermost record.
struct FieldStep {
    std::string name;
    TType type;
    std::int16_t id;
};

// A protocol that writes the text form instead of bytes. Each open struct, map, list or set is a
// frame that knows how to separate its next item.
class TextProtocol final : public apache::thrift::protocol::TVirtualProtocol<TextProtocol> {
public:
    explicit TextProtocol(const std::function<std::string(const std::string&)>& printOnly)
        // The base takes its limits from a transport; nothing is written to it.
        : TVirtualProtocol(std::make_shared<apache::thrift::transport::TMemoryBuffer>()), _printOnly(printOnly) {}

    const std::string& Text() const { return _text; }

    std::uint32_t writeStructBegin(const char* name) { return Begin(Frame::Struct, std::string(name) + "("); }
    std::uint32_t writeStructEnd() { return Close(")"); }

    std::uint32_t writeFieldBegin(const char* name, TType type, std::int16_t id) {
        if (!Open()) {
            ++_hiddenDepth;
            return 0;
        }
        Frame& frame = _frames.back();
        std::string label(name);
        if (!label.empty()) {
            label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
        }
        _text += frame.items++ > 0 ? ", " : "";
        _text += label + ": ";
        frame.field = {name, type, id};
        if (IsSecretField(name)) {
            _text += kHidden;
            _hiddenDepth = 1;
        }
        return 0;
    }
    std::uint32_t writeFieldEnd() {
        if (!Open()) {
            --_hiddenDepth;
        }
        return 0;
    }
    std::uint32_t writeFieldStop() { return 0; }

    std::uint32_t writeMapBegin(TType, TType, std::uint32_t) { return Begin(Frame::Map, "{"); }
    std::uint32_t writeMapEnd() { return Close("}"); }
    std::uint32_t writeListBegin(TType, std::uint32_t) { return Begin(Frame::List, "["); }
    std::uint32_t writeListEnd() { return Close("]"); }
    std::uint32_t writeSetBegin(TType, std::uint32_t) { return Begin(Frame::List, "{"); }
    std::uint32_t writeSetEnd() { return Close("}"); }

    std::uint32_t writeBool(bool value) { return Value(value ? "True" : "False"); }
    std::uint32_t writeByte(std::int8_t value) { return Value(std::to_string(value)); }
    std::uint32_t writeI16(std::int16_t value) { return Value(std::to_string(value)); }
    std::uint32_t writeI32(std::int32_t value) { return Value(Open() ? I32Text(value) : std::string()); }
    std::uint32_t writeI64(std::int64_t value) { return Value(std::to_string(value)); }
    std::uint32_t writeDouble(double value) { return Value(apache::thrift::to_string(value)); }
    std::uint32_t writeString(const std::string& value) { return Value(value); }
    std::uint32_t writeBinary(const std::string& value) { return Value(value); }

private:
    struct Frame {
        enum Kind { Struct, Map, List } kind;
        std::size_t items = 0;
        FieldStep field{};
    };

    // False inside a secret field, whose writes are dropped.
    bool Open() const { return _hiddenDepth == 0; }

    std::uint32_t Begin(Frame::Kind kind, const std::string& opening) {
        if (Open()) {
            BeginValue();
            _text += opening;
        } else {
            ++_hiddenDepth;
        }
        _frames.push_back({kind});
        return 0;
    }

    std::uint32_t Close(const char* closing) {
        _frames.pop_back();
        if (Open()) {
            _text += closing;
        } else {
            --_hiddenDepth;
        }
        return 0;
    }

    std::uint32_t Value(const std::string& text) {
        if (Open()) {
            BeginValue();
            _text += text;
        }
        return 0;
    }

    // Separates list items with ", " and map keys from their values with ": ". A field's label
    // already stands before its value.
    void BeginValue() {
        if (_frames.empty() || _frames.back().kind == Frame::Struct) {
            return;
        }
        Frame& frame = _frames.back();
        if (frame.kind == Frame::Map && frame.items % 2 == 1) {
            _text += ": ";
        } else if (frame.items > 0) {
            _text += ", ";
        }
        ++frame.items;
    }

    // An enum field reads by its name: the generated printer knows it, so the record holding this
    // value alone is printed and the value's text taken from there. Values that are no field of
    // their own (items of a list or map) and plain integers read as numbers.
    std::string I32Text(std::int32_t value) const {
        const std::string number = std::to_string(value);
        std::vector<FieldStep> path;
        for (const Frame& frame : _frames) {
            if (frame.kind != Frame::Struct) {
                return number;
            }
            path.push_back(frame.field);
        }
        try {
            return PrintedValue(_printOnly(OnlyValueBytes(path, value)), path).value_or(number);
        } catch (const apache::thrift::TException&) {
            // A record with required fields cannot be read back holding one value alone.
            return number;
        }
    }

    static std::string OnlyValueBytes(const std::vector<FieldStep>& path, std::int32_t value) {
        auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
        TBinaryProtocol bytes(buffer);
        for (const FieldStep& step : path) {
            bytes.writeStructBegin("");
            bytes.writeFieldBegin("", step.type, step.id);
        }
        bytes.writeI32(value);
        for (std::size_t level = 0; level < path.size(); ++level) {
            bytes.writeFieldEnd();
            bytes.writeFieldStop();
            bytes.writeStructEnd();
        }
        return buffer->getBufferAsString();
    }

    // The printer writes "Record(field=value, field=value)"; each step of the path is looked up as
    // "(name=" or ", name=" after the previous one.
    static std::optional<std::string> PrintedValue(const std::string& printed, const std::vector<FieldStep>& path) {
        std::size_t position = 0;
        for (const FieldStep& step : path) {
            const std::string first = "(" + step.name + "=";
            const std::string later = ", " + step.name + "=";
            const std::size_t atFirst = printed.find(first, position);
            const std::size_t atLater = printed.find(later, position);
            if (atFirst == std::string::npos && atLater == std::string::npos) {
                return std::nullopt;
            }
            position = atFirst < atLater ? atFirst + first.size() : atLater + later.size();
        }
        const auto start = printed.begin() + static_cast<std::ptrdiff_t>(position);
        const auto end = std::find_if(start, printed.end(), [](char c) {
            return !std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-';
        });
        if (start == end) {
            return std::nullopt;
        }
        return std::string(start, end);
    }

    const std::function<std::string(const std::string&)>& _printOnly;
    std::string _text;
    std::vector<Frame> _frames;
    // How deep the writes are inside a secret field; 0 outside one.
    int _hiddenDepth = 0;
};

}  // namespace

bool IsSecretField(std::string_view fieldName) {
    std::string name(fieldName);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "sessionid") {
        return true;
    }
    static constexpr std::array kSecretEndings{"token", "key", "secret", "password"};
    return std::any_of(kSecretEndings.begin(), kSecretEndings.end(),
                       [&name](std::string_view ending) { return name.ends_with(ending); });
}

std::string RecordText(const std::function<void(apache::thrift::protocol::TProtocol*)>& write,
                       const std::function<std::string(const std::string& bytes)>& printOnly) {
    TextProtocol protocol(printOnly);
    write(&protocol);
    return protocol.Text();
}

}  // namespace Drelt::Platform::TKClient
