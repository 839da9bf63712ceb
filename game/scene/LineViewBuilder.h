#pragma once

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace game {

// Builds the view of one flight line in the scrolling content: a runway row with its hall,
// queue, gate, labels and buttons, its children in the order the controller reads them.
class LineViewBuilder {
public:
    // The view of line `line`, below the lines before it. Returns its background image.
    static engine::Image* Build(engine::Transform& content, int line);
};

}  // namespace game
