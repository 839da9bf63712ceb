/*
 * Turns the outcome of one HTTP exchange into decoded return data or a failure text. Read checks
 * from the outside in: time limit, transport, HTTP status, JSON shape, error member, id, then
 * result. The first check that fails decides the text, so moving one changes what callers are
 * told. Nothing is kept between calls.
 */
#include "services/evm/JsonRpcReply.h"

#include "services/evm/Hex.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace services {
namespace {

using Json = nlohmann::json;

JsonRpcResult Failure(std::string text) { return {{}, std::move(text)}; }

JsonRpcResult Invalid(const std::string& what) { return Failure("Invalid reply: " + what); }

// The stream drops trailing zeros: 10000 ms reads "10" and 2500 ms reads "2.5".
std::string SecondsText(std::chrono::milliseconds timeout) {
    std::ostringstream text;
    text << static_cast<double>(timeout.count()) / 1000.0;
    return text.str();
}

// "<code>: <message>" of a JSON-RPC error member; either part may be missing.
std::string ErrorDetail(const Json& error) {
    if (!error.is_object()) {
        return "malformed error member";
    }
    std::string detail;
    if (const auto code = error.find("code"); code != error.end() && code->is_number_integer()) {
        detail = std::to_string(code->get<std::int64_t>());
    }
    if (const auto message = error.find("message"); message != error.end() && message->is_string()) {
        // The separator appears only after a code: -32000 with "execution reverted" gives "-32000:
        // execution reverted", the message alone has no colon.
        detail += (detail.empty() ? "" : ": ") + message->get<std::string>();
    }
    return detail.empty() ? "no code or message" : detail;
}

// The type is tested before the conversion, which would throw on a string. An id of "7" therefore
// does not match 7.
bool IdMatches(const Json& reply, std::int64_t expectedId) {
    const auto id = reply.find("id");
    return id != reply.end() && id->is_number_integer() && id->get<std::int64_t>() == expectedId;
}

}  // namespace

JsonRpcResult JsonRpcReply::Read(const HttpOutcome& outcome, std::int64_t expectedId, std::chrono::milliseconds timeout) {
    // Comes before the status test, since a timed-out exchange has no status either and would be
    // reported as a transport failure.
    if (outcome.timedOut) {
        return Failure("Timeout: no reply from the endpoint within " + SecondsText(timeout) + " s");
    }
    if (outcome.status == 0) {
        return Failure("RPC Error transport: " +
                       (outcome.transportError.empty() ? std::string("no response") : outcome.transportError));
    }
    // Only a body that parses is read as JSON: CDNs and load balancers answer with HTML or plain text.
    const Json reply = Json::parse(outcome.body, nullptr, false);
    // Parsing with exceptions off yields a discarded value on bad input. That is not an object, so
    // this one flag covers both cases.
    const bool isObject = reply.is_object();
    if (outcome.status != 200) {
        const std::string status = std::to_string(outcome.status);
        if (isObject && reply.contains("error")) {
            return Failure("RPC Error " + status + "/" + ErrorDetail(reply["error"]));
        }
        return Failure("RPC Error HTTP " + status);
    }
    if (!isObject) {
        return Invalid(reply.is_discarded() ? "the body is not JSON" : "the body is not a JSON-RPC object");
    }
    // A node that cannot read the request answers with the id null, so an error is taken as it is.
    if (const auto error = reply.find("error"); error != reply.end()) {
        return Failure("RPC Error " + ErrorDetail(*error));
    }
    if (!IdMatches(reply, expectedId)) {
        return Invalid("the id does not match the request");
    }
    const auto result = reply.find("result");
    if (result == reply.end()) {
        return Invalid("no result");
    }
    if (!result->is_string()) {
        return Invalid("the result is not a hex string");
    }
    const std::string& text = result->get_ref<const std::string&>();
    // The size is tested first, so text[0] and text[1] exist when they are read.
    if (text.size() < 2 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        return Invalid("the result does not start with 0x");
    }
    if (text.size() == 2) {
        return Invalid("the result is empty (no contract code at the address, or a revert without data)");
    }
    // The prefix is cut off because Decode takes bare digits. "0x0" fails here, as one digit is
    // left, while "0x00" gives one zero byte.
    auto bytes = Hex::Decode(std::string_view(text).substr(2));
    if (!bytes) {
        return Invalid("the result is not an even number of hex digits");
    }
    // The empty failure text is what marks success, and the data holds at least one byte because
    // "0x" was turned away above.
    return {std::move(*bytes), {}};
}

}  // namespace services
