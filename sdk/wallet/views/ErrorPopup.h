#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "sdk/core/ErrorReason.h"
#include "sdk/wallet/views/PopupBaseBehaviour.h"

namespace Tarvix {

// Opens on every SDK error other than a missing wallet app, telling the player to check the
// connection. Its closing raises ErrorPopupClosed for the game.
class ErrorPopup : public engine::ComponentOf<ErrorPopup, PopupBaseBehaviour> {
public:
    static engine::Event<> ErrorPopupClosed;
    static constexpr const char* Description = "Something went wrong, please check your internet and restart the app.";

    void SetErrorDescription(engine::Text* errorDescription) { _errorDescription = errorDescription; }

    void Init() override;
    void Close() override;

    void RemapReferences(const engine::CloneMap& copies) override;

private:
    void OnError(ErrorReason reason);

    engine::Text* _errorDescription = nullptr;
    // Init may run more than once; it subscribes the first time.
    bool _subscribed = false;
};

}  // namespace Tarvix
