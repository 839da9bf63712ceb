/*
 * Checks how the generated Thrift records are compared, hashed, turned into text and carried as
 * bytes. Set flags drive nearly all of it: an unset field takes no part in equality, hash or text,
 * while a field set to false does, and the byte round trip has to keep that difference. Most tests
 * build a record with its setters, change one field or flag, and compare the outcome with a
 * literal or another record. One test drives the text writer by hand through a protocol, to reach
 * a nested secret field.
 */
#include <gtest/gtest.h>

#include <thrift/Thrift.h>
#include <thrift/protocol/TProtocol.h>

#include <unordered_set>

#include "platform/rpc/RecordHash.h"
#include "platform/rpc/RecordText.h"
#include "platform/rpc/drelt_types.h"

namespace {

using namespace Drelt::Platform::TKClient;

// Leaves isOffline unset, so a test can set it to false and tell "unset" from "false". Each call
// builds a separate record, so two calls give equal values that share nothing.
AnalyticsEvent Event() {
    AnalyticsEvent event;
    event.__set_name("level_up");
    event.__set_timestamp(1700000000123);
    event.__set_data({{"level", "3"}, {"airport", "north"}});
    event.__set_replay_id("5b0c3c9e-2f4c-4b8e-9d2e-3f1a7c6d8e90");
    event.__set_gameSessionID(42);
    return event;
}

TEST(RecordEquality, ComparesSetFlagsAndSetValues) {
    const AnalyticsEvent event = Event();
    AnalyticsEvent offlineFalse = event;
    offlineFalse.__set_isOffline(false);
    AnalyticsEvent otherData = event;
    // Writing straight into the map is enough here: the copy already carries the set flag for data
    // from Event(), so the new value counts.
    otherData.data["level"] = "4";
    AnalyticsEvent unsetButDifferentValue = event;
    unsetButDifferentValue.isOffline = true;  // raw value without its set-flag does not count

    EXPECT_EQ(event, Event());
    EXPECT_EQ(std::hash<AnalyticsEvent>{}(event), std::hash<AnalyticsEvent>{}(Event()));
    EXPECT_NE(event, offlineFalse);
    EXPECT_NE(event, otherData);
    EXPECT_EQ(event, unsetButDifferentValue);
    // The hash has to skip unset fields just as equality does. If it mixed in the raw isOffline
    // value, two equal records could get different hashes and an unordered_set would keep both.
    EXPECT_EQ(std::hash<AnalyticsEvent>{}(event), std::hash<AnalyticsEvent>{}(unsetButDifferentValue));

    // Four entries go in, but event and Event() are equal and take one place, which leaves 3.
    const std::unordered_set<AnalyticsEvent> queued = {event, Event(), offlineFalse, otherData};
    EXPECT_EQ(queued.size(), 3u);
}

TEST(RecordEquality, ComparesNestedRecordsByTheSameRule) {
    LoginRequest a;
    a.__set_apiKey("key");
    SessionProperties properties;
    properties.__set_build(7);
    a.__set_properties(properties);
    LoginRequest b = a;
    // Only the nested record changes. Both requests have the same outer flags set, so the
    // difference shows only if equality goes down into properties and looks at flags and values
    // there too.
    b.properties.__set_idfa("");

    EXPECT_NE(a, b);
    const std::unordered_set<LoginRequest> requests = {a, b, a};
    EXPECT_EQ(requests.size(), 2u);
}

TEST(RecordText, ShowsSetFieldsWithLabels) {
    ServiceError fullError;
    fullError.__set_code(ErrorCode::InvalidSDKAPIKey);
    fullError.__set_msg("bad key");
    // Given as b, then a, but expected as a, then b: the text lists map entries in key order, so
    // it doesn't depend on how the map was filled.
    fullError.__set_params({{"b", "2"}, {"a", "1"}});
    ServiceError codeOnly;
    codeOnly.__set_code(ErrorCode::InvalidSession);
    AnalyticsEvent event = Event();
    event.__set_isOffline(true);
    AnalyticsEvent nameOnly;
    nameOnly.__set_name("start");
    nameOnly.__set_isOffline(false);
    TokenBalance balance;
    balance.__set_ct(ContractType::ZOT);
    balance.__set_nftID("nft-1");
    balance.__set_tokens("12.5");
    RewardingWindow window;
    window.__set_secs(3600);

    // Labels are the field names with the first letter raised, so nftID becomes NftID and
    // replay_id becomes Replay_id. An unset field leaves no trace, not even its label, whereas
    // isOffline set to false is shown as False.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {ToString(fullError), "ServiceError(Code: InvalidSDKAPIKey, Msg: bad key, Params: {a: 1, b: 2})"},
        {ToString(codeOnly), "ServiceError(Code: InvalidSession)"},
        {ToString(ServiceError()), "ServiceError()"},
        {ToString(event),
         "AnalyticsEvent(Name: level_up, Timestamp: 1700000000123, Data: {airport: north, level: 3}, "
         "Replay_id: 5b0c3c9e-2f4c-4b8e-9d2e-3f1a7c6d8e90, GameSessionID: 42, IsOffline: True)"},
        {ToString(nameOnly), "AnalyticsEvent(Name: start, IsOffline: False)"},
        {ToString(balance), "TokenBalance(Ct: ZOT, NftID: nft-1, Tokens: 12.5)"},
        {ToString(window), "RewardingWindow(Secs: 3600)"},
    };
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, expected);
    }
}

