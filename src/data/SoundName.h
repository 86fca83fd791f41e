#pragma once

#include <string>

#include "data/DataFile.h"

namespace data {

// The name of one of the game's generated sounds as a data file gives it ("rifleShot"):
// empty when the field is absent; a name that is no generated sound is reported as a problem
// of the file and reads as empty.
std::string SoundName(const DataNode& n);

}  // namespace data
