#pragma once

#include <any>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/rpc/ServiceClient.h"

namespace platformtest {

namespace TKClient = Drelt::Platform::TKClient;

// A service client that answers each call with the next scripted reply for its method, or a
// default success when none is left. It records every call and notices calls that overlap.
class ScriptedServiceClient final : public TKClient::ServiceClient {
public:
    template <typename Result>
    using Reply = std::function<Result(engine::CancellationToken)>;

    struct Call {
        std::string method;
        std::string sessionId{};
        std::vector<TKClient::AnalyticsEvent> events{};
        TKClient::LoginRequest loginRequest{};
    };

    ScriptedServiceClient() = default;

    TKClient::LoginResponse login(const TKClient::LoginRequest& req, engine::CancellationToken token) override;
    bool trackEvents(const std::string& sessionID, const std::vector<TKClient::AnalyticsEvent>& events,
                     engine::CancellationToken token) override;
    TKClient::TokenBalance getTokenBalance(const std::string& sessionID, const std::string& walletAddr,
                                           const std::string& nftID, engine::CancellationToken token) override;
    TKClient::RewardingWindow getRewardingWindow(const std::string& sessionID, const std::string& nftID,
                                                 engine::CancellationToken token) override;
    void OpenTransport(engine::CancellationToken token) override;
    void Dispose() override { _disposed = true; }

    void ScriptLogin(Reply<TKClient::LoginResponse> reply);
    void ScriptTrackEvents(Reply<bool> reply);
    void ScriptTokenBalance(Reply<TKClient::TokenBalance> reply);
    void ScriptRewardingWindow(Reply<TKClient::RewardingWindow> reply);
    void ScriptOpenTransport(Reply<void> reply);

    std::vector<Call> Calls() const;
    std::vector<Call> CallsOf(const std::string& method) const;
    // Waits in real time until `count` calls of `method` have started.
    bool WaitForCalls(const std::string& method, std::size_t count,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    bool Overlapped() const { return _overlapped; }
    bool Disposed() const { return _disposed; }

    // The login reply given when no other is scripted.
    static TKClient::LoginResponse DefaultLoginResponse();

private:
    template <typename Result>
    void Script(const std::string& method, Reply<Result> reply);
    // Records the call and answers it with the method's next scripted reply, or the fallback.
    template <typename Result>
    Result Answer(Call call, const Reply<Result>& fallback, engine::CancellationToken token);

    mutable std::mutex _mutex;
    mutable std::condition_variable _called;
    std::vector<Call> _calls;
    // Each method's scripted replies, a Reply<Result> each, by method name.
    std::map<std::string, std::deque<std::any>> _scripts;
    std::atomic<int> _inCall{0};
    std::atomic<bool> _overlapped{false};
    std::atomic<bool> _disposed{false};
};

// Replies for scripts.
[[noreturn]] void ThrowServiceError(TKClient::ErrorCode::type code, const std::string& message = "rejected");
[[noreturn]] void ThrowTransportError();
// Blocks until the call is cancelled, then fails as cancelled: a server that never answers.
[[noreturn]] void HangUntilCancelled(engine::CancellationToken token);

// Lets a scripted reply wait until the test releases it.
class Gate {
public:
    void Open();
    void Wait();

private:
    std::mutex _mutex;
    std::condition_variable _opened;
    bool _open = false;
};

}  // namespace platformtest
