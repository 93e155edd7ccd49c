#pragma once
// A shader program made from a vertex and a fragment source file, with named
// attributes bound to locations before linking. Headless, the sources are read and
// checked for the attributes but not compiled; a drawing backend compiles and links
// them when it first draws with the program.

#include "engine/base/Ref.h"

namespace engine {

class GLProgram : public Ref {
public:
    // The attribute locations of the engine's standard vertex layout.
    static constexpr unsigned ATTRIBUTE_POSITION = 0;  // "a_position"
    static constexpr unsigned ATTRIBUTE_COLOR = 1;     // "a_color"
    static constexpr unsigned ATTRIBUTE_TEX_COORD = 2; // "a_texCoord"

protected:
    GLProgram() = default;
};

} // namespace engine
