#pragma once

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/rpc/RecordBytes.h"

namespace Drelt::Platform::TKClient {

// A generated record that also prints itself, as Thrift's printer does.
template <typename Record>
concept PrintableRecord = ThriftRecord<Record> && requires(const Record& record, std::ostream& out) {
    record.printTo(out);
};

// Whether a field's value is a secret (a key, a token, a password, a session id), which no text form
// shows.
bool IsSecretField(std::string_view fieldName);

// Renders the fields a record's write gives: "Record(Label: value, ...)" with set fields only, the
// label its field name with a capital first letter. Booleans read "True" or "False", maps
// "{key: value, ...}" in key order, lists "[a, b]", secret fields "…". The binary protocol carries
// enums as plain integers; `printOnly` names them: it prints the record read from the bytes of a
// record holding nothing but one such value.
std::string RecordText(const std::function<void(apache::thrift::protocol::TProtocol*)>& write,
                       const std::function<std::string(const std::string& bytes)>& printOnly);

// The text form of any generated record, as log lines show it.
template <PrintableRecord Record>
std::string ToString(const Record& record) {
    return RecordText([&record](apache::thrift::protocol::TProtocol* protocol) { record.write(protocol); },
                      [](const std::string& bytes) {
                          std::ostringstream out;
                          FromBytes<Record>(bytes).printTo(out);
                          return out.str();
                      });
}

}  // namespace Drelt::Platform::TKClient
