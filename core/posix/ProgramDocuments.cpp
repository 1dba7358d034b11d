#include "ProgramDocuments.h"

namespace nachtwerk {

DocumentLink manualLink(const std::string&) { return {"man nachtwerk", "man:nachtwerk(1)"}; }

}  // namespace nachtwerk
