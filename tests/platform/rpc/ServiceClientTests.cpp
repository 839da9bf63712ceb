/*
 * Runs ServiceClient against an in-memory transport and checks both the bytes it sends and what it
 * makes of each reply. A test queues its replies first, then makes the calls; each flush stores
 * the request and takes the next reply from the front of the queue, so replies must be queued in
 * call order. Well-formed replies come from the generated result records, odd ones are written
 * field by field or cut from a good one. The outcome is a returned record, a declared
 * ServiceError, or a Thrift exception whose type tells what went wrong.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thrift/TApplicationException.h>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TTransportException.h>

#include "platform/rpc/Service.h"
#include "platform/rpc/ServiceClient.h"
#include "tests/platform/rpc/ScriptedTransport.h"

namespace {

using namespace Drelt::Platform::TKClient;
using apache::thrift::TApplicationException;
using apache::thrift::protocol::T_CALL;
using apache::thrift::protocol::T_EXCEPTION;
using apache::thrift::protocol::T_I32;
using apache::thrift::protocol::T_LIST;
using apache::thrift::protocol::T_REPLY;
using apache::thrift::protocol::T_STRING;
using apache::thrift::protocol::T_STRUCT;
using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TProtocolException;
using apache::thrift::transport::TTransportException;

// Takes int so that values above 127, such as 0x80, can be listed without a narrowing error. Zero
// bytes are kept, which a string literal passed as a C string would cut off.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) {
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// Finds the id by walking the strict header: four bytes of version and type, four of name length,
// the name, then the id. For "login" the length at offset 4 is 5, so the id is read at 8 + 5 = 13.
// A request that is too short makes at() throw.
std::int32_t SequenceIdOf(const std::string& request) {
    auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // Without the cast to an unsigned byte, a char of 0x80 or more could be sign-extended
            // and overwrite the bits gathered so far.
            value = (value << 8) | static_cast<std::uint8_t>(request.at(at + i));
        }
        return static_cast<std::int32_t>(value);
    };
    return word(8 + static_cast<std::size_t>(word(4)));
}

// The generated result records declare setters they never define, so these set field and flag.
template <typename Result, typename Value>
Result Succeeding(const Value& value) {
    Result result;
    result.success = value;
    result.__isset.success = true;
    return result;
}

// Leaves success unset, so the reply carries the error field alone, as a server does when a method
// throws its declared error.
template <typename Result>
Result Failing(const ServiceError& error) {
    Result result;
    result.error = error;
    result.__isset.error = true;
    return result;
}

// The default name and id match no call the tests make. That works because the client looks at
// neither, so one helper serves every method.
template <typename Result>
std::string ReplyOf(const Result& result, const std::string& name = "reply", std::int32_t seqid = 0,
                    bool strict = true) {
    ReplyWriter writer(strict);
    return writer.Message(name, T_REPLY, seqid, [&](TBinaryProtocol& p) { result.write(&p); });
}

RewardingWindow Window(const std::string& nftID, std::int64_t secs) {
    RewardingWindow window;
    window.__set_nftID(nftID);
    window.__set_secs(secs);
    return window;
}

// The strict form starts with a header of 30 bytes: 4 for version and type, 4 for the name length,
// 18 for the name and 4 for the id. Tests that cut this reply at a fixed offset rely on that, so
// another method name would move their cuts.
std::string WindowReply(const std::string& nftID = "nft-1", std::int64_t secs = 60, bool strict = true) {
    return ReplyOf(Succeeding<Generated::Service_getRewardingWindow_result>(Window(nftID, secs)), "getRewardingWindow",
                   1, strict);
}

class ServiceClientTest : public ::testing::Test {
protected:
    // Must stay above client, whose initializer uses it; members are initialized in the order they
    // are declared. Each test gets a new pair, so call ids start again from 1.
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    ServiceClient client{transport};
    engine::CancellationToken none;
};

TEST_F(ServiceClientTest, WritesOnlySetFieldsAndKeepsAnEmptyString) {
    LoginRequest request;
    request.__set_apiKey("k");
    SessionProperties properties;
    properties.__set_os(OS::Android);
    request.__set_properties(properties);
    // An empty result makes the call throw, but only after the request has been flushed and
    // recorded, and the request is what this test looks at.
    transport->replies.push_back(ReplyOf(Generated::Service_login_result()));
    transport->replies.push_back(ReplyOf(Generated::Service_login_result()));

    EXPECT_THROW(client.login(request, none), TApplicationException);
    // The strict header: version word with message type 1 for a call, name length 5, the name,
    // then call id 1.
    const std::string loginHeader = Bytes({0x80, 0x01, 0x00, 0x01, 0, 0, 0, 5}) + "login" + Bytes({0, 0, 0, 1});
    const std::string apiKeyField = Bytes({0x0B, 0, 1, 0, 0, 0, 1}) + "k";
    // Type 0x0C is a struct, here field 5 of the request. Inside it, 0x08 is an i32, field 1 with
    // the value 1 for Android, and the last 0 ends the nested record. Unset fields such as build
    // leave no bytes.
    const std::string propertiesField = Bytes({0x0C, 0, 5, 0x08, 0, 1, 0, 0, 0, 1, 0});
    // The leading struct field with id 1 is the request argument. The two closing zeros end the
    // request and then the argument record around it.
    EXPECT_EQ(transport->requests.at(0),
              loginHeader + Bytes({0x0C, 0, 1}) + apiKeyField + propertiesField + Bytes({0, 0}));

    request.__set_tkUserID("");
    EXPECT_THROW(client.login(request, none), TApplicationException);
    // A string field with id 2 and length 0: being set is what gets a field written, not having
    // content. It comes between fields 1 and 5, as fields are written in id order.
    const std::string emptyUserIdField = Bytes({0x0B, 0, 2, 0, 0, 0, 0});
    EXPECT_NE(transport->requests.at(1).find(apiKeyField + emptyUserIdField + propertiesField), std::string::npos);
}

TEST_F(ServiceClientTest, NumbersCallsFromOneAcrossMethodsAndIgnoresTheReplysNameAndId) {
    // Neither the names nor the ids 77 and -5 fit the calls they answer. A client that matched
    // replies to calls by either would fail here.
    transport->replies.push_back(
        ReplyOf(Succeeding<Generated::Service_login_result>(LoginResponse()), "somethingElse", 77));
    transport->replies.push_back(ReplyOf(Succeeding<Generated::Service_trackEvents_result>(true), "login", -5));
    transport->replies.push_back(WindowReply());

    client.login(LoginRequest(), none);
    client.trackEvents("session", {AnalyticsEvent()}, none);
    client.getRewardingWindow("session", "nft-1", none);

    ASSERT_EQ(transport->requests.size(), 3u);
    EXPECT_EQ(SequenceIdOf(transport->requests[0]), 1);
    EXPECT_EQ(SequenceIdOf(transport->requests[1]), 2);
    EXPECT_EQ(SequenceIdOf(transport->requests[2]), 3);
}

TEST_F(ServiceClientTest, AcceptsTheOldReplyHeaderForm) {
    // The old form has no version word and begins with the name length, 18 for getRewardingWindow.
    // The strict form's first word has its top bit set and so reads as negative, which tells the
    // two apart.
    transport->replies.push_back(WindowReply("nft-9", 42, /*strict=*/false));
    EXPECT_EQ(transport->replies.front().substr(0, 4), Bytes({0, 0, 0, 18}));  // name length first
    EXPECT_EQ(client.getRewardingWindow("s", "nft-9", none), Window("nft-9", 42));
}

