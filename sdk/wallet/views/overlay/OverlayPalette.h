#pragma once

#include "engine/core/Color.h"

namespace Tarvix {

// The overlay's colours: dark blue cards with a light edge, violet for going on, red for leaving
// and gold for tokens.
class OverlayPalette {
public:
    OverlayPalette() = delete;

    static constexpr engine::Color Ink = engine::Color::FromBytes(0x15, 0x1B, 0x2E);
    static constexpr engine::Color PanelTop = engine::Color::FromBytes(0x26, 0x30, 0x52);
    static constexpr engine::Color PanelBottom = engine::Color::FromBytes(0x1A, 0x21, 0x3B);
    static constexpr engine::Color PanelEdge = engine::Color::FromBytes(0x5B, 0x6B, 0xB5);
    static constexpr engine::Color Accent = engine::Color::FromBytes(0x7C, 0x5C, 0xFF);
    static constexpr engine::Color AccentDark = engine::Color::FromBytes(0x5A, 0x3E, 0xD9);
    static constexpr engine::Color Danger = engine::Color::FromBytes(0xE0, 0x4F, 0x5F);
    static constexpr engine::Color DangerDark = engine::Color::FromBytes(0xB8, 0x36, 0x46);
    // The buttons that only close or go back.
    static constexpr engine::Color Plain = engine::Color::FromBytes(0x3A, 0x45, 0x70);
    static constexpr engine::Color PlainDark = engine::Color::FromBytes(0x2C, 0x35, 0x5A);
    static constexpr engine::Color Title = engine::Color::FromBytes(0xFF, 0xFF, 0xFF);
    static constexpr engine::Color Body = engine::Color::FromBytes(0xC9, 0xD1, 0xF0);
    // Dims the game behind the panel and the popups.
    static constexpr engine::Color Backdrop = engine::Color::FromBytes(0x08, 0x0B, 0x16, 0x99);
    static constexpr engine::Color Gold = engine::Color::FromBytes(0xFF, 0xD3, 0x5C);
    static constexpr engine::Color GoldRim = engine::Color::FromBytes(0xC9, 0x98, 0x1E);
    static constexpr engine::Color Connected = engine::Color::FromBytes(0x3D, 0xD6, 0x8C);
};

}  // namespace Tarvix
