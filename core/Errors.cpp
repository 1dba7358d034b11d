#include "Errors.h"

namespace nachtwerk {

NachtwerkError notAnInteger(const std::string& text) {
    return NachtwerkError("'" + text + "' ist kein g\xC3\xBCltiger Integerwert");
}

NachtwerkError cannotWrite(const std::string& path) {
    return NachtwerkError("In " + path + " kann nicht geschrieben werden");
}

}  // namespace nachtwerk
