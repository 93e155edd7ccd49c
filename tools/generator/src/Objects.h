// The objects that stand in the play field (staircases, benches, trees, ...), each
// with its solid part: the fractions of its box, from the lower-left corner, that
// the crowd keeps clear of.
#pragma once

#include "Draw.h"

#include <string>
#include <vector>

namespace gen {

struct ObjectKind {
    std::string name;  // frame name
    int width, height;  // pixels
    double scaleX, scaleY;
};

const std::vector<ObjectKind>& objectKinds();
const ObjectKind& objectKind(const std::string& name);
Image objectImage(const ObjectKind& kind);

}  // namespace gen
