#pragma once

#include "engine/core/Component.h"

namespace Tarvix {

// Base of the SDK's floating widgets. A widget made after the SDK was torn down, or while the
// SDK is switched off remotely, destroys its object, so a switched-off SDK leaves no widget on
// screen. Main thread.
class TarvixWidgetBase : public engine::Component {
public:
    void Open();
    void Close();

protected:
    TarvixWidgetBase() = default;
    TarvixWidgetBase(const TarvixWidgetBase&) = default;

    void Awake() override;
};

}  // namespace Tarvix
