#pragma once

#include "devworld/wallet/PromptDecision.h"

#include "engine/core/ComponentOf.h"
#include "engine/core/WeakRef.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
}  // namespace engine

namespace devworld {

// The wallet app's approval prompt, drawn over the game: which dApp asks, the account the
// wallet will share, and the choices approve on Polygon, approve on another chain, or reject.
// It shows each request its decision receives and closes once answered.
class WalletPrompt final : public engine::ComponentOf<WalletPrompt> {
public:
    static constexpr int PolygonChainId = 137;

    WalletPrompt(std::shared_ptr<PromptDecision> decision, std::string account, int otherChainId = 1);

    // True while a request waits for an answer on screen.
    bool IsShowing() const;

protected:
    void Update() override;

private:
    void Show(PendingRequest pending);
    void Answer(bool approve, int chainId);
    void Close();

    std::shared_ptr<PromptDecision> _decision;
    std::string _account;
    int _otherChainId;
    WalletDecision::Answer _answer;
    engine::WeakRef<engine::GameObject> _panel;
};

}  // namespace devworld