TEST_F(ServiceClientTest, ReturnsAFalseTrackEventsResultAsFalse) {
    for (bool accepted : {false, true}) {
        // The set flag is what makes false an answer. A client that tested the value instead would
        // report a missing result for it.
        transport->replies.push_back(ReplyOf(Succeeding<Generated::Service_trackEvents_result>(accepted)));
        EXPECT_EQ(client.trackEvents("s", {}, none), accepted);
    }
}

TEST_F(ServiceClientTest, FailsWithMissingResultNamingTheMethod) {
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"login", [&] { client.login(LoginRequest(), none); }},
        {"trackEvents", [&] { client.trackEvents("s", {}, none); }},
        {"getTokenBalance", [&] { client.getTokenBalance("s", "0xabc", "nft", none); }},
        {"getRewardingWindow", [&] { client.getRewardingWindow("s", "nft", none); }},
    };
    for (const auto& [method, call] : calls) {
        SCOPED_TRACE(method);
        // One result type can stand in for all four methods, because an empty record is a lone
        // stop byte whatever its type.
        transport->replies.push_back(ReplyOf(Generated::Service_getTokenBalance_result()));  // an empty result struct
        try {
            call();
            ADD_FAILURE() << "no failure";
        } catch (const TApplicationException& error) {
            EXPECT_EQ(error.getType(), TApplicationException::MISSING_RESULT);
            // The text names the method that was called, not the name in the reply header, which
            // is "reply" for all of these.
            EXPECT_EQ(std::string(error.what()), method + " failed: unknown result");
        }
    }
}

