// Every picture of the game other than the crowd and the objects, by frame name.
#pragma once

#include "Draw.h"

#include <string>

namespace gen {

// The picture of the named frame or file; throws for a name it does not know.
Image artFor(const std::string& name);

}  // namespace gen
