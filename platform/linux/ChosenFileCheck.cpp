/*
 * Maps a path to the first fault found by stat and access, or to a default FileCheck when there is
 * none.
 */
#include "ChosenFileCheck.h"

#include <sys/stat.h>
#include <unistd.h>

namespace nachtwerk {

FileCheck checkReadableRegularFile(const std::string& path) {
    if (path.empty()) return {FileFault::NotChosen};
    struct stat file {};
    // Any failure of stat counts as missing, a parent folder that may not be searched included.
    if (::stat(path.c_str(), &file) != 0) return {FileFault::Missing};
    if (S_ISDIR(file.st_mode)) return {FileFault::Folder};
    if (!S_ISREG(file.st_mode)) return {FileFault::NotRegularFile};
    if (::access(path.c_str(), R_OK) != 0) return {FileFault::NotReadable};
    return {};
}

}  // namespace nachtwerk