TEST_F(ServiceClientTest, TellsADeclaredServiceErrorFromAnExceptionReply) {
    ServiceError declared;
    declared.__set_code(ErrorCode::InvalidSession);
    declared.__set_msg("expired");
    // A declared error travels as a normal reply with the error field of the result set. The reply
    // queued after it has the exception message type, and its body is a TApplicationException in
    // place of a result record.
    transport->replies.push_back(ReplyOf(Failing<Generated::Service_getTokenBalance_result>(declared)));
    ReplyWriter writer;
    transport->replies.push_back(writer.Message("getTokenBalance", T_EXCEPTION, 2, [](TBinaryProtocol& p) {
        TApplicationException(TApplicationException::INTERNAL_ERROR, "server broke").write(&p);
    }));

    try {
        client.getTokenBalance("s", "0xabc", "nft", none);
        ADD_FAILURE() << "no failure";
    } catch (const ServiceError& error) {
        EXPECT_EQ(error, declared);
    }
    try {
        client.getTokenBalance("s", "0xabc", "nft", none);
        ADD_FAILURE() << "no failure";
    } catch (const TApplicationException& error) {
        EXPECT_EQ(error.getType(), TApplicationException::INTERNAL_ERROR);
        EXPECT_STREQ(error.what(), "server broke");
    }
}

TEST_F(ServiceClientTest, SkipsUnknownAndMistypedFieldsByTheirRawBytes) {
    ReplyWriter writer;
    transport->replies.push_back(writer.Message("getRewardingWindow", T_REPLY, 1, [](TBinaryProtocol& p) {
        p.writeStructBegin("result");
        p.writeFieldBegin("unknown", T_LIST, 7);
        p.writeListBegin(T_STRING, 2);
        // The bytes of this list are not valid text, so skipping has to go by the stated lengths
        // and must not decode the strings.
        p.writeBinary(Bytes({0xC3, 0x28, 0xFF}));  // not UTF-8
        p.writeBinary(std::string());
        p.writeListEnd();
        p.writeFieldEnd();
        p.writeFieldBegin("success", T_STRUCT, 0);
        p.writeStructBegin("RewardingWindow");
        // The id is that of secs but the type is not. The reader has to skip by the type found in
        // the reply; taking eight bytes for an i64 would lose its place for all that follows.
        p.writeFieldBegin("secs", T_STRING, 2);  // secs is an i64
        p.writeString(std::string("sixty"));
        p.writeFieldEnd();
        p.writeFieldBegin("unknown", T_I32, 40);
        p.writeI32(5);
        p.writeFieldEnd();
        // Comes after the skipped fields on purpose: it reads correctly only if each skip stopped
        // at exactly the right byte.
        p.writeFieldBegin("nftID", T_STRING, 1);
        p.writeString(std::string("nft-3"));
        p.writeFieldEnd();
        p.writeFieldStop();
        p.writeStructEnd();
        p.writeFieldEnd();
        p.writeFieldStop();
        p.writeStructEnd();
    }));

    // secs stays unset here, and equality compares set flags, so a client that marked the mistyped
    // field as set would fail.
    RewardingWindow expected;
    expected.__set_nftID("nft-3");
    EXPECT_EQ(client.getRewardingWindow("s", "nft-3", none), expected);
}

// A reply whose result carries an unknown field holding `depth` nested records.
std::string ReplyWithNestedUnknownField(int depth) {
    ReplyWriter writer;
    return writer.Message("getRewardingWindow", T_REPLY, 1, [&](TBinaryProtocol& p) {
        p.writeStructBegin("result");
        for (int i = 0; i < depth; ++i) {
            p.writeFieldBegin("nested", T_STRUCT, 9);
            p.writeStructBegin("nested");
        }
        // Closes the records from the innermost outwards. Each needs its own stop byte before the
        // field that holds it can end.
        for (int i = 0; i < depth; ++i) {
            p.writeFieldStop();
            p.writeStructEnd();
            p.writeFieldEnd();
        }
        // Written after the nested field, so the client reaches the result only by skipping the
        // whole nest first.
        p.writeFieldBegin("success", T_STRUCT, 0);
        Window("nft-1", 1).write(&p);
        p.writeFieldEnd();
        p.writeFieldStop();
        p.writeStructEnd();
    });
}

