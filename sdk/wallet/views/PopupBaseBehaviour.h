#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListenerList.h"
#include "sdk/wallet/views/IPop.h"

namespace Tarvix {

// Base of the overlay's popups: hidden until opened, closed by their close button. Each opening
// and closing is announced, so the view controller shows and hides the popups' container.
// Main thread.
class PopupBaseBehaviour : public engine::Component, public IPop {
public:
    static engine::Event<PopupBaseBehaviour*> PopupOpened;
    static engine::Event<PopupBaseBehaviour*> PopupClosed;

    void SetCloseButton(engine::Button* closeButton) { _closeButton = closeButton; }

    void Dispose() override { Close(); }
    void Init() override;
    virtual void Open();
    virtual void Close();

    void RemapReferences(const engine::CloneMap& copies) override;

protected:
    PopupBaseBehaviour() = default;
    PopupBaseBehaviour(const PopupBaseBehaviour&) = default;

    void OnDestroy() override;

private:
    engine::WeakRef<engine::Button> _closeButton;
    engine::ListenerList<>::Handle _closeListener = 0;
};

}  // namespace Tarvix
