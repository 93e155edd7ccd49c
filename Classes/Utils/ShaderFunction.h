#pragma once
// Gives a sprite the gray shader made from "gray.vsh" and "gray.fsh".

namespace engine {
class Sprite;
}

class ShaderFunction {
public:
    ShaderFunction() = delete;

    // From then on the sprite is drawn in shades of gray. When the program cannot be
    // built (a file missing, an attribute not declared), the sprite keeps its shader.
    static void graySprite(engine::Sprite* sprite);
};