TEST_F(ServiceClientTest, LimitsNestingToDepth64) {
    transport->replies.push_back(ReplyWithNestedUnknownField(63));  // with the result record: depth 64
    EXPECT_EQ(client.getRewardingWindow("s", "nft-1", none), Window("nft-1", 1));

    // 64 nested records and the result record around them make 65, one past the limit.
    transport->replies.push_back(ReplyWithNestedUnknownField(64));
    try {
        client.getRewardingWindow("s", "nft-1", none);
        ADD_FAILURE() << "no failure";
    } catch (const TProtocolException& error) {
        EXPECT_EQ(error.getType(), TProtocolException::DEPTH_LIMIT);
        EXPECT_STREQ(error.what(), "Depth limit exceeded");
    }
}

TEST_F(ServiceClientTest, FailsOnRepliesThatAreNotThriftAndStaysUsable) {
    struct Case {
        const char* name;
        std::string reply;
        std::function<void()> expectFailure;
    };
    auto expectProtocolError = [&](const char* text) {
        // text is copied because the returned closure outlives this call's parameter; a reference
        // to it would dangle by the time the case runs.
        return [&, text] {
            try {
                client.getRewardingWindow("s", "nft-1", none);
                ADD_FAILURE() << "no failure";
            } catch (const TProtocolException& error) {
                EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
            }
        };
    };
    // The cuts follow the layout of WindowReply. Its first 30 bytes are just the header, so "cut
    // short" ends where the result should begin. Six more bytes cover the headers of the success
    // and nftID fields, so at 36 the next four bytes are read as the string's length, here
    // 2147483647. In "bad version" the message shows 0x80020000, which is 2147614720, since the
    // low half with the message type is masked off.
    const std::vector<Case> cases = {
        // "<!DO" reads as a name length of about 1 GB in the old header form.
        {"html page", "<!DOCTYPE html><html><body>502 Bad Gateway</body></html>", expectProtocolError("exceeds")},
        {"bad version", Bytes({0x80, 0x02, 0x00, 0x02, 0, 0, 0, 0}), expectProtocolError("Bad version in ReadMessageBegin: 2147614720")},
        {"huge string in a record", WindowReply().substr(0, 36) + Bytes({0x7F, 0xFF, 0xFF, 0xFF}), expectProtocolError("exceeds")},
        {"cut short", WindowReply().substr(0, 30),
         [&] { EXPECT_THROW(client.getRewardingWindow("s", "nft-1", none), TTransportException); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport->replies.push_back(c.reply);
        c.expectFailure();
        // A good reply on the same client after each bad one shows that nothing of the failed read
        // is left to spoil the next call.
        transport->replies.push_back(WindowReply());
        EXPECT_EQ(client.getRewardingWindow("s", "nft-1", none), Window("nft-1", 60));
    }
}

TEST_F(ServiceClientTest, CancelledTokenSendsNothing) {
    engine::CancellationSource source;
    source.request_stop();
    EXPECT_THROW(client.getRewardingWindow("s", "nft-1", source.get_token()), engine::OperationCancelled);
    EXPECT_THROW(client.OpenTransport(source.get_token()), engine::OperationCancelled);
    // The transport records a request when it is flushed, so an empty list means that neither call
    // got as far as sending.
    EXPECT_TRUE(transport->requests.empty());
}

TEST_F(ServiceClientTest, FailsAsNotOpenAfterDisposal) {
    client.Dispose();
    try {
        client.getRewardingWindow("s", "nft-1", none);
        ADD_FAILURE() << "no failure";
    } catch (const TTransportException& error) {
        // The scripted transport's isOpen() returns true even now, so this refusal can't depend on
        // it. No reply is queued either, as the call must fail before it needs one.
        EXPECT_EQ(error.getType(), TTransportException::NOT_OPEN);
    }
}

}  // namespace
