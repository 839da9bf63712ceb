#include "platform/rpc/RecordText.h"

namespace Drelt::Platform::TKClient {

namespace {

// Collects "Label: value" parts and closes them as "Record(part, part)".
class FieldList {
public:
    explicit FieldList(std::string record) : _text(std::move(record) + "(") {}

    void Add(const char* label, const std::string& value) {
        if (!_empty) {
            _text += ", ";
        }
        _text += label;
        _text += value;
        _empty = false;
    }

    std::string Close() && { return std::move(_text) + ")"; }

private:
    std::string _text;
    bool _empty = true;
};

std::string BoolText(bool value) { return value ? "True" : "False"; }

std::string EnumName(const std::map<int, const char*>& names, int value) {
    const auto found = names.find(value);
    return found != names.end() ? found->second : std::to_string(value);
}

}  // namespace

std::string ToString(const std::map<std::string, std::string>& map) {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) {
            text += ", ";
        }
        text += key + ": " + value;
        first = false;
    }
    return text + "}";
}

std::string ToString(const ServiceError& error) {
    FieldList fields("ServiceError");
    if (error.__isset.code) {
        fields.Add("Code: ", EnumName(_ErrorCode_VALUES_TO_NAMES, error.code));
    }
    if (error.__isset.msg) {
        fields.Add("Msg: ", error.msg);
    }
    if (error.__isset.params) {
        fields.Add("Params: ", ToString(error.params));
    }
    return std::move(fields).Close();
}

std::string ToString(const AnalyticsEvent& event) {
    FieldList fields("AnalyticsEvent");
    if (event.__isset.name) {
        fields.Add("Name: ", event.name);
    }
    if (event.__isset.timestamp) {
        fields.Add("Timestamp: ", std::to_string(event.timestamp));
    }
    if (event.__isset.data) {
        fields.Add("Data: ", ToString(event.data));
    }
    if (event.__isset.replay_id) {
        fields.Add("Replay_id: ", event.replay_id);
    }
    if (event.__isset.gameSessionID) {
        fields.Add("GameSessionID: ", std::to_string(event.gameSessionID));
    }
    if (event.__isset.isOffline) {
        fields.Add("IsOffline: ", BoolText(event.isOffline));
    }
    return std::move(fields).Close();
}

std::string ToString(const TokenBalance& balance) {
    FieldList fields("TokenBalance");
    if (balance.__isset.ct) {
        fields.Add("Ct: ", EnumName(_ContractType_VALUES_TO_NAMES, balance.ct));
    }
    if (balance.__isset.nftID) {
        fields.Add("NftID: ", balance.nftID);
    }
    if (balance.__isset.tokens) {
        fields.Add("Tokens: ", balance.tokens);
    }
    return std::move(fields).Close();
}

std::string ToString(const RewardingWindow& window) {
    FieldList fields("RewardingWindow");
    if (window.__isset.nftID) {
        fields.Add("NftID: ", window.nftID);
    }
    if (window.__isset.secs) {
        fields.Add("Secs: ", std::to_string(window.secs));
    }
    return std::move(fields).Close();
}

}  // namespace Drelt::Platform::TKClient
