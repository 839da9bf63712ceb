#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine {

// Base for component classes: `class Plane : public ComponentOf<Plane> { ... };` gives Plane a
// Clone made by its copy constructor. Base lets a component extend another component class.
template <typename Derived, typename Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
