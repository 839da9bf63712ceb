// Calls per second of getRewardingWindow through the service client and DreltHttpTransport
// against the devworld platform server, next to the same request bytes posted with a plain
// kept-alive libcurl handle; prints the ratio of the two rates at the end.

#include "bench/BenchmarkMain.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>

#include <thrift/transport/TBufferTransports.h>

#include "devworld/platform/PlatformServer.h"
#include "platform/rpc/DreltBinaryProtocol.h"
#include "platform/rpc/Service.h"
#include "platform/rpc/ServiceClient.h"
#include "platform/transport/DreltHttpTransport.h"

namespace {

using namespace Drelt::Platform::TKClient;
using Drelt::Platform::DreltHttpTransport;

constexpr const char* NftId = "nft-bench";

std::string RandomText() {
    std::random_device device;
    return std::to_string(device()) + std::to_string(device());
}

// One server for the whole run, with a logged-in session.
struct World {
    // Both members get their values before the constructor body runs, which copies them into the
    // server options. The random suffix keeps runs from sharing a directory.
    std::filesystem::path dataDirectory = std::filesystem::temp_directory_path() / ("platform-bench-" + RandomText());
    std::string apiKey = RandomText();
    std::unique_ptr<devworld::PlatformServer> server;
    std::string sessionId;

    World() {
        devworld::PlatformServerOptions options;
        options.apiKey = apiKey;
        options.dataDirectory = dataDirectory;
        server = std::make_unique<devworld::PlatformServer>(options);
        server->Start();
        server->SeedNft({.nftId = NftId, .tokens = "1", .rewardingWindow = std::chrono::hours(24)});
        ServiceClient client(MakeTransport());
        LoginRequest request;
        request.__set_apiKey(apiKey);
        // The login goes through a client of its own. The session it opens is kept here and is
        // used by both benchmarks.
        sessionId = client.login(request, {}).sessionID;
    }

    ~World() {
        // The server is destroyed first, so that the directory is not deleted while it is still
        // running.
        server.reset();
        std::filesystem::remove_all(dataDirectory);
    }

    // Returns a new transport on each call, so the login and a benchmark run do not share one.
    std::shared_ptr<DreltHttpTransport> MakeTransport() const {
        return std::make_shared<DreltHttpTransport>(server->RpcUrl(), false, server->CaFile());
    }

    // The bytes the service client sends for one getRewardingWindow call.
    std::string RequestBytes() const {
        auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
        DreltBinaryProtocol protocol(buffer);
        Generated::Service_getRewardingWindow_pargs args;
        // The pargs struct holds pointers rather than copies, so the strings it points at,
        // including the local nftId below, have to live until write returns.
        args.sessionID = &sessionId;
        const std::string nftId = NftId;
        args.nftID = &nftId;
        protocol.writeMessageBegin("getRewardingWindow", apache::thrift::protocol::T_CALL, 1);
        args.write(&protocol);
        protocol.writeMessageEnd();
        return buffer->getBufferAsString();
    }
};

// The world is built on the first call and destroyed at program exit. The library may call a
// benchmark function several times with growing iteration counts, and those calls reuse one server
// and session. Both benchmarks call this before RunCalls, which keeps the server start and login
// out of the measured time.
World& TheWorld() {
    static World world;
    return world;
}

// Calls per second, left here for main. Zero means that the benchmark did not run, for example
// because it was filtered out.
double transportRate = 0;
double plainCurlRate = 0;

// Measures the loop itself, so the last (main) run of a benchmark leaves its rate behind.
template <typename Call>
void RunCalls(benchmark::State& state, double& rate, Call&& call) {
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        call();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    // For example, 5000 iterations in 2 seconds give 2500 calls per second.
    rate = static_cast<double>(state.iterations()) / elapsed.count();
    // The raw count is passed because kIsRate makes the library divide it by the measured time.
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GetRewardingWindowThroughTransport(benchmark::State& state) {
    World& world = TheWorld();
    ServiceClient client(world.MakeTransport());
    RunCalls(state, transportRate, [&] {
        benchmark::DoNotOptimize(client.getRewardingWindow(world.sessionId, NftId, {}));
    });
}
// Wall time is what counts here, since the calling thread spends part of a call waiting for the
// server, which CPU time would miss.
BENCHMARK(BM_GetRewardingWindowThroughTransport)->Unit(benchmark::kMicrosecond)->UseRealTime();

// libcurl may deliver a reply in several pieces, so each one is appended. Returning a number other
// than size * count would make libcurl abort the transfer.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void BM_SameBytesWithPlainCurl(benchmark::State& state) {
    World& world = TheWorld();
    const std::string body = world.RequestBytes();
    const std::string url = world.server->RpcUrl();
    const std::string caFile = world.server->CaFile().string();
    std::string reply;
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: application/x-thrift");
    headers = curl_slist_append(headers, "Content-Type: application/x-thrift");
    // A header with no value removes it, so libcurl does not send "Expect: 100-continue" and wait
    // for an answer before the body.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "deflate, gzip");
    // libcurl keeps this pointer without copying the bytes, so body has to outlive the transfers.
    // The explicit size below is needed because the binary message may contain zero bytes, where a
    // string length would stop.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    // The same handle serves all iterations, which lets libcurl keep the connection open between
    // requests.
    RunCalls(state, plainCurlRate, [&] {
        reply.clear();
        if (curl_easy_perform(curl) != CURLE_OK) {
            state.SkipWithError("plain curl request failed");
        }
        benchmark::DoNotOptimize(reply.data());
    });
    // The handle refers to this list during transfers, so it is freed only after the loop.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}
BENCHMARK(BM_SameBytesWithPlainCurl)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const int status = bench::RunBenchmarks(argc, argv);
    if (status != 0) {
        return status;
    }
    // The ratio needs both rates, and the check also avoids a division by zero. For example, 1800
    // against 2000 calls per second prints 0.90.
    if (transportRate > 0 && plainCurlRate > 0) {
        std::printf("DreltHttpTransport / plain libcurl: %.2f (aim: at least 0.90)\n", transportRate / plainCurlRate);
    }
    return 0;
}
