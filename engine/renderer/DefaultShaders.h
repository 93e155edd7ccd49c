#pragma once
// The engine's built-in shader sources, for a drawing backend to build its default
// program from (untextured quads draw with it through a white texture). They use the standard attributes and uniforms of GLProgram.h, take
// premultiplied colours and carry no #version line, so they compile as GLSL ES 1.00
// and as desktop GLSL 1.20.

namespace engine {

struct DefaultShaders {
    // Textured quads: texel × vertex colour (both premultiplied).
    static const char* const SPRITE_VERTEX;
    static const char* const SPRITE_FRAGMENT;
};

} // namespace engine
