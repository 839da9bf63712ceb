/*
 * Tests DreltHttpTransport under a ServiceClient, over HTTPS to a PlatformServer that the fixture
 * starts for each test. A test injects a fault for a method, makes the call, and checks the result
 * or the transport error together with what was logged. Connect can replace transport and client
 * with differently configured ones while the server keeps running. After failures several tests
 * also check that the write buffer is empty, because the same transport carries the next call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <thrift/transport/TTransportException.h>

#include "devworld/platform/PlatformServer.h"
#include "engine/platform/Log.h"
#include "platform/rpc/ServiceClient.h"
#include "platform/transport/DreltHttpTransport.h"

namespace {

using namespace Drelt::Platform::TKClient;
using Drelt::Platform::DreltHttpTransport;
using apache::thrift::transport::TTransportException;
using devworld::Fault;
using devworld::FaultKind;

// Two random numbers make the data directory and API key differ from run to run, so test runs side
// by side don't share files.
std::string RandomText() {
    std::random_device device;
    return std::to_string(device()) + std::to_string(device());
}

// A platform server over HTTPS on 127.0.0.1 and a service client on a DreltHttpTransport to it.
class DreltHttpTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dataDirectory = std::filesystem::temp_directory_path() / ("transport-test-" + RandomText());
        devworld::PlatformServerOptions options;
        options.apiKey = _apiKey;
        options.dataDirectory = _dataDirectory;
        server = std::make_unique<devworld::PlatformServer>(options);
        server->Start();
        // The tests below expect these values: the id nft-7, 12 tokens and a rewarding window that
        // is still running.
        server->SeedNft({.nftId = "nft-7", .tokens = "12", .rewardingWindow = std::chrono::hours(2)});
        // Comes last because Connect asks the running server for its URL and CA file.
        Connect({});
    }

    void TearDown() override {
        // The transport's kept-alive connection would hold up the server's stop.
        client.reset();
        transport.reset();
        // The server goes before its data directory is deleted, so it isn't still using the files.
        server.reset();
        std::filesystem::remove_all(_dataDirectory);
    }

    void Connect(const std::function<void(DreltHttpTransport::Options&)>& adjust) {
        DreltHttpTransport::Options options;
        options.uri = server->RpcUrl();
        options.caFile = server->CaFile();
        // An empty function means the defaults. The adjustment runs after uri and caFile are
        // filled in, so it can override them, as the test that clears caFile does.
        if (adjust) {
            adjust(options);
        }
        // The old client still shares the old transport at this point, which keeps it alive until
        // the next line replaces that client.
        transport = std::make_shared<DreltHttpTransport>(options);
        client = std::make_unique<ServiceClient>(transport);
    }

    std::string Login() {
        LoginRequest request;
        request.__set_apiKey(_apiKey);
        request.__set_properties(SessionProperties());
        return client->login(request, none).sessionID;
    }

    // Runs a call that must fail in the flush, and returns the transport error's message.
    template <typename Call>
    std::string FlushFailure(Call call) {
        try {
            call();
        } catch (const TTransportException& error) {
            // Failures inside the flush all carry the type UNKNOWN, so callers tell them apart by
            // message and log prefix. Another kind of exception isn't caught here and fails the
            // test by itself.
            EXPECT_EQ(error.getType(), TTransportException::UNKNOWN);
            return error.what();
        }
        ADD_FAILURE() << "the call succeeded";
        return {};
    }

    std::unique_ptr<devworld::PlatformServer> server;
    std::shared_ptr<DreltHttpTransport> transport;
    std::unique_ptr<ServiceClient> client;
    engine::CancellationToken none;

private:
    std::string _apiKey = RandomText();
    std::filesystem::path _dataDirectory;
};

TEST_F(DreltHttpTransportTest, ReadBeforeAnyFlushFails) {
    std::uint8_t byte = 0;
    try {
        // Goes to the transport directly, since a call through the client would flush a request
        // before reading.
        transport->read(&byte, 1);
        ADD_FAILURE() << "the read succeeded";
    } catch (const TTransportException& error) {
        EXPECT_EQ(error.getType(), TTransportException::NOT_OPEN);
        EXPECT_STREQ(error.what(), "No request has been sent");
    }
}

TEST_F(DreltHttpTransportTest, CallsOverTlsAndLogsNothingOnSuccess) {
    engine::LogCapture log;
    const std::string session = Login();
    const RewardingWindow window = client->getRewardingWindow(session, "nft-7", none);
    const TokenBalance balance = client->getTokenBalance(session, "0xwallet", "nft-7", none);

    EXPECT_EQ(window.nftID, "nft-7");
    // The seeded window is two hours, or 7200 seconds, but the check asks only for a positive
    // number so that it doesn't depend on how much time is left.
    EXPECT_GT(window.secs, 0);
    EXPECT_EQ(balance.tokens, "12");
    for (const auto& record : log.Records()) {
        EXPECT_EQ(record.message.find("[WX]"), std::string::npos) << record.message;
        EXPECT_EQ(record.message.find("B3"), std::string::npos) << record.message;
    }
}

TEST_F(DreltHttpTransportTest, DecodesCompressedAndOldFormReplies) {
    const std::string session = Login();
    // The session is opened before the faults are injected, and they name getRewardingWindow, so
    // the login reply stays plain.
    for (FaultKind kind : {FaultKind::GzipBody, FaultKind::OldHeaderForm}) {
        SCOPED_TRACE(Fault::KindName(kind));
        server->InjectFault("getRewardingWindow", Fault::Of(kind), 1);
        EXPECT_EQ(client->getRewardingWindow(session, "nft-7", none).nftID, "nft-7");
    }
}

TEST_F(DreltHttpTransportTest, FailedStatusLogsTheB3DiagnosticInDebugMode) {
    for (bool debugMode : {true, false}) {
        SCOPED_TRACE(debugMode ? "debug" : "release");
        Connect([&](DreltHttpTransport::Options& options) { options.debugMode = debugMode; });
        engine::LogCapture log;
        const Fault fault = Fault::Of(FaultKind::Http500WithB3);
        server->InjectFault("login", fault, 1);

        const std::string message = FlushFailure([&] { Login(); });

        EXPECT_TRUE(message.starts_with("Couldn't connect to server: ")) << message;
        // The [WX] line is expected once in both modes. Debug mode adds the diagnostic with status
        // and B3 value, so the check after this one compares its presence with debugMode itself.
        EXPECT_EQ(log.Count("[WX] "), 1u);
        EXPECT_EQ(log.Contains("A response didn't return with 200.\nRequest: POST\nStatus Code: 500\nB3: " + fault.b3),
                  debugMode);
    }
}

TEST_F(DreltHttpTransportTest, StartsCleanAfterAFailedFlush) {
    const std::string session = Login();
    server->InjectFault("getTokenBalance", Fault::Of(FaultKind::Http500WithB3), 1);
    FlushFailure([&] { client->getTokenBalance(session, "0xwallet", "nft-7", none); });
    EXPECT_EQ(transport->BufferedBytes(), 0u);

    // Left-over bytes of the failed call would reach the server first and answer a different call.
    const RewardingWindow window = client->getRewardingWindow(session, "nft-7", none);
    EXPECT_EQ(window.nftID, "nft-7");
    // nftID alone would prove little, as a TokenBalance has that field too; secs belongs to the
    // window.
    EXPECT_TRUE(window.__isset.secs);
}

TEST_F(DreltHttpTransportTest, ReportsEachFailureKindOnItsOwnPath) {
    // With a limit of 300 ms, the three-second delay below is sure to run into the timeout while
    // the test stays short.
    Connect([](DreltHttpTransport::Options& options) { options.requestTimeoutMs = 300; });
    struct Case {
        const char* name;
        Fault fault;
        const char* logPrefix;
        const char* messageText;
    };
    const std::vector<Case> cases = {
        {"no reply within the limit", Fault::DelayFor(std::chrono::seconds(3)), "[EX] ", "Timeout was reached"},
        {"connection dropped before the body", Fault::Of(FaultKind::DropConnection), "[IOX] ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        server->InjectFault("login", c.fault, 1);
        const std::string message = FlushFailure([&] { Login(); });
        EXPECT_NE(message.find(c.messageText), std::string::npos) << message;
        EXPECT_EQ(log.Count(c.logPrefix), 1u);
        // The log line is the prefix followed by the very text of the exception, so an entry in
        // the log can be matched to the error a caller saw.
        EXPECT_TRUE(log.Contains(c.logPrefix + message));
        EXPECT_EQ(transport->BufferedBytes(), 0u);
    }
}

TEST_F(DreltHttpTransportTest, RefusesAServerItDoesNotTrust) {
    // Without the server's CA file its certificate can't be verified. That failure takes the same
    // path as a bad status: the "Couldn't connect to server: " text and one [WX] line.
    Connect([](DreltHttpTransport::Options& options) { options.caFile.clear(); });
    engine::LogCapture log;
    const std::string message = FlushFailure([&] { Login(); });
    EXPECT_TRUE(message.starts_with("Couldn't connect to server: ")) << message;
    EXPECT_EQ(log.Count("[WX] "), 1u);
}

TEST_F(DreltHttpTransportTest, CancellingDuringTheRequestAbortsIt) {
    const auto delay = std::chrono::seconds(20);
    server->InjectFault("login", Fault::DelayFor(delay), 1);
    engine::LogCapture log;
    engine::CancellationSource source;
    // Waits 200 ms so that the request is under way when the stop comes. The thread is declared
    // after source and joins when destroyed, so source outlives its use there.
    std::jthread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        source.request_stop();
    });
    LoginRequest request;
    request.__set_apiKey("any");

    const auto started = std::chrono::steady_clock::now();
    const std::string message = FlushFailure([&] { client->login(request, source.get_token()); });

    // Finishing before the 20-second delay is over shows that the request was aborted and not
    // waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, delay);
    // A stop during the request arrives as a transport error that carries the cancellation text. A
    // token stopped before the call makes the client throw OperationCancelled itself.
    EXPECT_EQ(message, engine::OperationCancelled().what());
    EXPECT_TRUE(log.Contains("[EX] " + message));
    EXPECT_EQ(transport->BufferedBytes(), 0u);
}

TEST_F(DreltHttpTransportTest, DisposalReleasesEverythingOnce) {
    Login();
    client->Dispose();
    EXPECT_TRUE(transport->IsDisposed());
    // Disposing the client has already disposed the transport, so this second call must do nothing
    // and must not throw.
    transport->Dispose();
    std::uint8_t byte = 0;
    EXPECT_THROW(transport->read(&byte, 1), TTransportException);
    EXPECT_THROW(transport->flush(), TTransportException);
}

}  // namespace
