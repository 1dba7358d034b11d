#pragma once

#include <string>

namespace nachtwerk {

// The system's own text for an error code of GetLastError, in the user's
// language (FormatMessage), as UTF-8 without the line end; empty when the
// system has none.
std::string systemMessage(unsigned long errorCode);

}  // namespace nachtwerk
