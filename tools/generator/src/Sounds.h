// The music loops and sound effects, synthesised sample by sample, then converted
// with sox and encoded as small mono MP3 files with lame.
#pragma once

#include <string>

namespace gen {

void writeSounds(const std::string& soundFolder, const std::string& scratchFolder);

}  // namespace gen
