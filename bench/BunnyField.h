#pragma once
// The bunnymark's scene: `count` 8 x 8 pixel sprites of one atlas (bunnies.plist and
// bunnies.png under the resource root) moving at random speeds through a 320 x 240
// design area drawn at twice its size (640 x 480 pixels), bouncing off its edges.
// Like testsprite2's, the sprites move in whole pixels and sample the nearest texel.
// All children of one batch node, or all children of the scene.
//
// Shared by the native benchmark and the web page's, so both draw the same frames.

#include "engine/base/Geometry.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class Sprite;
}

class BunnyField {
public:
    // Sets the director's view and runs the scene; the window's runner must exist and
    // the field must live as long as the scene runs.
    static std::unique_ptr<BunnyField> start(std::size_t count, bool batched);
    BunnyField(const BunnyField&) = delete;
    BunnyField& operator=(const BunnyField&) = delete;

    // Still, every frame draws the same picture (for comparing two ways of drawing it).
    void setMoving(bool moving) { m_moving = moving; }

private:
    struct Bunny {
        engine::Sprite* sprite;
        engine::Vec2 position; // design units, before the snap to whole pixels
        engine::Vec2 velocity; // design units per second
    };

    BunnyField() = default;
    void move(float seconds);

    std::vector<Bunny> m_bunnies;
    bool m_moving = true;
};
