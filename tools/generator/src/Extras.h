// The small text data files: the particle definition and the gray shader pair.
#pragma once

#include "Draw.h"

#include <string>

namespace gen {

// Writes particle/ending_particle.plist and its texture; returns the texture.
Image writeParticle(const std::string& root);
void writeShaders(const std::string& root);

}  // namespace gen
