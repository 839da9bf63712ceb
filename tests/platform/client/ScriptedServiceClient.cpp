/*
 * Answers the platform's service calls without a server. Every service method packs what it wants
 * recorded into a Call and passes it to Answer with a default reply; Answer notes the call and
 * runs the next scripted reply for that method, or the default. One mutex guards the scripts and
 * the recorded calls, but replies run outside it, so a reply may block while the test reads or
 * awaits calls. The functions at the end are building blocks for replies that throw, hang or wait
 * for the test.
 */
#include "tests/platform/client/ScriptedServiceClient.h"

#include <thrift/transport/TTransportException.h>

namespace platformtest {

// The std::any holds exactly a Reply<Result>, and Answer must ask for the same Result under the
// same method name. A different type would throw std::bad_any_cast there, and a misspelled name
// would leave the reply unused while the call gets its default.
template <typename Result>
void ScriptedServiceClient::Script(const std::string& method, Reply<Result> reply) {
    std::lock_guard lock(_mutex);
    _scripts[method].push_back(std::move(reply));
}

template <typename Result>
Result ScriptedServiceClient::Answer(Call call, const Reply<Result>& fallback, engine::CancellationToken token) {
    Reply<Result> reply;
    {
        // Taking the script and recording the call under one lock keeps them in step: of two calls
        // at once, the one recorded first also gets the earlier reply.
        std::lock_guard lock(_mutex);
        auto& script = _scripts[call.method];
        if (!script.empty()) {
            reply = std::any_cast<Reply<Result>>(std::move(script.front()));
            script.pop_front();
        }
        _calls.push_back(std::move(call));
    }
    // The call is announced before its reply runs, so WaitForCalls can return while the call is
    // still hanging.
    _called.notify_all();
    // fetch_add gives the count before this call: 0 when it is alone, 1 or more when another is
    // still being answered. The overlap mark is never reset.
    if (_inCall.fetch_add(1) > 0) {
        _overlapped = true;
    }
    // The destructor lowers the count even when the reply throws; a plain decrement after the
    // reply would be skipped and later calls would look like overlaps.
    struct Leave {
        std::atomic<int>& inCall;
        ~Leave() { inCall.fetch_sub(1); }
    } leave{_inCall};
    // An empty std::function tests as false, which is how a missing script selects the fallback.
    return reply ? reply(token) : fallback(token);
}

TKClient::LoginResponse ScriptedServiceClient::DefaultLoginResponse() {
    TKClient::LoginResponse response;
    response.__set_sessionID("session-1");
    response.__set_tkUserID("user-1");
    response.__set_newUser(false);
    response.__set_serverTime(0);
    return response;
}

TKClient::LoginResponse ScriptedServiceClient::login(const TKClient::LoginRequest& req,
                                                     engine::CancellationToken token) {
    return Answer<TKClient::LoginResponse>(
        {.method = "login", .loginRequest = req},
        [](engine::CancellationToken) {
            auto response = DefaultLoginResponse();
            // Replaces the fixed 0 of the default response with the present time in milliseconds
            // since the epoch, so an unscripted login reports the real time.
            response.__set_serverTime(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
            return response;
        },
        token);
}

bool ScriptedServiceClient::trackEvents(const std::string& sessionID,
                                        const std::vector<TKClient::AnalyticsEvent>& events,
                                        engine::CancellationToken token) {
    return Answer<bool>(
        {.method = "trackEvents", .sessionId = sessionID, .events = events},
        [](engine::CancellationToken) { return true; }, token);
}

// The wallet address is neither recorded nor used in the answer; the default reply returns the
// requested nft id.
TKClient::TokenBalance ScriptedServiceClient::getTokenBalance(const std::string& sessionID, const std::string&,
                                                              const std::string& nftID,
                                                              engine::CancellationToken token) {
    return Answer<TKClient::TokenBalance>(
        {.method = "getTokenBalance", .sessionId = sessionID},
        [nftID](engine::CancellationToken) {
            TKClient::TokenBalance balance;
            balance.__set_ct(TKClient::ContractType::ZOT);
            balance.__set_nftID(nftID);
            balance.__set_tokens("12.5");
            return balance;
        },
        token);
}

TKClient::RewardingWindow ScriptedServiceClient::getRewardingWindow(const std::string& sessionID,
                                                                    const std::string& nftID,
                                                                    engine::CancellationToken token) {
    return Answer<TKClient::RewardingWindow>(
        {.method = "getRewardingWindow", .sessionId = sessionID},
        [nftID](engine::CancellationToken) {
            TKClient::RewardingWindow window;
            window.__set_nftID(nftID);
            window.__set_secs(3600);
            return window;
        },
        token);
}

void ScriptedServiceClient::OpenTransport(engine::CancellationToken token) {
    Answer<void>(
        {.method = "OpenTransport"}, [](engine::CancellationToken) {}, token);
}

void ScriptedServiceClient::ScriptLogin(Reply<TKClient::LoginResponse> reply) {
    Script("login", std::move(reply));
}

void ScriptedServiceClient::ScriptTrackEvents(Reply<bool> reply) {
    Script("trackEvents", std::move(reply));
}

void ScriptedServiceClient::ScriptTokenBalance(Reply<TKClient::TokenBalance> reply) {
    Script("getTokenBalance", std::move(reply));
}

void ScriptedServiceClient::ScriptRewardingWindow(Reply<TKClient::RewardingWindow> reply) {
    Script("getRewardingWindow", std::move(reply));
}

void ScriptedServiceClient::ScriptOpenTransport(Reply<void> reply) {
    Script("OpenTransport", std::move(reply));
}

std::vector<ScriptedServiceClient::Call> ScriptedServiceClient::Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

std::vector<ScriptedServiceClient::Call> ScriptedServiceClient::CallsOf(const std::string& method) const {
    std::vector<Call> calls;
    // Calls() returns a copy, so moving out of its elements leaves the recorded calls intact.
    for (Call& call : Calls()) {
        if (call.method == method) calls.push_back(std::move(call));
    }
    return calls;
}

// Counts all calls of the method since the client was created, finished ones included, so a test
// that made one call already waits for 2. Returns false if the limit passes first.
bool ScriptedServiceClient::WaitForCalls(const std::string& method, std::size_t count,
                                         std::chrono::milliseconds limit) const {
    std::unique_lock lock(_mutex);
    return _called.wait_for(lock, limit, [&] {
        return static_cast<std::size_t>(std::count_if(
                   _calls.begin(), _calls.end(), [&](const Call& call) { return call.method == method; })) >= count;
    });
}

void ThrowServiceError(TKClient::ErrorCode::type code, const std::string& message) {
    TKClient::ServiceError error;
    error.__set_code(code);
    error.__set_msg(message);
    throw error;
}

void ThrowTransportError() {
    // The handler tests look for this text in the log, so the two must change together.
    throw apache::thrift::transport::TTransportException(apache::thrift::transport::TTransportException::UNKNOWN,
                                                         "Couldn't connect to server: refused");
}

void HangUntilCancelled(engine::CancellationToken token) {
    std::mutex mutex;
    std::condition_variable_any cancelled;
    std::unique_lock lock(mutex);
    // The predicate never holds, so only a cancellation ends the wait; if the token is already
    // cancelled, it returns at once.
    cancelled.wait(lock, token, [] { return false; });
    throw engine::OperationCancelled();
}

void Gate::Open() {
    {
        // Set under the lock so that a waiter that has just seen the gate closed cannot miss the
        // notification. The gate stays open, and later waits return immediately.
        std::lock_guard lock(_mutex);
        _open = true;
    }
    _opened.notify_all();
}

void Gate::Wait() {
    std::unique_lock lock(_mutex);
    _opened.wait(lock, [&] { return _open; });
}

}  // namespace platformtest
