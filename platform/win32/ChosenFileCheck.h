#pragma once

#include <string>

#include "ChosenFile.h"

namespace nachtwerk {

// What the file system says of a chosen file: a bare name is looked for
// where the system looks (the program's folder, the system folders, the
// current folder, PATH); missing, a folder or a device is told, and with
// readable set a file this user cannot open for reading too.
FileCheck checkWindowsFile(const std::string& path, bool readable);

}  // namespace nachtwerk
