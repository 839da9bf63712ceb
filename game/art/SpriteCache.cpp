/*
 * Looks a sprite up by key in a map that lives as long as the process, and on a miss paints, wraps
 * and stores it.
 */
#include "game/art/SpriteCache.h"

#include "engine/render/TexturePainter.h"

#include <map>

namespace game {

engine::Sprite SpriteCache::Get(const std::string& key, int width, int height,
                                engine::Vector2 pivot, const PaintFunction& paint) {
    static std::map<std::string, engine::Sprite, std::less<>> sprites;
    // The key alone decides a hit; size, pivot and paint are then ignored, so whatever changes the
    // picture must be part of the key.
    if (const auto found = sprites.find(key); found != sprites.end()) {
        return found->second;
    }
    std::shared_ptr<engine::Texture> texture = engine::TexturePainter::NewTexture(width, height);
    paint(*texture);
    engine::Sprite sprite = engine::Sprite::FromTexture(std::move(texture), kPixelsPerUnit);
    sprite.pivot = pivot;
    return sprites.emplace(key, sprite).first->second;
}

}  // namespace game
