/*
 * Builds and recognises the names of a save's temporary files, both from the same suffix and digit
 * limit.
 */
#include "FileSystem.h"

#include <cstdio>

namespace nachtwerk {

namespace {
const std::string temporarySuffix = ".tmp";
constexpr std::size_t temporaryDigits = 6;
}  // namespace

std::string temporaryFileName(const std::string& target, unsigned number) {
    char digits[temporaryDigits + 1];
    // The modulo keeps the text within the buffer's six digits and terminator: 42 gives 000042,
    // 1234567 gives 234567.
    std::snprintf(digits, sizeof digits, "%06u", number % 1000000U);
    return target + temporarySuffix + digits;
}

bool isTemporaryFileName(const std::string& targetName, const std::string& name) {
    const std::string prefix = targetName + temporarySuffix;
    // At least one digit must follow the prefix.
    if (name.size() <= prefix.size() || name.size() > prefix.size() + temporaryDigits) return false;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

}  // namespace nachtwerk
