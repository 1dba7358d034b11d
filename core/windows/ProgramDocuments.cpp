#include "ProgramDocuments.h"

namespace nachtwerk {

// Windows has no manual pages.
DocumentLink manualLink(const std::string& executablePath) { return readmeLink(executablePath); }

}  // namespace nachtwerk
