#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/rpc/RecordBytes.h"

// A record hashes by its binary encoding, which is equal exactly when the records are, so the hash
// follows the records' equality for every field the IDL gives them.
template <Drelt::Platform::TKClient::ThriftRecord Record>
struct std::hash<Record> {
    std::size_t operator()(const Record& record) const {
        return std::hash<std::string>{}(Drelt::Platform::TKClient::ToBytes(record));
    }
};
