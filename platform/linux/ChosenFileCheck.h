#pragma once

#include <string>

#include "ChosenFile.h"

namespace nachtwerk {

// What the file system says of a chosen file, following links: missing, a
// folder, not a regular file, or one this user cannot read. Never opens it,
// so a FIFO cannot block the check.
FileCheck checkReadableRegularFile(const std::string& path);

}  // namespace nachtwerk