TEST(RecordText, NamesEnumsAtAnyDepthAndNumbersUnknownValues) {
    LoginRequest request;
    request.__set_tkUserID("user-1");
    SessionProperties properties;
    properties.__set_os(OS::iOS);
    properties.__set_build(7);
    request.__set_properties(properties);
    TokenBalance unknownContract;
    // 99 has no enumerator, so there is no name to show and the text falls back to the number
    // itself.
    unknownContract.__set_ct(static_cast<ContractType::type>(99));

    EXPECT_EQ(ToString(request), "LoginRequest(TkUserID: user-1, Properties: SessionProperties(Os: iOS, Build: 7))");
    EXPECT_EQ(ToString(unknownContract), "TokenBalance(Ct: 99)");
}

TEST(RecordText, HidesSecretFieldsWhateverTheirRecord) {
    LoginRequest request;
    request.__set_apiKey("sdk-key-123");
    request.__set_authToken("auth-456");
    request.__set_deviceToken("device-789");
    LoginResponse response;
    response.__set_sessionID("session-abc");
    response.__set_newUser(true);

    // A hidden field keeps its label, so a reader still sees that it was set. The mark has the
    // same form for each value and gives away neither length nor content.
    EXPECT_EQ(ToString(request), "LoginRequest(ApiKey: …, AuthToken: …, DeviceToken: …)");
    EXPECT_EQ(ToString(response), "LoginResponse(SessionID: …, NewUser: True)");

    // The rule is finer than a substring search: sessionID is secret but gameSessionID is not, and
    // neither tokens nor keyboardLayout is caught for containing "token" or "key".
    const std::vector<std::pair<std::string, bool>> names = {
        {"sessionID", true},     {"authToken", true},  {"apiKey", true},        {"refreshToken", true},
        {"walletConnectKey", true}, {"clientSecret", true}, {"password", true},
        {"tokens", false},       {"gameSessionID", false}, {"tkUserID", false}, {"keyboardLayout", false},
    };
    for (const auto& [name, secret] : names) {
        EXPECT_EQ(IsSecretField(name), secret) << name;
    }
}

// A field added later, under a secret-sounding name and holding more than one value, hides all of
// it and leaves the fields after it as they are.
TEST(RecordText, HidesANewSecretFieldWithEverythingInIt) {
    using namespace apache::thrift::protocol;
    // Plays the part of a record's write method. RecordText takes any such callable, so a field
    // can be tested without a generated type for it.
    const auto write = [](TProtocol* protocol) {
        protocol->writeStructBegin("WalletLink");
        protocol->writeFieldBegin("walletConnectKey", T_STRUCT, 1);
        protocol->writeStructBegin("KeyPair");
        protocol->writeFieldBegin("parts", T_MAP, 1);
        protocol->writeMapBegin(T_STRING, T_STRING, 1);
        protocol->writeString("public");
        protocol->writeString("secret-bytes");
        protocol->writeMapEnd();
        protocol->writeFieldEnd();
        protocol->writeFieldStop();
        protocol->writeStructEnd();
        protocol->writeFieldEnd();
        // This field shows that hiding ends with the secret field. If the nested begin and end
        // calls were counted wrongly, peers would vanish too or pieces of the key pair would show.
        protocol->writeFieldBegin("peers", T_LIST, 2);
        protocol->writeListBegin(T_STRING, 2);
        protocol->writeString("a");
        protocol->writeString("b");
        protocol->writeListEnd();
        protocol->writeFieldEnd();
        protocol->writeFieldStop();
        protocol->writeStructEnd();
    };
    const auto noEnums = [](const std::string&) { return std::string(); };

    EXPECT_EQ(RecordText(write, noEnums), "WalletLink(WalletConnectKey: …, Peers: [a, b])");
}

TEST(RecordBytes, RoundTripsSetFlagsAndRefusesCutBytes) {
    AnalyticsEvent offline = Event();
    offline.__set_isOffline(false);

    const AnalyticsEvent read = FromBytes<AnalyticsEvent>(ToBytes(offline));
    EXPECT_EQ(read, offline);
    EXPECT_TRUE(read.__isset.isOffline);
    // The two differ only in isOffline, unset in one and false in the other, so a writer that
    // dropped false values would give equal bytes here.
    EXPECT_NE(ToBytes(offline), ToBytes(Event()));
    // Five bytes end in the middle of the record. The check names the base class TException, so it
    // doesn't matter whether the protocol or the transport notices the end first.
    EXPECT_THROW(FromBytes<AnalyticsEvent>(ToBytes(offline).substr(0, 5)), apache::thrift::TException);
}

}  // namespace
